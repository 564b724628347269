/*
 * Checks how an Exec line is split into arguments, how a command is built from a desktop entry and
 * a page's path, and how the default application for text/html is chosen. The splitting and
 * command tests work on strings alone. Each lookup case writes a small tree of list and entry
 * files into a temporary folder and points the search folders at it, so the expected id depends on
 * files the case wrote. The last test reads one entry file back and passes its Exec value on to
 * the splitter, which ties the two layers of escaping together.
 */
#include "platform/posix/desktop_apps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quillora::posix::commandFor;
using quillora::posix::DesktopEntry;
using quillora::posix::DesktopFolders;
using quillora::posix::splitExec;

using Arguments = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Exec lines.

struct ExecCase {
    const char* exec;
    // No value means the line is malformed, as with an unclosed quote. An empty list is a valid
    // result, the one for an empty line, and the comparison keeps the two apart.
    std::optional<Arguments> arguments;
};

TEST(SplitExec, FollowsTheDesktopEntryQuotingRules) {
    // Inside quotes a backslash disappears only before a quote, dollar sign, backtick or another
    // backslash. The raw strings hold real backslashes, so the \n in the fourth case is two
    // characters and must come out as both. An empty pair of quotes still counts as an argument.
    const ExecCase cases[] = {
        {"firefox %u", Arguments{"firefox", "%u"}},
        {"  env  A=1\t/snap/bin/firefox   %U ", Arguments{"env", "A=1", "/snap/bin/firefox", "%U"}},
        {R"("/opt/my browser/run" --name="a b" x)",
         Arguments{"/opt/my browser/run", "--name=a b", "x"}},
        {R"(run "a \"q\" \$HOME \`x\` \\ \n")", Arguments{"run", R"(a "q" $HOME `x` \ \n)"}},
        {R"(run "" end)", Arguments{"run", "", "end"}},
        {R"(run "unterminated)", std::nullopt},
        {"", Arguments{}},
    };
    for (const ExecCase& c : cases) {
        EXPECT_EQ(splitExec(c.exec), c.arguments) << c.exec;
    }
}

// Every byte of the page's path reaches the handler unchanged, as one
// argument, or as one file: URI that names it exactly.
TEST(CommandFor, FillsInTheFieldCodesWithThePathIntact) {
    // The bytes C3 A4 are one UTF-8 letter, while the FF after them is not valid UTF-8 and must
    // survive too. The last component starts with a dash, and the slash before it also ends the
    // hex escape.
    const std::string path = "/tmp/my temp/100% #1 'it's' \"q\" \xC3\xA4\xFF/-rf.html";
    // Each byte outside the plain set becomes a percent sign and two hex digits: the space gives
    // %20, the percent sign itself %25 and the lone byte %FF. Slashes, digits, dots and dashes
    // stay as they are.
    const std::string uri =
        "file:///tmp/my%20temp/100%25%20%231%20%27it%27s%27%20%22q%22%20%C3%A4%FF/-rf.html";
    DesktopEntry entry;
    entry.name = "Web Browser";
    entry.icon = "browser";
    entry.file = "/usr/share/applications/browser.desktop";
    struct Case {
        const char* exec;
        Arguments command;
    };
    // One code may yield several arguments or none: %i becomes --icon and the icon's name, while
    // %d, %n and their like vanish without leaving empty arguments. The name put in for %c keeps
    // its space inside one argument, and %% gives a single percent sign.
    const Case cases[] = {
        {"browser %f", {"browser", path}},
        {"browser %F", {"browser", path}},
        {"browser %u", {"browser", uri}},
        {"browser --new-window %U", {"browser", "--new-window", uri}},
        {"browser --file=%f", {"browser", "--file=" + path}},
        {"browser %i --class=%c %k 100%% %u",
         {"browser", "--icon", "browser", "--class=Web Browser", entry.file, "100%", uri}},
        {"browser %d %D %n %N %v %m %u", {"browser", uri}},
        // A handler that takes no file gets the path at the end.
        {"browser --private", {"browser", "--private", path}},
    };
    for (const Case& c : cases) {
        entry.exec = c.exec;
        EXPECT_EQ(commandFor(entry, path), c.command) << c.exec;
    }
    // Without an icon, %i must drop out whole, leaving no --icon with nothing after it.
    entry.icon.clear();
    entry.exec = "browser %i %f";
    EXPECT_EQ(commandFor(entry, path), (Arguments{"browser", path}));
    // An empty or blank line splits without error into no arguments, yet it names no program, so
    // there is no command, just as for the unclosed quote.
    for (const char* exec : {"", "   ", "browser \"%f"}) {
        entry.exec = exec;
        EXPECT_EQ(commandFor(entry, path), std::nullopt) << exec;
    }
}

