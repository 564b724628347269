#pragma once

// A desktop of a test's own with one web browser in it: a small shell
// program that records what it was started with, named by a desktop entry
// that the desktop's lists make the default application for text/html.
// Nothing of the machine's own desktop takes part: HOME and the XDG folders
// point into a fresh temporary folder, and the session bus leads nowhere, so
// a confined browser gets the plain path.
#include <sys/types.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace quillora::testing {

class FakeBrowser {
  public:
    FakeBrowser() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillora-browser.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder for the fake browser");
        root_ = pattern;
        const auto set = [this](const char* name, std::string_view sub) {
            ::setenv(name, (root_ / sub).c_str(), 1);
        };
        set("HOME", "home");
        set("XDG_CONFIG_HOME", "config");
        set("XDG_CONFIG_DIRS", "sysconfig");
        set("XDG_DATA_HOME", "data");
        set("XDG_DATA_DIRS", "sysdata");
        ::unsetenv("XDG_CURRENT_DESKTOP");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root_ / "no-bus").string()).c_str(),
                 1);
    }

    // A handler still running is ended by its process id. Whoever opened the
    // page reaps its handler, so the id is still the handler's only while
    // the handler is a child of this process that has not been reaped.
    ~FakeBrowser() {
        if (const std::optional<std::string> pid = read(recordPath().string() + ".pid")) {
            const pid_t handler = static_cast<pid_t>(std::atoi(pid->c_str()));
            if (handler > 0 && parentOf(handler) == ::getpid())
                ::kill(handler, SIGTERM);
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Installs the browser. It records its process id and its arguments,
    // then runs `script` (shell commands: "exit 3", "sleep 2"); without a
    // script the desktop entry names a program that does not exist.
    // `entryLines` are added to the desktop entry; `isDefault` makes it the
    // default for text/html in the user's mimeapps.list.
    void install(std::optional<std::string_view> script, std::string_view entryLines = {},
                 bool isDefault = true) {
        const std::filesystem::path handler = root_ / "bin dir" / "handler";
        if (script) {
            const std::string record = recordPath().string();
            write(handler, "#!/bin/sh\necho $$ >'" + record + ".pid'\nprintf '%s\\0' \"$@\" >'" +
                               record + "'\n" + std::string(*script) + "\n");
            std::filesystem::permissions(handler, std::filesystem::perms::owner_exec,
                                         std::filesystem::perm_options::add);
        }
        write(root_ / "sysdata/applications/browser.desktop",
              "[Desktop Entry]\nType=Application\nName=Browser\nExec=\"" + handler.string() +
                  "\" %f\n" + std::string(entryLines));
        if (isDefault)
            write(root_ / "config/mimeapps.list",
                  "[Default Applications]\ntext/html=browser.desktop\n");
    }

    // The arguments the browser was started with, or none if it was not.
    std::optional<std::vector<std::string>> arguments() const {
        const std::optional<std::string> record = read(recordPath());
        if (!record)
            return std::nullopt;
        std::vector<std::string> out;
        std::istringstream in(*record);
        for (std::string argument; std::getline(in, argument, '\0');)
            out.push_back(argument);
        return out;
    }

    // Writes a file below the root, making its folders.
    void write(const std::filesystem::path& path, const std::string& bytes) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush())
            throw std::runtime_error("cannot write " + path.string());
    }

  private:
    std::filesystem::path recordPath() const { return root_ / "record"; }

    static std::optional<std::string> read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The parent's process id from /proc/<pid>/stat, whose second field (the
    // command name, in parentheses) may hold spaces.
    static pid_t parentOf(pid_t pid) {
        const std::optional<std::string> stat = read("/proc/" + std::to_string(pid) + "/stat");
        if (!stat)
            return 0;
        const std::size_t close = stat->rfind(')');
        if (close == std::string::npos)
            return 0;
        std::istringstream rest(stat->substr(close + 1));
        std::string state;
        long parent = 0;
        rest >> state >> parent;
        return static_cast<pid_t>(parent);
    }

    std::filesystem::path root_;
};

} // namespace quillora::testing
