// Keeps the offscreen platform's complaints out of the test logs: it can neither cut a window to
// its mask, though Qt keeps the mask all the same, nor stack its windows.
#pragma once

#include <QString>
#include <QtGlobal>

namespace orbillo::test {

inline QtMessageHandler& PreviousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline void QuietOffscreen() {
    PreviousHandler() = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.contains(QStringLiteral("does not support setting window masks")) ||
                message.contains(QStringLiteral("does not support raise()"))) {
                return;
            }
            if (PreviousHandler()) PreviousHandler()(type, context, message);
        });
}

}  // namespace orbillo::test
