#pragma once

#include <QString>
#include <QtGlobal>

namespace quillora::testing {

// The offscreen platform warns each time a window is shown about what it
// cannot do (raise, size hints). Long runs show thousands of windows, and
// Qt Test stops printing anything after 2000 warnings, so these two are
// dropped and everything else goes on to Qt Test. Call after Qt Test has
// installed its own handler, in initTestCase.
inline void quietOffscreenPlatform() {
    static QtMessageHandler next = nullptr;
    next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg &&
                message.startsWith(QLatin1String("This plugin does not support")))
                return;
            if (next)
                next(type, context, message);
        });
}

} // namespace quillora::testing
