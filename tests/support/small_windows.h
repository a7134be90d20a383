// The four small windows of the game by object name, each with the size of its ellipse: the
// rows that the tests of their shape, on X11 and on Wayland, both go through.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QTest>
#include <memory>

#include "app/shell/about_window.h"
#include "app/shell/already_open_notice.h"
#include "app/winners/congratulation.h"
#include "app/winners/name_dialog.h"

namespace orbillo::test {

// Columns "window" (the object name) and "ellipse" (its size), a row for each window.
inline void AddSmallWindowRows() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("ellipse");
    QTest::newRow("About") << "About" << QSize(344, 250);
    QTest::newRow("already open") << "frmAlreadyOpen" << QSize(278, 68);
    QTest::newRow("name dialog") << "Dialog" << QSize(312, 191);
    QTest::newRow("congratulation") << "Congratulation" << QSize(307, 153);
}

// The window of that object name, not yet shown; null for a name that is none of the four.
inline std::unique_ptr<QDialog> MakeSmallWindow(const QString& window, Clock& clock, Sound& sound) {
    if (window == QStringLiteral("About")) return std::make_unique<AboutWindow>(clock, nullptr);
    if (window == QStringLiteral("frmAlreadyOpen"))
        return std::make_unique<AlreadyOpenNotice>(sound, "N.wav");
    if (window == QStringLiteral("Dialog")) return std::make_unique<NameDialog>(nullptr);
    if (window == QStringLiteral("Congratulation"))
        return std::make_unique<Congratulation>(nullptr);
    return nullptr;
}

}  // namespace orbillo::test
