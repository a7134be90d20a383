// What every window of the game shares: the navy and the caption red, the fonts and how a
// widget gets its colours, and where a small window opens.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include "app/presentation/qt_color.h"
#include "app/shell/font_twins.h"
#include "app/shell/twips.h"

namespace orbillo {

// The back colour of every small window of the game, and the red of its captions.
inline const QColor kNavy = ToQColor(0x00800000);
inline const QColor kCaptionRed = ToQColor(0x000000FF);

// The families every place and size was measured with first, then their metric twins, which
// keep each caption the width its place allows where the first are not installed.
inline const QStringList kArial = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
inline const QStringList kSansSerif = {QStringLiteral("MS Sans Serif"),
                                       QStringLiteral("Liberation Sans")};
inline const QStringList kSerif = {QStringLiteral("Times New Roman"),
                                   QStringLiteral("Liberation Serif")};

// The families from the first one installed on: a family that is missing is looked for through
// the system's whole fallback search before the next one is tried, for every font made.
inline QStringList InstalledFirst(const QStringList& families) {
    ProvideFontTwins();
    const QStringList installed = QFontDatabase::families();
    for (qsizetype i = 0; i < families.size(); ++i) {
        if (installed.contains(families[i], Qt::CaseInsensitive)) return families.mid(i);
    }
    return families;
}

inline QFont GameFont(const QStringList& families, double points, bool bold) {
    QFont font;
    font.setFamilies(InstalledFirst(families));
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    return font;
}

// Fills the widget with this back colour, whatever the desktop's theme says.
inline void SetBackColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

inline void SetForeColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

// The top left corner that centres a window of this outer size on the outer rectangle.
inline QPoint CentredOn(const QRect& outer, const QSize& size) {
    return outer.topLeft() +
           QPoint((outer.width() - size.width()) / 2, (outer.height() - size.height()) / 2);
}

}  // namespace orbillo
