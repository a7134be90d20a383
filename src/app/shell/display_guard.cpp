// Holding Qt's messages while the display opens, and ending plainly when it does not.
#include "app/shell/display_guard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/named_platform.h"

namespace orbillo {
namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

QtMessageHandler gPrevious = nullptr;
std::vector<HeldMessage> gHeld;
// What was asked for, for the line: the platform and the displays the environment names.
std::string gAskedFor;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Nothing has been written yet, and nothing is to be: no clean-up runs.
        std::fprintf(stderr, "orbillo: cannot open the display%s\n", gAskedFor.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    gHeld.push_back({type, context.file ? context.file : "", context.line,
                     context.function ? context.function : "",
                     context.category ? context.category : "", message});
}

void Describe(std::string& out, const char* what, const char* value) {
    if (!value || !*value) return;
    out += out.empty() ? " (" : ", ";
    out += what;
    out += " \"";
    out += value;
    out += '"';
}

}  // namespace

DisplayGuard::DisplayGuard(int argc, char* argv[]) {
    gAskedFor.clear();
    Describe(gAskedFor, "platform", NamedPlatform(std::getenv("QT_QPA_PLATFORM"), argc, argv));
    Describe(gAskedFor, "DISPLAY", std::getenv("DISPLAY"));
    Describe(gAskedFor, "WAYLAND_DISPLAY", std::getenv("WAYLAND_DISPLAY"));
    if (!gAskedFor.empty()) gAskedFor += ')';
    gPrevious = qInstallMessageHandler(Hold);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(gPrevious);
    for (const HeldMessage& m : gHeld) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                         m.category.c_str());
        if (gPrevious) gPrevious(m.type, context, m.text);
    }
    gHeld.clear();
}

}  // namespace orbillo