// ---------------------------------------------------------------------------
// Finding the default application for text/html.

using Files = std::vector<std::pair<std::string, std::string>>;

// A minimal entry that can be started. The extra text lands at the end of the same group, so its
// keys belong to the entry itself.
std::string entry(const std::string& extra = {}) {
    return "[Desktop Entry]\nType=Application\nName=App\nExec=app %u\n" + extra;
}

struct LookupCase {
    // Also serves as the test's name, so it must be unique and made of letters and digits.
    const char* label;
    Files files;    // relative to the fixture: config/, sysconfig/, data/, sysdata/
    const char* id; // expected; "" for none
    // Desktop names whose own lists are consulted: "mate" brings in mate-mimeapps.list ahead of
    // mimeapps.list.
    std::vector<std::string> desktops = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LookupCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.label; }

// These strings must stay above the table, which is built from them at start-up: objects in one
// source file are initialised in the order they are defined.
const std::string apps = "data/applications/";
const std::string sysapps = "sysdata/applications/";
const std::string html = "[Default Applications]\ntext/html=";

// Where precedence is tested, the losing entry is installed as well, so a wrong order gives a
// different id and not merely none. A user's entry with Hidden=true also blocks the system entry
// of the same id, so the search goes on to other.desktop. For an entry in a subfolder the slash
// turns into a dash: vendor/web-browser.desktop has the id vendor-web-browser.desktop.
const LookupCase lookupCases[] = {
    {"UserDefault",
     {{"config/mimeapps.list", html + "user.desktop\n"},
      {"sysconfig/mimeapps.list", html + "system.desktop\n"},
      {apps + "user.desktop", entry()},
      {sysapps + "system.desktop", entry()}},
     "user.desktop"},
    {"SystemConfigDefault",
     {{"sysconfig/mimeapps.list", html + "system.desktop\n"},
      {apps + "mimeapps.list", html + "data.desktop\n"},
      {sysapps + "system.desktop", entry()},
      {apps + "data.desktop", entry()}},
     "system.desktop"},
    {"DesktopSpecificListFirst",
     {{"config/mimeapps.list", html + "generic.desktop\n"},
      {"config/mate-mimeapps.list", html + "mate.desktop\n"},
      {sysapps + "generic.desktop", entry()},
      {sysapps + "mate.desktop", entry()}},
     "mate.desktop",
     {"mate"}},
    {"DefaultNotInstalledGivesWayToTheNext",
     {{"config/mimeapps.list", html + "gone.desktop;second.desktop;\n"},
      {sysapps + "second.desktop", entry()}},
     "second.desktop"},
    {"HiddenOrMissingTryExecOrNoApplicationSkipped",
     {{"config/mimeapps.list",
       html + "hidden.desktop;tryexec.desktop;link.desktop;noexec.desktop;last.desktop\n"},
      {sysapps + "hidden.desktop", entry("Hidden=true\n")},
      {sysapps + "tryexec.desktop", entry("TryExec=/nonexistent/browser\n")},
      {sysapps + "link.desktop", "[Desktop Entry]\nType=Link\nURL=http://example.org/\n"},
      {sysapps + "noexec.desktop", "[Desktop Entry]\nType=Application\nName=X\n"},
      {sysapps + "last.desktop", entry("TryExec=sh\n")}},
     "last.desktop"},
    {"UserEntryHidesTheSystemOne",
     {{"config/mimeapps.list", html + "app.desktop;other.desktop\n"},
      {apps + "app.desktop", entry("Hidden=true\n")},
      {sysapps + "app.desktop", entry()},
      {sysapps + "other.desktop", entry()}},
     "other.desktop"},
    {"LegacyDefaultsList",
     {{sysapps + "defaults.list", html + "legacy.desktop\n"},
      {sysapps + "legacy.desktop", entry()}},
     "legacy.desktop"},
    {"AddedAssociationWithoutDefault",
     {{"config/mimeapps.list", "[Added Associations]\ntext/html=added.desktop;\n"},
      {sysapps + "added.desktop", entry()}},
     "added.desktop"},
    {"RemovedAssociationHidesCache",
     {{"config/mimeapps.list", "[Removed Associations]\ntext/html=cached.desktop;\n"},
      {sysapps + "mimeinfo.cache", "[MIME Cache]\ntext/html=cached.desktop;kept.desktop;\n"},
      {sysapps + "cached.desktop", entry()},
      {sysapps + "kept.desktop", entry()}},
     "kept.desktop"},
    {"EntryInASubfolder",
     {{"config/mimeapps.list", html + "vendor-web-browser.desktop\n"},
      {sysapps + "vendor/web-browser.desktop", entry()}},
     "vendor-web-browser.desktop"},
    {"OtherTypesOnly",
     {{"config/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop\n"},
      {sysapps + "editor.desktop", entry()}},
     ""},
    {"Nothing", {}, ""},
};

