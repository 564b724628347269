#include "platform/xdg/html_handler.h"

#include "platform/posix/launch.h"
#include "platform/xdg/gio_library.h"
#include "platform/xdg/listed_defaults.h"
#include "platform/xdg/settings_guard.h"

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include <pthread.h>

namespace quillora::xdg {

namespace {

constexpr const char* htmlType = "text/html";
// What text/html is a kind of: GIO falls back to its default when text/html
// has none.
constexpr const char* plainTextType = "text/plain";

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GString = std::unique_ptr<char, GFreeDeleter>;

std::string stringOf(GDesktopAppInfo* info, const char* key) {
    const GString value(gio()->g_desktop_app_info_get_string(info, key));
    return value ? std::string(value.get()) : std::string();
}

// Empty items are dropped: "a::b" split at ':' gives "a" and "b".
std::vector<std::string> splitList(std::string_view text, char separator) {
    std::vector<std::string> items;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        if (end != 0) {
            items.emplace_back(text.substr(0, end));
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return items;
}

// The folders as GIO reads them: the same functions, so the same values.
SettingsFolders settingsFolders() {
    SettingsFolders folders;
    folders.configDirs.emplace_back(g_get_user_config_dir());
    for (const gchar* const* dir = g_get_system_config_dirs(); *dir; ++dir) {
        folders.configDirs.emplace_back(*dir);
    }
    folders.dataDirs.emplace_back(g_get_user_data_dir());
    for (const gchar* const* dir = g_get_system_data_dirs(); *dir; ++dir) {
        folders.dataDirs.emplace_back(*dir);
    }
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    for (std::string name : splitList(current ? current : "", ':')) {
        for (char& c : name) {
            // tolower is undefined for most negative values, which a plain char can hold, hence
            // the cast to unsigned char.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        folders.desktops.push_back(std::move(name));
    }
    return folders;
}

bool declaresHtml(GAppInfo* info) {
    const char** types = gio()->g_app_info_get_supported_types(info);
    for (; types && *types; ++types) {
        if (std::string_view(*types) == htmlType) {
            return true;
        }
    }
    return false;
}

bool recommendedForHtml(GAppInfo* info) {
    GList* apps = gio()->g_app_info_get_recommended_for_type(htmlType);
    bool found = false;
    for (GList* app = apps; app && !found; app = app->next) {
        found = gio()->g_app_info_equal(static_cast<GAppInfo*>(app->data), info);
    }
    g_list_free_full(apps, gio()->g_object_unref);
    return found;
}

// Whether GIO found `info` for text/html itself, not only because it is the
// default for text/plain, which text/html is a kind of: a text editor is no
// way to show a page.
bool opensHtml(GAppInfo* info) {
    if (declaresHtml(info) || recommendedForHtml(info)) {
        return true;
    }
    const GObjectPtr<GAppInfo> plain(gio()->g_app_info_get_default_for_type(plainTextType, FALSE));
    return !plain || !gio()->g_app_info_equal(plain.get(), info);
}

// An entry marked Hidden has been deleted, by the desktop-entry rules,
// though GIO still hands it out.
bool isHidden(GAppInfo* info) {
    return gio()->isDesktopAppInfo(info) &&
           gio()->g_desktop_app_info_get_is_hidden(reinterpret_cast<GDesktopAppInfo*>(info));
}

// What the desktop turns to for text/html once the default `hidden` is
// taken as not there: the next installed default the lists name, else the
// first of GIO's other applications for the type; never a hidden one.
GObjectPtr<GAppInfo> nextVisibleChoice(GAppInfo* hidden) {
    GObjectPtr<GAppInfo> next;
    for (const std::string& id : listedDefaults(settingsFolders(), htmlType)) {
        GObjectPtr<GAppInfo> info(
            reinterpret_cast<GAppInfo*>(gio()->g_desktop_app_info_new(id.c_str())));
        if (info && !isHidden(info.get()) && !gio()->g_app_info_equal(info.get(), hidden)) {
            return info;
        }
    }
    GList* apps = gio()->g_app_info_get_all_for_type(htmlType);
    for (GList* app = apps; app && !next; app = app->next) {
        auto* info = static_cast<GAppInfo*>(app->data);
        if (!isHidden(info) && !gio()->g_app_info_equal(info, hidden)) {
            next.reset(static_cast<GAppInfo*>((gio()->g_object_ref)(info)));
        }
    }
    g_list_free_full(apps, gio()->g_object_unref);
    return next;
}

void recordPid(GDesktopAppInfo*, GPid pid, gpointer data) { *static_cast<pid_t*>(data) = pid; }

// Runs in the new process between fork and exec.
void prepareChild(gpointer) { posix::resetChildState(); }

} // namespace

struct HtmlHandler::Info {
    GObjectPtr<GDesktopAppInfo> app;
};

HtmlHandler::HtmlHandler(std::unique_ptr<Info> info) : info_(std::move(info)) {
    GDesktopAppInfo* app = info_->app.get();
    const char* id = gio()->g_app_info_get_id(reinterpret_cast<GAppInfo*>(app));
    id_ = id ? id : "";
    if (const std::string snap = stringOf(app, "X-SnapInstanceName"); !snap.empty()) {
        sandboxAppId_ = "snap." + snap;
    } else {
        sandboxAppId_ = stringOf(app, "X-Flatpak");
    }
}

// Defaulted here, where Info is complete, as unique_ptr needs that to destroy it.
HtmlHandler::HtmlHandler(HtmlHandler&&) noexcept = default;
HtmlHandler& HtmlHandler::operator=(HtmlHandler&&) noexcept = default;
HtmlHandler::~HtmlHandler() = default;

std::optional<pid_t> HtmlHandler::launch(const std::string& path,
                                         const LaunchEnvironment& environment,
                                         std::string& failure) const {
    GError* error = nullptr;
    const GString uri(g_filename_to_uri(path.c_str(), nullptr, &error));
    if (!uri) {
        failure = error ? error->message : "the path is not absolute";
        g_clear_error(&error);
        return std::nullopt;
    }
    const GObjectPtr<GAppLaunchContext> context(gio()->g_app_launch_context_new());
    for (const std::string& name : environment.unset) {
        gio()->g_app_launch_context_unsetenv(context.get(), name.c_str());
    }
    for (const auto& [name, value] : environment.set) {
        gio()->g_app_launch_context_setenv(context.get(), name.c_str(), value.c_str());
    }
    GList uris{uri.get(), nullptr, nullptr};
    pid_t pid = 0;
    const gboolean started = gio()->g_desktop_app_info_launch_uris_as_manager(
        info_->app.get(), &uris, context.get(),
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), prepareChild,
        nullptr, recordPid, &pid, &error);
    if (!started) {
        failure = error ? error->message : "GIO gave no reason";
    }
    g_clear_error(&error);
    if (!started) {
        return std::nullopt;
    }
    return pid;
}

std::optional<HtmlHandler> findHtmlHandler() {
    // Without GIO there is nothing to find a handler with.
    if (!gio() || !settingsAreReadable(settingsFolders())) {
        return std::nullopt;
    }
    GObjectPtr<GAppInfo> found(gio()->g_app_info_get_default_for_type(htmlType, FALSE));
    if (found && isHidden(found.get())) {
        found = nextVisibleChoice(found.get());
    }
    if (!found || !gio()->isDesktopAppInfo(found.get()) || !opensHtml(found.get())) {
        return std::nullopt;
    }
    auto info = std::make_unique<HtmlHandler::Info>();
    info->app.reset(reinterpret_cast<GDesktopAppInfo*>(found.release()));
    return HtmlHandler(std::move(info));
}

namespace {

// The one connection a start uses, made on a thread of its own: a bus that
// takes the connection and never answers keeps that thread alone, and one
// attempt at a time.
struct LaunchBus {
    std::mutex mutex;
    std::condition_variable settled;
    GDBusConnection* kept = nullptr; // held for the process's life
    bool connecting = false;
    unsigned attempts = 0; // attempts that have come back
};
LaunchBus& launchBus() {
    static LaunchBus* bus = new LaunchBus; // lives as long as the threads
    return *bus;
}

// Called with the bus's mutex held.
void startConnecting(LaunchBus& bus) {
    bus.connecting = true;
    try {
        std::thread([&bus] {
            ::pthread_setname_np(::pthread_self(), "quillora-bus");
            GDBusConnection* connection =
                gio()->g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
            const std::lock_guard lock(bus.mutex);
            bus.kept = connection;
            bus.connecting = false;
            ++bus.attempts;
            bus.settled.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        bus.connecting = false;
    }
}

} // namespace

bool connectLaunchBus(int waitMs) {
    // GIO shares one connection per process while someone holds it; this
    // holds it for the process's life, and tries again after a failure.
    LaunchBus& bus = launchBus();
    std::unique_lock lock(bus.mutex);
    if (bus.kept != nullptr)
        return true;
    if (!bus.connecting)
        startConnecting(bus);
    const unsigned attempts = bus.attempts;
    // Settled once an attempt under way as this call came has come back,
    // whether or not another one has started since.
    const auto settled = [&] { return !bus.connecting || bus.attempts != attempts; };
    bus.settled.wait_for(lock, std::chrono::milliseconds(waitMs), settled);
    return settled();
}

} // namespace quillora::xdg
