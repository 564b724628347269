#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace quillora::testing {

// A desktop of the test's own whose default application for text/html is a
// recorder: a script that keeps, for every start, its arguments, its
// environment, and the bytes of the file it was given, read through the
// path it got, as a browser would.
//
// The desktop's lookup reads the folder variables once per process, so
// there is one such desktop per process, made before anything looks up an
// application (fakeBrowser()), and the entry is changed in place.
class FakeBrowser {
  public:
    struct Start {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        std::string bytes; // of the file named by the first argument
        bool read = false; // whether that file could be read
        // /proc/<pid>/status, then /proc/<pid>/stat, of the recorder's shell
        // as it started: its signal mask and dispositions, its session.
        std::string status;
        std::string standardInput; // what its standard input is, as a path
    };

    FakeBrowser() {
        // Not in TMPDIR, which tests point at folders of their own.
        std::string pattern = "/tmp/quillora-browser.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        base_ = pattern;
        for (const char* dir : {"home", "config", "sysconfig", "data/applications",
                                "sysdata/applications", "starts", "bin dir"}) {
            std::filesystem::create_directories(base_ / dir);
        }
        ::setenv("HOME", (base_ / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (base_ / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (base_ / "sysconfig").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (base_ / "data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (base_ / "sysdata").c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
        // No session bus: nothing of this machine's desktop takes part.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (base_ / "no-bus").string()).c_str(),
                 1);
        install();
        std::ofstream(base_ / "config/mimeapps.list")
            << "[Default Applications]\ntext/html=recorder.desktop\n";
    }
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;
    ~FakeBrowser() {
        std::error_code error;
        std::filesystem::remove_all(base_, error);
    }

    // The recorder's Exec arguments after its program ("%f": the path as
    // it is), the shell commands it runs after recording (its exit status),
    // and extra lines of its desktop entry. The entry's id stays the same.
    void install(const std::string& arguments = "%f", const std::string& then = "exit 0",
                 const std::string& entryLines = {}) {
        const std::filesystem::path script = base_ / "bin dir/recorder";
        const std::string starts = (base_ / "starts").string();
        {
            std::ofstream out(script);
            out << "#!/bin/sh\n"
                << "r='" << starts << "/'$(date +%s%N).$$\n"
                << "printf '%s\\0' \"$@\" >\"$r.args\"\n"
                << "env -0 >\"$r.env\"\n"
                << "cat -- \"$1\" >\"$r.bytes\" 2>/dev/null && : >\"$r.read\"\n"
                << "echo $$ >\"$r.pid\"\n"
                // Read by the shell itself: a shell blocks every signal while
                // it starts a command, so a child reading the shell's status
                // could see that mask instead of the one it was started with.
                << "while IFS= read -r l; do printf '%s\\n' \"$l\"; done "
                   "</proc/$$/status >\"$r.status\"\n"
                << "IFS= read -r l </proc/$$/stat; printf '%s\\n' \"$l\" >>\"$r.status\"\n"
                << "readlink /proc/$$/fd/0 >\"$r.stdin\"\n"
                << ": >\"$r.done\"\n"
                << then << "\n";
        }
        ::chmod(script.c_str(), 0755);
        std::ofstream(base_ / "sysdata/applications/recorder.desktop")
            << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" << script.string()
            << "\" " << arguments << "\nMimeType=text/html;\n"
            << entryLines;
    }
    // Makes `program` with these Exec arguments the default application in
    // place of the recorder; it records nothing.
    void installProgram(const std::string& program, const std::string& arguments) {
        std::ofstream(base_ / "sysdata/applications/recorder.desktop")
            << "[Desktop Entry]\nType=Application\nName=Program\nExec=" << program << " "
            << arguments << "\nMimeType=text/html;\n";
    }
    // Takes the recorder's program away; the entry stays.
    void removeProgram() { std::filesystem::remove(base_ / "bin dir/recorder"); }

    // Every start recorded so far, oldest first.
    std::vector<Start> starts() const {
        std::vector<std::string> names;
        for (const auto& file : std::filesystem::directory_iterator(base_ / "starts")) {
            const std::string name = file.path().filename().string();
            if (name.ends_with(".done")) {
                names.push_back(name.substr(0, name.size() - 5));
            }
        }
        std::sort(names.begin(), names.end());
        std::vector<Start> starts;
        for (const std::string& name : names) {
            const std::filesystem::path at = base_ / "starts" / name;
            Start start;
            start.arguments = split(read(at.string() + ".args"));
            for (const std::string& line : split(read(at.string() + ".env"))) {
                const std::size_t equals = line.find('=');
                if (equals != std::string::npos) {
                    start.environment[line.substr(0, equals)] = line.substr(equals + 1);
                }
            }
            start.read = std::filesystem::exists(at.string() + ".read");
            start.bytes = read(at.string() + ".bytes");
            start.status = read(at.string() + ".status");
            start.standardInput = read(at.string() + ".stdin");
            starts.push_back(std::move(start));
        }
        return starts;
    }
    // The process ids of the recorders started so far.
    std::vector<pid_t> pids() const {
        std::vector<pid_t> pids;
        for (const auto& file : std::filesystem::directory_iterator(base_ / "starts")) {
            if (file.path().extension() == ".pid") {
                pids.push_back(static_cast<pid_t>(std::stol(read(file.path().string()))));
            }
        }
        return pids;
    }
    void clear() {
        for (const auto& file : std::filesystem::directory_iterator(base_ / "starts")) {
            std::filesystem::remove(file.path());
        }
    }
    const std::filesystem::path& base() const { return base_; }

  private:
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static std::vector<std::string> split(const std::string& text) {
        std::vector<std::string> items;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\0', start)) != std::string::npos;
             start = end + 1) {
            items.push_back(text.substr(start, end - start));
        }
        return items;
    }

    std::filesystem::path base_;
};

// The one recorder desktop of this process.
inline FakeBrowser& fakeBrowser() {
    static FakeBrowser browser;
    return browser;
}

} // namespace quillora::testing
