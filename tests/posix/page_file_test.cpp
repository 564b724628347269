/*
 * Checks that writeExamplePage puts a page's bytes into a private folder under a given temporary
 * root, returns the path, and refuses roots, names and folder states it cannot use. The ordinary
 * tests call it in this process on a TempFolder, which removes itself afterwards. The hostile
 * cases go a longer way: the parent fills a Scene and forks, the child becomes the writer's user,
 * arranges the hazard, compares snapshots around one write, and sends back a report in which an
 * empty string means success. Umask and TMPDIR belong to the whole process, so the tests that
 * change them put them back.
 */
#include "content/example_pages.h"
#include "platform/posix/page_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quillora::posix::privateFolderName;
using quillora::posix::writeExamplePage;
using quillora::ui::ExamplePage;

// This page and longPage share the file name homepage.html, so writing one replaces the other.
// Their different lengths matter too: a short page written over a long one would show a leftover
// tail, and the file-size case needs a limit between the two.
const ExamplePage& shortPage = quillora::content::continuingPage; // 309 bytes
const ExamplePage& longPage = quillora::content::optimizePage;    // 644 bytes

// Nothing means the file could not be opened; an empty file gives an empty string, so the two stay
// apart in comparisons. Opening follows symbolic links.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Truncates an existing file and follows links. A failed open leaves the stream in a failed state,
// which the insertion keeps, so the result is false then.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// lstat looks at a link itself, not at what it points to. The mask 07777 keeps the set-id and
// sticky bits beside the nine permission bits; 0 stands for a failed lookup as well as for a mode
// without any bit.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Names only, without descending. A folder that is missing or cannot be opened gives an empty set,
// because the error goes into the code instead of an exception.
std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A fresh folder under `parent`, removed with everything in it at the end.
class TempFolder {
  public:
    // mkdtemp writes the chosen name over the six X in place, hence the writable string. On
    // failure path_ stays empty, and a test must check for that before it builds paths from it.
    explicit TempFolder(const std::string& parent) {
        std::string pattern = parent + "/quillora-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    // A copy would have its destructor remove the folder while the first object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        if (path_.empty()) {
            return;
        }
        // Give every folder back its owner's access so that nothing a test
        // locked up keeps it from being removed.
        std::error_code error;
        // The top folder comes first, since the walk below cannot even open it without its owner's
        // access.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        // The walk enters a folder only on the next increment, so the access granted in the body
        // comes in time for it.
        for (auto it = fs::recursive_directory_iterator(path_, error);
             it != fs::recursive_directory_iterator(); it.increment(error)) {
            // is_directory follows links and so does permissions; without the link check, a link
            // to a folder elsewhere would have that folder's mode changed.
            if (it->is_directory(error) && !it->is_symlink(error)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
            }
        }
        // Links are removed, not followed. Errors are dropped through the code, so that the
        // destructor does not throw.
        fs::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The root is used exactly as spelled, without resolving links, so the writer has to return the
// path in the caller's own spelling.
std::string expectedPath(const std::string& root, const ExamplePage& page) {
    return root + "/" + privateFolderName() + "/" + std::string(page.fileName);
}

// ---------------------------------------------------------------------------
// The ordinary path.

struct RootName {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there; the awkward characters belong in name.
    const char* label;
    const char* name;
};

class WritePageTest : public testing::TestWithParam<RootName> {
  protected:
    TempFolder base_{quillora::posix::desktopTemporaryFolder()};
};

// The root has mode 0755 while the folder and page must come out as 0700 and 0600, so the modes
// cannot be inherited from the root. The exact set of entries at the end also proves that no
// temporary file stays beside the page.
TEST_P(WritePageTest, WritesTheBytesIntoAPrivateFolderAndReturnsTheirPath) {
    ASSERT_FALSE(base_.path().empty());
    const std::string root = base_.path() + "/" + GetParam().name;
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0) << std::strerror(errno);

    const std::optional<std::string> path = writeExamplePage(longPage, root);

    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, expectedPath(root, longPage));
    // Compares an optional with a string: an unreadable page fails the check rather than throwing.
    EXPECT_EQ(readFile(*path), std::string(longPage.document));
    EXPECT_EQ(modeOf(root + "/" + privateFolderName()), 0700u);
    EXPECT_EQ(modeOf(*path), 0600u);
    EXPECT_EQ(entriesOf(root + "/" + privateFolderName()),
              std::set<std::string>{std::string(longPage.fileName)});
}

