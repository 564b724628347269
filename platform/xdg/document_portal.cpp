#include "platform/xdg/document_portal.h"

#include "platform/xdg/gio_library.h"

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora::xdg {

namespace {

constexpr const char* portalService = "org.freedesktop.portal.Documents";
constexpr const char* portalPath = "/org/freedesktop/portal/documents";
constexpr const char* portalInterface = "org.freedesktop.portal.Documents";
// AddFull flags: reuse the document of a file exported before; not
// persistent, so nothing is kept in the user's data once the portal ends.
constexpr guint32 reuseExisting = 1;

struct VariantDeleter {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantDeleter>;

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

// The portal's mount point, or nothing.
std::optional<std::string> mountPoint(GDBusConnection* bus, int busCallMs) {
    const VariantPtr reply(gio()->g_dbus_connection_call_sync(
        bus, portalService, portalPath, portalInterface, "GetMountPoint", nullptr,
        G_VARIANT_TYPE("(ay)"), G_DBUS_CALL_FLAGS_NONE, busCallMs, nullptr, nullptr));
    if (!reply)
        return std::nullopt;
    // A byte string that ends in a NUL.
    const gchar* mount = nullptr;
    g_variant_get(reply.get(), "(^&ay)", &mount);
    if (!mount || mount[0] != '/')
        return std::nullopt;
    return std::string(mount);
}

// The document id the portal gives the file at `fd` for `appId`, or nothing.
// The descriptor is the call's to close.
std::optional<std::string> addDocument(GDBusConnection* bus, int fd, const std::string& appId,
                                       int busCallMs) {
    GUnixFDList* descriptors = gio()->g_unix_fd_list_new_from_array(&fd, 1);
    GVariantBuilder handles;
    g_variant_builder_init(&handles, G_VARIANT_TYPE("ah"));
    g_variant_builder_add(&handles, "h", 0);
    const char* permissions[] = {"read", nullptr};
    const VariantPtr reply(gio()->g_dbus_connection_call_with_unix_fd_list_sync(
        bus, portalService, portalPath, portalInterface, "AddFull",
        g_variant_new("(ahus^as)", &handles, reuseExisting, appId.c_str(), permissions),
        G_VARIANT_TYPE("(asa{sv})"), G_DBUS_CALL_FLAGS_NONE, busCallMs, descriptors, nullptr,
        nullptr, nullptr));
    gio()->g_object_unref(descriptors);
    if (!reply)
        return std::nullopt;
    const gchar** ids = nullptr;
    g_variant_get(reply.get(), "(^a&s@a{sv})", &ids, nullptr);
    std::optional<std::string> id;
    if (ids && ids[0] && !ids[1] && ids[0][0] != '\0' && std::strchr(ids[0], '/') == nullptr)
        id = ids[0];
    g_free(ids);
    return id;
}

} // namespace

bool haveSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime && runtime[0] == '/' &&
           ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == ::geteuid();
}

std::optional<std::string> exportToPortal(const std::string& path, const std::string& appId,
                                          int busCallMs) {
    if (!gio())
        return std::nullopt;
    // The process's one connection to the session bus, which GIO shares.
    const GObjectPtr<GDBusConnection> bus(
        gio()->g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus || !(gio()->g_dbus_connection_get_capabilities(bus.get()) &
                  G_DBUS_CAPABILITY_FLAGS_UNIX_FD_PASSING))
        return std::nullopt;
    const std::optional<std::string> mount = mountPoint(bus.get(), busCallMs);
    const int fd = mount ? pageDescriptor(path) : -1;
    if (fd < 0)
        return std::nullopt;
    const std::optional<std::string> id = addDocument(bus.get(), fd, appId, busCallMs);
    if (!id)
        return std::nullopt;
    return *mount + "/" + *id + "/" + fileNameOf(path);
}

} // namespace quillora::xdg