class DefaultApplicationTest : public testing::TestWithParam<LookupCase> {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/quillora-apps-XXXXXX";
        // mkdtemp overwrites the X's in place, so it needs a writable buffer. The member is set
        // only after success; otherwise it stays empty and the teardown removes nothing.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(base_, error);
    }
    fs::path base_;
};

TEST_P(DefaultApplicationTest, FindsTheEntryTheDesktopWouldStart) {
    const LookupCase& c = GetParam();
    for (const auto& [name, content] : c.files) {
        const fs::path file = base_ / name;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the content is on file
        // before the lookup reads it.
        std::ofstream(file) << content;
    }
    // Folders for which a case lists no files are never created, so the lookup must also cope with
    // missing ones.
    DesktopFolders folders;
    folders.configHome = (base_ / "config").string();
    folders.configDirs = {(base_ / "sysconfig").string()};
    folders.dataHome = (base_ / "data").string();
    folders.dataDirs = {(base_ / "sysdata").string()};
    folders.desktops = c.desktops;

    const std::optional<DesktopEntry> found =
        quillora::posix::defaultApplication("text/html", folders);

    EXPECT_EQ(found ? found->id : std::string(), c.id);
}

INSTANTIATE_TEST_SUITE_P(Lists, DefaultApplicationTest, testing::ValuesIn(lookupCases),
                         [](const testing::TestParamInfo<LookupCase>& row) {
                             return std::string(row.param.label);
                         });

// The entry's keys as the opener uses them, escapes resolved; a confined
// application names its sandbox.
TEST(ReadDesktopEntry, TakesTheKeysAndTheSandbox) {
    std::string pattern = fs::temp_directory_path().string() + "/quillora-entry-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path base = pattern;
    // A snap's instance name gets the prefix "snap.", a Flatpak id is taken as it stands, and an
    // entry with neither key has an empty sandbox id.
    struct Case {
        const char* extra;
        const char* sandbox;
    };
    for (const Case& c :
         {Case{"", ""}, Case{"X-SnapInstanceName=firefox_esr\n", "snap.firefox_esr"},
          Case{"X-Flatpak=org.example.Browser\n", "org.example.Browser"}}) {
        const fs::path file = base / "app.desktop";
        // The file holds four backslashes before the x. Reading the key halves them to two, and
        // splitting the Exec line halves them again to one. The translated name and the Exec of
        // the later action group are there to be ignored.
        std::ofstream(file) << "# a comment\n[Desktop Entry]\nName=My\\sBrowser\nName[de]=Mein\n"
                            << "Icon=web\nType=Application\nExec=\"/opt/b\\\\\\\\x\" %u\n"
                            << c.extra << "[Desktop Action new]\nExec=other\n";
        const std::optional<DesktopEntry> read =
            quillora::posix::readDesktopEntry(file.string(), "app.desktop");
        ASSERT_TRUE(read.has_value()) << c.extra;
        EXPECT_EQ(read->name, "My Browser");
        EXPECT_EQ(read->icon, "web");
        EXPECT_EQ(read->exec, "\"/opt/b\\\\x\" %u");
        EXPECT_EQ(splitExec(read->exec), (Arguments{"/opt/b\\x", "%u"}));
        EXPECT_EQ(read->sandboxAppId, c.sandbox);
        EXPECT_EQ(read->file, file.string());
    }
    std::error_code error;
    fs::remove_all(base, error);
}

} // namespace