// The names hold what a shell, a URL or an option parser would treat specially. In the non-ASCII
// one, C3 A4 and E2 98 83 are a two-byte and a three-byte UTF-8 character. A hex escape runs on
// while hex digits follow; the r after A4 ends it, where a letter from a to f would be swallowed.
INSTANTIATE_TEST_SUITE_P(RootNames, WritePageTest,
                         testing::Values(RootName{"Plain", "tmp"}, RootName{"Space", "my temp"},
                                         RootName{"Quotes", "it's \"here\""},
                                         RootName{"PercentAndHash", "100% #1"},
                                         RootName{"NonAscii", "tempor\xC3\xA4r \xE2\x98\x83"},
                                         RootName{"LeadingDash", "-rf"}),
                         [](const testing::TestParamInfo<RootName>& row) {
                             return std::string(row.param.label);
                         });

class PageFileTest : public testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use root_
    // without checking it again.
    void SetUp() override { ASSERT_FALSE(root_.path().empty()); }
    TempFolder root_{quillora::posix::desktopTemporaryFolder()};
};

// The 309-byte page goes over the 644-byte one, so a write without truncation or replacement would
// leave 335 old bytes at the end. The starting page has another name, homepage1.html, and must
// survive.
TEST_F(PageFileTest, ReplacesAnOlderPageOfTheSameNameOnly) {
    ASSERT_TRUE(writeExamplePage(longPage, root_.path()));
    ASSERT_TRUE(writeExamplePage(quillora::content::startingPage, root_.path()));
    const std::optional<std::string> path = writeExamplePage(shortPage, root_.path());

    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(readFile(*path), std::string(shortPage.document));
    EXPECT_EQ(readFile(expectedPath(root_.path(), quillora::content::startingPage)),
              std::string(quillora::content::startingPage.document));
    EXPECT_EQ(entriesOf(root_.path() + "/" + privateFolderName()),
              (std::set<std::string>{"homepage.html", "homepage1.html"}));
}

// The writer must not take an existing file as proof that the page is there: wrong content and a
// missing file both lead to a full write at the same path.
TEST_F(PageFileTest, RewritesAPageThatWasEditedOrDeleted) {
    const std::optional<std::string> path = writeExamplePage(shortPage, root_.path());
    ASSERT_TRUE(path.has_value());
    ASSERT_TRUE(writeFile(*path, "edited"));
    EXPECT_EQ(writeExamplePage(shortPage, root_.path()), path);
    EXPECT_EQ(readFile(*path), std::string(shortPage.document));
    ASSERT_EQ(::unlink(path->c_str()), 0);
    EXPECT_EQ(writeExamplePage(shortPage, root_.path()), path);
    EXPECT_EQ(readFile(*path), std::string(shortPage.document));
}

// Mask 0 removes no bits, so modes asked for too widely would show; mask 0777 removes all of them,
// so a folder or file created without setting its mode afterwards would be unusable.
TEST_F(PageFileTest, KeepsFolderAndPageUsableWhateverTheUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{0777}}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        // to_string prints decimal, so the two roots are umask0 and umask511. A root of its own
        // for each mask makes the writer create the folder anew both times.
        const std::string root = root_.path() + "/umask" + std::to_string(mask);
        ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
        // The root is made before this, since mask 0777 would leave it with mode 0. The old mask
        // returns before the first assertion, because a failed ASSERT leaves the function at once.
        const mode_t previous = ::umask(mask);
        const std::optional<std::string> path = writeExamplePage(shortPage, root);
        ::umask(previous);

        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(modeOf(root + "/" + privateFolderName()), 0700u);
        EXPECT_EQ(modeOf(*path), 0600u);
        EXPECT_EQ(readFile(*path), std::string(shortPage.document));
    }
}

