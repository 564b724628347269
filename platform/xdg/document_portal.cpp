#include "platform/xdg/document_portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora::xdg {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Documents");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/documents");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Documents");
// AddFull flags: reuse the document of a file exported before; not
// persistent, so nothing is kept in the user's data once the portal ends.
constexpr uint reuseExisting = 1;

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The portal is given the file itself, not its name: a descriptor that only
// names the page (O_PATH), of the plain file at the page's name. The portal
// refuses descriptors opened with O_NOFOLLOW, so the one checked without
// following a link is reopened through itself. -1 on failure.
int pageDescriptor(const std::string& path) {
    const int checked = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (checked < 0)
        return -1;
    struct stat st {};
    struct stat again {};
    int fd = -1;
    if (::fstat(checked, &st) == 0 && S_ISREG(st.st_mode)) {
        fd = ::open(("/proc/self/fd/" + std::to_string(checked)).c_str(), O_PATH | O_CLOEXEC);
        if (fd >= 0 &&
            (::fstat(fd, &again) != 0 || again.st_dev != st.st_dev || again.st_ino != st.st_ino)) {
            ::close(fd);
            fd = -1;
        }
    }
    ::close(checked);
    return fd;
}

// Sends `message` without waiting; `then` gets the reply, or nothing on an
// error or when it does not come within `timeoutMs`.
void callAsync(QObject* owner, const QDBusMessage& message, int timeoutMs,
               std::function<void(std::optional<QDBusMessage>)> then) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner,
                     [then = std::move(then)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusMessage reply = w->reply();
                         if (reply.type() == QDBusMessage::ReplyMessage)
                             then(reply);
                         else
                             then(std::nullopt);
                     });
}

} // namespace

bool haveSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime.startsWith('/') && ::stat((runtime + "/bus").constData(), &st) == 0 &&
           S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

void exportToPortal(QObject* owner, const std::string& path, const std::string& appId,
                    int busCallMs, std::function<void(std::optional<std::string>)> then) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() ||
        !(bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        then(std::nullopt);
        return;
    }
    const QDBusMessage mountPoint = QDBusMessage::createMethodCall(
        portalService, portalPath, portalInterface, QStringLiteral("GetMountPoint"));
    callAsync(owner, mountPoint, busCallMs,
              [owner, path, appId, busCallMs,
               then = std::move(then)](std::optional<QDBusMessage> reply) mutable {
                  QByteArray mount = reply && !reply->arguments().isEmpty()
                                         ? reply->arguments().constFirst().toByteArray()
                                         : QByteArray();
                  // The portal's byte string ends in a NUL.
                  while (mount.endsWith('\0'))
                      mount.chop(1);
                  if (!mount.startsWith('/')) {
                      then(std::nullopt);
                      return;
                  }
                  const int fd = pageDescriptor(path);
                  if (fd < 0) {
                      then(std::nullopt);
                      return;
                  }
                  // Registered here, when a page first goes to the portal, not
                  // at start-up.
                  static const auto descriptorList =
                      qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>();
                  (void)descriptorList;
                  const QDBusUnixFileDescriptor descriptor(fd);
                  ::close(fd);
                  QDBusMessage add = QDBusMessage::createMethodCall(
                      portalService, portalPath, portalInterface, QStringLiteral("AddFull"));
                  add << QVariant::fromValue(QList<QDBusUnixFileDescriptor>{descriptor})
                      << QVariant::fromValue(reuseExisting) << QString::fromStdString(appId)
                      << QStringList{QStringLiteral("read")};
                  callAsync(
                      owner, add, busCallMs,
                      [mount, path, then = std::move(then)](std::optional<QDBusMessage> added) {
                          const QStringList ids =
                              added && !added->arguments().isEmpty()
                                  ? added->arguments().constFirst().toStringList()
                                  : QStringList();
                          if (ids.size() != 1 || ids.front().isEmpty() ||
                              ids.front().contains(QLatin1Char('/'))) {
                              then(std::nullopt);
                              return;
                          }
                          then(mount.toStdString() + "/" + ids.front().toStdString() + "/" +
                               fileNameOf(path));
                      });
              });
}

} // namespace quillora::xdg
