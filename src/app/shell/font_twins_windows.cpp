// Windows has Arial and Times New Roman, but a bare system (Wine's fresh prefix, a server
// without its fonts) may lack them; the program then carries the twins in its resources
// (fonts-liberation2, under the SIL Open Font License, whose text lies beside the program).
#include <QFontDatabase>
#include <QStringList>

#include "app/shell/font_twins.h"

// The fonts are compiled into a static library, whose resources the linker keeps only when
// something names them. Q_INIT_RESOURCE must be used outside any namespace.
static void InitFonts() { Q_INIT_RESOURCE(fonts); }

namespace orbillo {
namespace {

struct Twin {
    QStringList wanted;
    QString family;
    QString file;
};

bool AnyInstalled(const QStringList& installed, const QStringList& families) {
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) return true;
    }
    return false;
}

}  // namespace

void ProvideFontTwins() {
    static bool provided = false;
    if (provided) return;
    provided = true;
    InitFonts();
    const QStringList installed = QFontDatabase::families();
    const Twin twins[] = {
        {{QStringLiteral("Arial"), QStringLiteral("MS Sans Serif")},
         QStringLiteral("Liberation Sans"),
         QStringLiteral(":/fonts/LiberationSans-Bold.ttf")},
        {{QStringLiteral("Times New Roman")},
         QStringLiteral("Liberation Serif"),
         QStringLiteral(":/fonts/LiberationSerif-Bold.ttf")},
    };
    for (const Twin& twin : twins) {
        // Every family the twin stands for must be there, or the twin itself.
        bool allThere = true;
        for (const QString& wanted : twin.wanted)
            allThere = allThere && installed.contains(wanted, Qt::CaseInsensitive);
        if (allThere || AnyInstalled(installed, {twin.family})) continue;
        QFontDatabase::addApplicationFont(twin.file);
    }
}

}  // namespace orbillo