TEST_F(PageFileTest, RefusesARootOrFileNameItCannotUse) {
    const std::string file = root_.path() + "/plain-file";
    ASSERT_TRUE(writeFile(file, "x"));
    // In turn: no root, one that depends on the working directory, one that does not exist and
    // must not be created, and one that is not a folder.
    for (const std::string& root :
         {std::string(), std::string("relative/tmp"), root_.path() + "/missing", file}) {
        EXPECT_EQ(writeExamplePage(shortPage, root), std::nullopt) << root;
    }
    // From inside the private folder, "../escape.html" would land in the root, and "sub/page.html"
    // would need a folder that nobody made.
    for (const std::string_view name : {"", ".", "..", "../escape.html", "sub/page.html"}) {
        EXPECT_EQ(writeExamplePage(ExamplePage{name, "bytes"}, root_.path()), std::nullopt) << name;
    }
    // Not even the private folder may be left behind by a refused call.
    EXPECT_EQ(entriesOf(root_.path()), std::set<std::string>{"plain-file"});
}

TEST(DesktopTemporaryFolder, TakesAnAbsoluteTmpdirOrElseTmp) {
    const char* saved = std::getenv("TMPDIR");
    // Copied, because the setenv calls below may invalidate the pointer from getenv. The optional
    // keeps an unset variable apart from an empty one, so the end of the test can restore either.
    const std::optional<std::string> previous =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    struct Case {
        const char* tmpdir; // nullptr: unset
        const char* folder;
    };
    for (const Case& c : {Case{nullptr, "/tmp"}, Case{"", "/tmp"}, Case{"relative", "/tmp"},
                          Case{"/var/tmp/mine", "/var/tmp/mine"}}) {
        if (c.tmpdir) {
            ::setenv("TMPDIR", c.tmpdir, 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        // EXPECT rather than ASSERT, so that a failing case still reaches the code that restores
        // TMPDIR.
        EXPECT_EQ(quillora::posix::desktopTemporaryFolder(), c.folder)
            << (c.tmpdir ? c.tmpdir : "(unset)");
    }
    if (previous) {
        ::setenv("TMPDIR", previous->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

// A browser reading the page while it is written again must never see a
// part of a page: every read gives one whole page or the other.
TEST_F(PageFileTest, ReadersDuringRewritesSeeOnlyWholePages) {
    const std::optional<std::string> path = writeExamplePage(shortPage, root_.path());
    ASSERT_TRUE(path.has_value());
    constexpr int rewrites = 2000;

    // Only these two flags are shared while both threads run. The counters and firstTorn are plain
    // because the reader alone touches them until join, which makes them visible here.
    std::atomic<bool> readerStarted{false};
    std::atomic<bool> writerDone{false};
    int reads = 0;
    int torn = 0;
    std::string firstTorn;
    std::thread reader([&] {
        while (!writerDone.load()) {
            const std::optional<std::string> bytes = readFile(*path);
            ++reads;
            // An empty optional differs from both pages, so a moment without any file counts as
            // torn too; removing the old page before placing the new one would fail here.
            if (bytes != shortPage.document && bytes != longPage.document) {
                if (torn++ == 0) {
                    firstTorn = bytes ? std::to_string(bytes->size()) + " bytes" : "no file";
                }
            }
            // Set after a finished read, so the rewrites start only once the reader is really at
            // work.
            readerStarted.store(true);
        }
    });
    while (!readerStarted.load()) {
        std::this_thread::yield();
    }
    // Nothing between starting the thread and join may return early: destroying a thread that was
    // not joined ends the process. Failures are therefore counted here and checked afterwards.
    int failedWrites = 0;
    for (int i = 0; i < rewrites; ++i) {
        if (!writeExamplePage(i % 2 == 0 ? longPage : shortPage, root_.path())) {
            ++failedWrites;
        }
    }
    writerDone.store(true);
    reader.join();

    EXPECT_EQ(failedWrites, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "first torn read: " << firstTorn;
    EXPECT_EQ(entriesOf(root_.path() + "/" + privateFolderName()),
              std::set<std::string>{"homepage.html"});
}

// ---------------------------------------------------------------------------
// Hostile states of the temporary folder. Each case runs in a child process
// under an unprivileged user: root may write anywhere, so as root the child
// drops to "nobody" first. The child arranges the folder, calls the writer
// once and reports what went wrong through a pipe; an alarm ends it if the
// call hangs.

struct Scene {
    // The parent fills in all paths before the fork. The victim and the other folder lie in the
    // root beside the private folder, so snapshots of the root cover them as well.
    std::string root;    // the temporary root handed to the writer
    std::string folder;  // the writer's private folder in it
    std::string target;  // the page's path in the private folder
    std::string victim;  // a file of the writer's own, outside the folder
    std::string other;   // another folder of the writer's own
    uid_t writerUid = 0; // who runs the writer
    gid_t writerGid = 0;
};

constexpr const char* victimBytes = "the user's own file\n";

// Everything under `root`, without following links: one line per entry with
// its kind, mode and content or link target, in path order. Folders the user
// cannot read show as such.
std::string snapshot(const std::string& root, const std::string& skip = {}) {
    // Sorting makes the result independent of the order in which the file system lists entries, so
    // two snapshots can be compared as strings.
    std::set<std::string> lines;
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error);
    if (error) {
        return "unreadable root: " + error.message();
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        // Leaves out the skipped folder's own line as well as its content, so its creation or a
        // changed mode does not count as a difference.
        if (!skip.empty() && path == skip) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            continue;
        }
        // The mode is the whole st_mode in decimal, with the file type in it: a plain file with
        // 0644 shows as 33188. A file replaced by a link therefore differs even before its content
        // is looked at.
        std::string line =
            path + " mode " + std::to_string(st.st_mode) + " uid " + std::to_string(st.st_uid);
        // Only plain files are opened; opening a FIFO for reading would block until somebody
        // writes to it.
        if (S_ISREG(st.st_mode)) {
            line += " content " + readFile(path).value_or("(unreadable)");
        } else if (S_ISLNK(st.st_mode)) {
            line += " link " + fs::read_symlink(path, error).string();
        } else if (S_ISDIR(st.st_mode) && ::access(path.c_str(), R_OK | X_OK) != 0) {
            // Trying to enter such a folder would stop the whole walk with an error, hiding what
            // comes after it.
            line += " (closed)";
            it.disable_recursion_pending();
        }
        lines.insert(line);
    }
    std::string out;
    for (const std::string& line : lines) {
        out += line + '\n';
    }
    // A failed increment turns the iterator into the end iterator, so the loop just stops. This
    // line keeps a shortened listing from looking like a complete one.
    if (error) {
        out += "walk stopped: " + error.message() + '\n';
    }
    return out;
}

// Fails if the name is taken. The folder belongs to whoever calls this, which for the arrange
// steps is the writer's user.
bool makeOwnFolder(const Scene& s) { return ::mkdir(s.folder.c_str(), 0700) == 0; }

// Each step returns whether it managed to set up its case, so that a case
// that could not be arranged fails instead of passing without testing anything.
struct HostileCase {
    // Also the test's name, so letters and digits only. The steps below are plain function
    // pointers: their lambdas cannot capture and get everything from the Scene, and nullptr means
    // there is nothing to do.
    const char* label;
    // Set up as root before the child starts; such cases need root.
    bool (*privileged)(const Scene&);
    // Set up by the writer's user in the child.
    bool (*arrange)(const Scene&);
    // The page must be written (the hazard replaced) rather than refused.
    bool written;
    // The writer keeps running as root: the case is about root's own folder.
    bool writerIsRoot = false;
};

// GoogleTest finds this by its name and argument type, and prints the label instead of the
// struct's raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

const HostileCase hostileCases[] = {
    {"SymlinkToOwnFile", nullptr,
     [](const Scene& s) {
         // A writer that opened the target and wrote through the link would overwrite the victim
         // file.
         return makeOwnFolder(s) && ::symlink(s.victim.c_str(), s.target.c_str()) == 0;
     },
     true},
    {"DanglingSymlink", nullptr,
     [](const Scene& s) {
         // Writing through this link would create planted.html in the root, which the second
         // snapshot would show as a new entry.
         return makeOwnFolder(s) &&
                ::symlink((s.root + "/planted.html").c_str(), s.target.c_str()) == 0;
     },
     true},
    {"HardLinkToOwnFile", nullptr,
     [](const Scene& s) {
         // No link to detect here: the target is a plain file with two names, and truncating it in
         // place would change the victim. Only a new file put in its place passes the link-count
         // check.
         return makeOwnFolder(s) && ::link(s.victim.c_str(), s.target.c_str()) == 0;
     },
     true},
    {"FifoAtTarget", nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::mkfifo(s.target.c_str(), 0600) == 0; },
     true},
    {"FolderAtTarget", nullptr,
     [](const Scene& s) {
         // A folder with something in it cannot be replaced by renaming a file over it. As a
         // refusal is expected, the snapshot covers the private folder too and notices if
         // inside.txt is lost.
         return makeOwnFolder(s) && ::mkdir(s.target.c_str(), 0700) == 0 &&
                writeFile(s.target + "/inside.txt", "kept");
     },
     false},
    {"FolderOfAnotherUser",
     [](const Scene& s) {
         // Made by root, for the unprivileged writer: private to its owner.
         return ::mkdir(s.folder.c_str(), 0700) == 0;
     },
     nullptr, false},
    {"FolderOfAnotherUserForRoot",
     [](const Scene& s) {
         // Root may write into any folder, so only the owner check keeps it
         // out of one that another user planted under root's folder name.
         return ::mkdir(s.folder.c_str(), 0700) == 0 &&
                ::chown(s.folder.c_str(), 65534, 65534) == 0;
     },
     nullptr, false, true},
    {"FolderOpenToEveryone", nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::chmod(s.folder.c_str(), 0777) == 0; },
     false},
    {"FolderIsSymlinkToOwnFolder", nullptr,
     [](const Scene& s) { return ::symlink(s.other.c_str(), s.folder.c_str()) == 0; }, false},
    {"RootSharedWithoutStickyBit", nullptr,
     [](const Scene& s) { return ::chmod(s.root.c_str(), 0777) == 0; }, false},
    {"RootSharedWithStickyBit", nullptr,
     [](const Scene& s) { return ::chmod(s.root.c_str(), 01777) == 0; }, true},
    {"PageTooLargeToWrite", nullptr,
     [](const Scene& s) {
         // An older page stays whole when the new one cannot be written out;
         // the limit cuts the new page's write short, then fails it.
         const rlim_t limit = 400;
         // 400 lies between the pages: the older one has 309 bytes and fits, the new one has 644
         // and does not.
         const rlimit fileSize{limit, limit};
         // The older page is written before the limit applies. SIGXFSZ must be ignored first, as
         // its default action would kill the child where the write should fail with an error. The
         // limit ends with the child.
         return writeExamplePage(shortPage, s.root).has_value() &&
                ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
     },
     false},
};

std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) {
        // SIGALRM comes from the alarm the child sets on itself, so it means the ten seconds ran
        // out.
        return WTERMSIG(status) == SIGALRM ? "the writer hung"
                                           : "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// The child's part: become the writer's user, arrange, write, check.
std::string runInChild(const HostileCase& c, const Scene& s) {
    // Returns an empty string on success and otherwise a description. Setup failures return at
    // once; the checks after the write add up, so one run reports everything that went wrong.
    if (::geteuid() == 0 && !c.writerIsRoot) {
        // The order is fixed: changing groups takes root's rights, which setuid gives away. Called
        // by root, setuid replaces the real, effective and saved ids together.
        if (::setgroups(0, nullptr) != 0 || ::setgid(s.writerGid) != 0 ||
            ::setuid(s.writerUid) != 0) {
            return std::string("cannot drop privileges: ") + std::strerror(errno);
        }
        // Getting root back would mean that permission checks do not bind this process, and the
        // case would prove nothing.
        if (::setuid(0) == 0) {
            return "privileges were not dropped";
        }
    }
    if (::geteuid() != s.writerUid) {
        return "running as the wrong user";
    }
    ::umask(022);
    // Done after the change of user, so that these files belong to the writer: it could damage
    // them, and the checks show that it did not.
    if (!writeFile(s.victim, victimBytes) || ::mkdir(s.other.c_str(), 0700) != 0 ||
        !writeFile(s.other + "/homepage.html", victimBytes)) {
        return "cannot set up the user's own files";
    }
    if (c.arrange && !c.arrange(s)) {
        return std::string("cannot arrange the case: ") + std::strerror(errno);
    }
    // A written page may change the private folder; a refusal changes nothing.
    const std::string before = snapshot(s.root, c.written ? s.folder : std::string());

    const std::optional<std::string> path = writeExamplePage(longPage, s.root);

    std::string report;
    const std::string after = snapshot(s.root, c.written ? s.folder : std::string());
    if (after != before) {
        report +=
            "the folder changed where it must not:\n--- before\n" + before + "--- after\n" + after;
    }
    if (readFile(s.victim) != victimBytes) {
        report += "the victim file changed\n";
    }
    if (c.written) {
        // An empty path differs from the target as well, so a refusal is reported here.
        if (path != s.target) {
            report += "not written to " + s.target + "\n";
        }
        struct stat st {};
        // lstat exposes a link left in place, and a link count above 1 a file still shared with
        // the victim.
        if (::lstat(s.target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
            report += "the target is not a plain file of its own\n";
        }
        if (readFile(s.target) != longPage.document) {
            report += "the target does not hold the page\n";
        }
        if (entriesOf(s.folder) != std::set<std::string>{"homepage.html"}) {
            report += "the private folder holds more than the page\n";
        }
    } else if (path) {
        report += "written to " + *path + " where it must refuse\n";
    }
    return report;
}

class HostileFolderTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFolderTest, LeavesEverythingOutsideThePrivateFolderAlone) {
    const HostileCase& c = GetParam();
    const bool root = ::geteuid() == 0;
    // Only root can make a folder for another user or run the writer as root; the remaining cases
    // run under any user.
    if (!root && (c.privileged || c.writerIsRoot)) {
        GTEST_SKIP() << "arranging this case needs another user's folder, so it runs as root";
    }
    uid_t writerUid = ::geteuid();
    gid_t writerGid = ::getegid();
    if (root && !c.writerIsRoot) {
        // Where the system has no such account, 65534 serves as the id; the kernel does not need
        // an account for it.
        const passwd* nobody = ::getpwnam("nobody");
        writerUid = nobody ? nobody->pw_uid : 65534;
        writerGid = nobody ? nobody->pw_gid : 65534;
    }
    // Under /tmp, which every user may reach, and owned by the writer.
    TempFolder base("/tmp");
    ASSERT_FALSE(base.path().empty());
    Scene s;
    s.root = base.path();
    s.writerUid = writerUid;
    s.writerGid = writerGid;
    // Built from the writer's id because this process may be root while the writer is not: for
    // user 65534 the folder is quillora-65534.
    s.folder = s.root + "/quillora-" + std::to_string(writerUid);
    s.target = s.folder + "/homepage.html";
    s.victim = s.root + "/victim.html";
    s.other = s.root + "/elsewhere";
    // mkdtemp made the folder with mode 0700 for this process's user, so without the change of
    // owner an unprivileged writer could not enter it. Privileged steps follow, and what they
    // create stays root's unless they hand it on.
    ASSERT_EQ(::chown(s.root.c_str(), writerUid, writerGid), 0) << std::strerror(errno);
    if (c.privileged) {
        ASSERT_TRUE(c.privileged(s)) << std::strerror(errno);
    }

    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1) << std::strerror(errno);
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(10);
        // The child must end in _exit below: returning would run the destructor of base, removing
        // the folder the parent still uses, and would carry on with the test program a second
        // time. Exceptions are turned into report text for the same reason.
        std::string report;
        try {
            report = runInChild(c, s);
        } catch (const std::exception& e) {
            report = std::string("exception: ") + e.what();
        }
        const char* data = report.data();
        std::size_t left = report.size();
        // write may take only part of the bytes, so the loop moves on by the number taken.
        while (left > 0) {
            const ssize_t n = ::write(channel[1], data, left);
            if (n <= 0) {
                break;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    // Reads until end of file, which comes only because the parent closed its own writing end
    // above. Reading before waitpid matters as well: a child with a report larger than the pipe
    // holds would block in write while the parent waited for it.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            break;
        }
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    // Repeats a wait that a signal interrupted, so the child is collected and status is filled in.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Needed beside the report: a child that was killed sends nothing, and an empty report alone
    // would look like success.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describeStatus(status);
    EXPECT_EQ(report, "");
}

// One test for each row of the table, named after its label, so two rows must not share one.
INSTANTIATE_TEST_SUITE_P(States, HostileFolderTest, testing::ValuesIn(hostileCases),
                         [](const testing::TestParamInfo<HostileCase>& row) {
                             return std::string(row.param.label);
                         });

} // namespace
