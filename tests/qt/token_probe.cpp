// A window that, at the first key press it gets, asks for the activation
// token of an application started now and prints it with the key event's
// time:
//   token <protocol> <value>      or   token none
// where the protocol is xdg-activation or startup-notification
//   time <the key event's timestamp>
// then ends. The token tests on X11 and Wayland type into it.
#include "platform/qt/launch_token.h"
#include "platform/qt/qt_window_system.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <future>
#include <optional>

namespace {

class Probe : public QWidget {
  protected:
    void keyPressEvent(QKeyEvent* event) override {
        using Protocol = quillora::app::ActivationToken::Protocol;
        std::shared_ptr<quillora::app::PendingActivation> pending =
            quillora::qt::activationForInput(*this);
        // Waited for on another thread, as the program does.
        std::optional<quillora::app::ActivationToken> token;
        if (pending)
            token = std::async(std::launch::async, [&] {
                        return pending->wait(std::chrono::seconds(5));
                    }).get();
        if (token)
            std::printf("token %s %s\n",
                        token->protocol == Protocol::XdgActivation ? "xdg-activation"
                                                                   : "startup-notification",
                        token->value.c_str());
        else
            std::printf("token none\n");
        std::printf("time %llu\n", static_cast<unsigned long long>(event->timestamp()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    quillora::qt::prepareActivation();
    Probe probe;
    probe.setWindowTitle(QStringLiteral("Token probe"));
    probe.resize(200, 100);
    probe.show();
    const int status = QApplication::exec();
    quillora::qt::leaveBeforeToolkitTeardown(status);
    return status;
}
