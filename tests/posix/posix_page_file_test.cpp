#include "content/example_pages.h"
#include "platform/posix/posix_page_file.h"
#include "platform/posix/private_folder.h"
#include "tests/support/child_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quillora::posix::privateFolderName;
using quillora::testing::runAs;
using quillora::ui::Caption;
using quillora::ui::ExamplePage;

// The written page's path, or nothing.
std::optional<std::string> pathOf(const quillora::ui::PageWrite& written) {
    return written ? std::optional<std::string>(written.path().bytes()) : std::nullopt;
}

std::optional<std::string> writeExamplePage(const ExamplePage& page, const std::string& root) {
    return pathOf(quillora::posix::writeExamplePage(page, root));
}

const ExamplePage& shortPage = quillora::content::continuingPage; // 309 bytes
const ExamplePage& longPage = quillora::content::optimizePage;    // 644 bytes

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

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
    explicit TempFolder(const std::string& parent) {
        std::string pattern = parent + "/quillora-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        if (path_.empty()) {
            return;
        }
        // Give every folder back its owner's access so that nothing a test
        // locked up keeps it from being removed.
        std::error_code error;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        for (auto it = fs::recursive_directory_iterator(path_, error);
             it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
            }
        }
        fs::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Where the page goes in `root`: the path names the folder itself, with no
// symbolic link on the way.
std::string expectedPath(const std::string& root, const ExamplePage& page) {
    return fs::canonical(root).string() + "/" + privateFolderName() + "/" +
           std::string(page.fileName.bytes());
}

// ---------------------------------------------------------------------------
// The ordinary path.

struct RootName {
    const char* label;
    const char* name;
};

class WritePageTest : public testing::TestWithParam<RootName> {
  protected:
    TempFolder base_{quillora::posix::desktopTemporaryFolder()};
};

TEST_P(WritePageTest, WritesTheBytesIntoAPrivateFolderAndReturnsTheirPath) {
    ASSERT_FALSE(base_.path().empty());
    const std::string root = base_.path() + "/" + GetParam().name;
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0) << std::strerror(errno);

    const std::optional<std::string> path = writeExamplePage(longPage, root);

    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, expectedPath(root, longPage));
    EXPECT_EQ(readFile(*path), std::string(longPage.document));
    EXPECT_EQ(modeOf(root + "/" + privateFolderName()), 0700u);
    EXPECT_EQ(modeOf(*path), 0600u);
    EXPECT_EQ(entriesOf(root + "/" + privateFolderName()),
              std::set<std::string>{std::string(longPage.fileName.bytes())});
}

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
    void SetUp() override { ASSERT_FALSE(root_.path().empty()); }
    TempFolder root_{quillora::posix::desktopTemporaryFolder()};
};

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

TEST_F(PageFileTest, KeepsFolderAndPageUsableWhateverTheUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{0777}}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        const std::string root = root_.path() + "/umask" + std::to_string(mask);
        ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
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
    for (const std::string& root :
         {std::string(), std::string("relative/tmp"), root_.path() + "/missing", file}) {
        EXPECT_EQ(writeExamplePage(shortPage, root), std::nullopt) << root;
    }
    for (const Caption name :
         std::initializer_list<Caption>{"", ".", "..", "../escape.html", "sub/page.html"}) {
        EXPECT_EQ(writeExamplePage(ExamplePage{name, "bytes"}, root_.path()), std::nullopt)
            << name.bytes();
    }
    EXPECT_EQ(entriesOf(root_.path()), std::set<std::string>{"plain-file"});
}

TEST(DesktopTemporaryFolder, TakesAnAbsoluteTmpdirThenTmp) {
    const char* saved = std::getenv("TMPDIR");
    const std::optional<std::string> previous =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    struct Case {
        const char* tmpdir; // nullptr: unset
        std::vector<std::string> roots;
    };
    for (const Case& c :
         {Case{nullptr, {"/tmp"}}, Case{"", {"/tmp"}}, Case{"relative", {"/tmp"}},
          Case{"/tmp", {"/tmp"}}, Case{"/var/tmp/mine", {"/var/tmp/mine", "/tmp"}}}) {
        if (c.tmpdir) {
            ::setenv("TMPDIR", c.tmpdir, 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        const char* label = c.tmpdir ? c.tmpdir : "(unset)";
        EXPECT_EQ(quillora::posix::desktopTemporaryFolder(), c.roots.front()) << label;
        EXPECT_EQ(quillora::posix::temporaryRoots(), c.roots) << label;
    }
    if (previous) {
        ::setenv("TMPDIR", previous->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

// A root so deep that the page's path would pass PATH_MAX gives way to the
// next: no handler could open such a path.
TEST_F(PageFileTest, SkipsARootTooLongForAPathAHandlerCanOpen) {
    std::string deep = root_.path();
    while (deep.size() < PATH_MAX - 20) {
        const std::size_t segment = std::min<std::size_t>(200, PATH_MAX - 20 - deep.size());
        deep.append("/").append(segment, 'd');
        ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0) << std::strerror(errno);
    }
    const std::string spare = root_.path() + "/spare";
    ASSERT_EQ(::mkdir(spare.c_str(), 0700), 0);

    quillora::posix::PageWriter alone({deep});
    EXPECT_EQ(pathOf(alone.write(shortPage)), std::nullopt);
    EXPECT_EQ(alone.lastError(), ENAMETOOLONG);
    EXPECT_EQ(pathOf(quillora::posix::PageWriter({deep, spare}).write(shortPage)),
              expectedPath(spare, shortPage));
    EXPECT_TRUE(entriesOf(deep).empty());
}

// Why a write failed stays with the writer: here a file-size limit.
TEST_F(PageFileTest, KeepsTheReasonOfAFailedWrite) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const rlimit fileSize{100, RLIM_INFINITY};
        quillora::posix::PageWriter writer({root_.path()});
        const bool limited = ::setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
        const bool failed = !writer.write(longPage) && writer.lastError() == EFBIG;
        const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &none);
        const bool cleared = static_cast<bool>(writer.write(shortPage)) && writer.lastError() == 0;
        ::_exit(!limited ? 2 : !failed ? 3 : !cleared ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    // 3: the failed write did not report EFBIG; 4: the next did not clear it.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A full file system under TMPDIR: the page goes to the next root, as it
// does for a TMPDIR that cannot be used otherwise. The full file system is
// a small tmpfs mounted in a mount namespace of a child's own, which takes
// root.
TEST_F(PageFileTest, TurnsToTheNextRootWhenTheFirstIsFull) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a full file system takes root";
    }
    const std::string full = root_.path() + "/full";
    const std::string spare = root_.path() + "/spare";
    ASSERT_EQ(::mkdir(full.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(spare.c_str(), 0700), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::alarm(10);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k,mode=0700") != 0) {
            ::_exit(77);
        }
        // Filled to the last block.
        const int filler = ::open((full + "/filler").c_str(), O_CREAT | O_WRONLY, 0600);
        const std::string block(4096, 'x');
        while (filler >= 0 && ::write(filler, block.data(), block.size()) > 0) {
        }
        quillora::posix::PageWriter alone({full});
        const bool refused = !alone.write(longPage) && alone.lastError() == ENOSPC;
        const bool moved = pathOf(quillora::posix::PageWriter({full, spare}).write(longPage)) ==
                           expectedPath(spare, longPage);
        const bool nothingLeft = entriesOf(full + "/" + privateFolderName()).empty();
        ::_exit(refused && moved && nothingLeft ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a full root did not give way to the next";
    EXPECT_EQ(readFile(expectedPath(spare, longPage)), std::string(longPage.document));
}

// The path handed on names the folder that was checked: a root reached
// through a symbolic link that is re-pointed after the write does not send
// the reader elsewhere.
TEST_F(PageFileTest, HandsOverThePathOfTheCheckedFolderNotOfALinkToIt) {
    const std::string real = root_.path() + "/real";
    const std::string decoy = root_.path() + "/decoy";
    const std::string link = root_.path() + "/link";
    ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(decoy.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((decoy + "/" + privateFolderName()).c_str(), 0700), 0);
    ASSERT_TRUE(writeFile(decoy + "/" + privateFolderName() + "/homepage.html", "decoy"));
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);

    const std::optional<std::string> path = writeExamplePage(shortPage, link);
    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_EQ(::symlink(decoy.c_str(), link.c_str()), 0);

    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, expectedPath(real, shortPage));
    EXPECT_EQ(readFile(*path), std::string(shortPage.document));
}

// Temporary files that a killed write left in the private folder are swept
// before the next write; those of a write still going on in another process,
// and everything else of the user's, stay.
TEST_F(PageFileTest, SweepsTemporaryFilesOfKilledWrites) {
    const std::string folder = root_.path() + "/" + privateFolderName();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const pid_t gone = ::fork();
    ASSERT_NE(gone, -1);
    if (gone == 0) {
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string live = std::to_string(::getppid());
    const std::string dead = std::to_string(gone);
    const std::string stale[] = {".homepage.html." + dead + ".0.tmp",
                                 ".homepage1.html." + dead + ".17.tmp",
                                 ".homepage.html." + live + ".3.tmp"}; // made long ago
    const std::string kept[] = {".homepage.html." + live + ".4.tmp", ".homepage.html.tmp",
                                "notes." + dead + ".0.tmp", ".homepage.html.x.0.tmp"};
    for (const std::string& name : stale) {
        ASSERT_TRUE(writeFile(folder + "/" + name, "part of a pa"));
    }
    for (const std::string& name : kept) {
        ASSERT_TRUE(writeFile(folder + "/" + name, "kept"));
    }
    const timespec longAgo[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * 60 * 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/" + stale[2]).c_str(), longAgo, 0), 0);
    // A link by such a name is not a temporary file of a write.
    const std::string link = ".homepage.html." + dead + ".1.tmp";
    ASSERT_EQ(::symlink("notes.txt", (folder + "/" + link).c_str()), 0);

    ASSERT_TRUE(writeExamplePage(shortPage, root_.path()));

    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert(link);
    expected.insert("homepage.html");
    EXPECT_EQ(entriesOf(folder), expected);
}

// A browser reading the page while it is written again must never see a
// part of a page: every read gives one whole page or the other.
TEST_F(PageFileTest, ReadersDuringRewritesSeeOnlyWholePages) {
    const std::optional<std::string> path = writeExamplePage(shortPage, root_.path());
    ASSERT_TRUE(path.has_value());
    constexpr int rewrites = 2000;

    std::atomic<bool> readerStarted{false};
    std::atomic<bool> writerDone{false};
    int reads = 0;
    int torn = 0;
    std::string firstTorn;
    std::thread reader([&] {
        while (!writerDone.load()) {
            const std::optional<std::string> bytes = readFile(*path);
            ++reads;
            if (bytes != shortPage.document && bytes != longPage.document) {
                if (torn++ == 0) {
                    firstTorn = bytes ? std::to_string(bytes->size()) + " bytes" : "no file";
                }
            }
            readerStarted.store(true);
        }
    });
    while (!readerStarted.load()) {
        std::this_thread::yield();
    }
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
// Hostile states of the temporary folder. Each case runs the writer in a
// child process under an unprivileged user: root may write anywhere, so as
// root the child drops to "nobody" first, and a second unprivileged user,
// the squatter, arranges what another local user could do in a shared
// temporary root before the writer runs. The writer's child arranges the
// rest, writes once through a writer that may fall back to a second root,
// and reports what went wrong through a pipe; an alarm ends it if the call
// hangs.

struct Scene {
    std::string root;    // the temporary root handed to the writer first
    std::string spare;   // the second root the writer may fall back to
    std::string folder;  // the writer's private folder in the root
    std::string target;  // the page's path in the private folder
    std::string victim;  // a file of the writer's own, outside the root
    std::string other;   // another folder of the writer's own, outside the root
    uid_t writerUid = 0; // who runs the writer
    gid_t writerGid = 0;
};

constexpr const char* victimBytes = "the user's own file\n";

// Everything under `root`, without following links: one line per entry with
// its kind, mode and content or link target, in path order. Folders the user
// cannot read show as such; `skip` and what is in it are left out.
std::string snapshot(const std::string& root, const std::string& skip = {}) {
    std::set<std::string> lines;
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error);
    if (error) {
        return "unreadable root: " + error.message();
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        if (!skip.empty() && path == skip) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            continue;
        }
        std::string line =
            path + " mode " + std::to_string(st.st_mode) + " uid " + std::to_string(st.st_uid);
        if (S_ISREG(st.st_mode)) {
            line += " content " + readFile(path).value_or("(unreadable)");
        } else if (S_ISLNK(st.st_mode)) {
            line += " link " + fs::read_symlink(path, error).string();
        } else if (S_ISDIR(st.st_mode) && ::access(path.c_str(), R_OK | X_OK) != 0) {
            line += " (closed)";
            it.disable_recursion_pending();
        }
        lines.insert(line);
    }
    std::string out;
    for (const std::string& line : lines) {
        out += line + '\n';
    }
    if (error) {
        out += "walk stopped: " + error.message() + '\n';
    }
    return out;
}

bool makeOwnFolder(const Scene& s) { return ::mkdir(s.folder.c_str(), 0700) == 0; }

// The folder names the writer turns to first in the scene's root.
std::vector<std::string> derivedNames(const Scene& s) {
    struct stat root {};
    if (::stat(s.root.c_str(), &root) != 0) {
        return {};
    }
    std::vector<std::string> paths;
    for (const std::string& name : quillora::posix::derivedFolderNames(root, s.writerUid)) {
        paths.push_back(s.root + "/" + name);
    }
    return paths;
}

// Makes the writer's open(O_TMPFILE) fail as on a file system without
// unnamed files: a seccomp filter on this process answers it EOPNOTSUPP.
bool refuseUnnamedFiles() {
#if defined(__x86_64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    constexpr std::uint32_t unnamed = O_TMPFILE & ~O_DIRECTORY;
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Where the page must end up.
enum class Expect {
    InPlace,         // at the target, whatever stood there replaced or mended
    Fallback,        // in a fresh private folder in the same root, found again by the
                     // next run; the folder left alone
    FallbackThisRun, // the same, but the next run cannot find it again
    NextRoot,        // in the private folder of the second root; the first left alone
    Refused,         // nowhere, and nothing changed
};

// Each step returns whether it managed to set up its case, so that a case
// that could not be arranged fails instead of passing without testing anything.
struct HostileCase {
    const char* label;
    // Run by the root's owner (root, or the writer's user when not run as
    // root) before anyone else.
    bool (*rootOwner)(const Scene&);
    // Run by the squatter, another unprivileged user; such cases need root.
    bool (*squatter)(const Scene&);
    // Run by the writer's user just before the write.
    bool (*arrange)(const Scene&);
    Expect expect;
    // The writer keeps running as root: the case is about root's own folder.
    bool writerIsRoot = false;
    // The root's name in its parent.
    const char* rootName = "tmp";
    // What the writer says when it refuses.
    quillora::ui::PageWriteFailure why = quillora::ui::PageWriteFailure::Refused;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

const HostileCase hostileCases[] = {
    // Hazards at the page's name in the user's own folder are replaced.
    {"SymlinkToOwnFile", nullptr, nullptr,
     [](const Scene& s) {
         return makeOwnFolder(s) && ::symlink(s.victim.c_str(), s.target.c_str()) == 0;
     },
     Expect::InPlace},
    {"DanglingSymlink", nullptr, nullptr,
     [](const Scene& s) {
         return makeOwnFolder(s) &&
                ::symlink((s.root + "/planted.html").c_str(), s.target.c_str()) == 0;
     },
     Expect::InPlace},
    {"HardLinkToOwnFile", nullptr, nullptr,
     [](const Scene& s) {
         return makeOwnFolder(s) && ::link(s.victim.c_str(), s.target.c_str()) == 0;
     },
     Expect::InPlace},
    {"FifoAtTarget", nullptr, nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::mkfifo(s.target.c_str(), 0600) == 0; },
     Expect::InPlace},
    // The user's own folder, mended where nothing of value is lost.
    {"EmptyFolderAtTarget", nullptr, nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::mkdir(s.target.c_str(), 0700) == 0; },
     Expect::InPlace},
    {"OwnFolderWithoutWriteBit", nullptr, nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::chmod(s.folder.c_str(), 0500) == 0; },
     Expect::InPlace},
    {"OwnFolderWithoutAnyBit", nullptr, nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::chmod(s.folder.c_str(), 0) == 0; },
     Expect::InPlace},
    {"FolderAtTarget", nullptr, nullptr,
     [](const Scene& s) {
         return makeOwnFolder(s) && ::mkdir(s.target.c_str(), 0700) == 0 &&
                writeFile(s.target + "/inside.txt", "kept");
     },
     Expect::Fallback},
    // Others may have been inside a folder open to them: it is not taken
    // as it is.
    {"FolderOpenToEveryone", nullptr, nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::chmod(s.folder.c_str(), 0777) == 0; },
     Expect::Fallback},
    {"FolderOpenToTheGroupForReading", nullptr, nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::chmod(s.folder.c_str(), 0750) == 0; },
     Expect::Fallback},
    {"FolderOpenToTheGroupForWriting", nullptr, nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::chmod(s.folder.c_str(), 0770) == 0; },
     Expect::Fallback},
    {"FolderIsSymlinkToOwnFolder", nullptr, nullptr,
     [](const Scene& s) { return ::symlink(s.other.c_str(), s.folder.c_str()) == 0; },
     Expect::Fallback},
    {"FileAtFolderName", nullptr, nullptr,
     [](const Scene& s) { return writeFile(s.folder, "a file of the user's own"); },
     Expect::Fallback},
    // Another user was first at the private folder's name.
    {"SquatterFolderPrivate", nullptr, [](const Scene& s) { return makeOwnFolder(s); }, nullptr,
     Expect::Fallback},
    {"SquatterFolderOpenToEveryone", nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::chmod(s.folder.c_str(), 0777) == 0; },
     nullptr, Expect::Fallback},
    {"SquatterFolderShared", nullptr,
     [](const Scene& s) { return makeOwnFolder(s) && ::chmod(s.folder.c_str(), 01777) == 0; },
     nullptr, Expect::Fallback},
    {"SquatterLinkToWritersFolder", nullptr,
     [](const Scene& s) { return ::symlink(s.other.c_str(), s.folder.c_str()) == 0; }, nullptr,
     Expect::Fallback},
    {"SquatterLinkToOwnFolder", nullptr,
     [](const Scene& s) {
         const std::string own = s.root + "/squatters";
         return ::mkdir(own.c_str(), 0777) == 0 && ::chmod(own.c_str(), 0777) == 0 &&
                ::symlink(own.c_str(), s.folder.c_str()) == 0;
     },
     nullptr, Expect::Fallback},
    {"SquatterDanglingLink", nullptr,
     [](const Scene& s) { return ::symlink((s.root + "/nowhere").c_str(), s.folder.c_str()) == 0; },
     nullptr, Expect::Fallback},
    {"SquatterFifo", nullptr, [](const Scene& s) { return ::mkfifo(s.folder.c_str(), 0666) == 0; },
     nullptr, Expect::Fallback},
    {"SquatterFile", nullptr, [](const Scene& s) { return writeFile(s.folder, "squatted"); },
     nullptr, Expect::Fallback},
    // The names the writer turns to next are taken only when they are
    // still the writer's own and private; the next one is used otherwise.
    {"SquatterAtTheFirstDerivedName", nullptr,
     [](const Scene& s) {
         const std::vector<std::string> names = derivedNames(s);
         return makeOwnFolder(s) && !names.empty() && ::mkdir(names[0].c_str(), 0700) == 0;
     },
     nullptr, Expect::Fallback},
    {"FirstDerivedFolderOpenToOthers", nullptr, nullptr,
     [](const Scene& s) {
         const std::vector<std::string> names = derivedNames(s);
         return writeFile(s.folder, "a file of the user's own") && !names.empty() &&
                ::mkdir(names[0].c_str(), 0700) == 0 && ::chmod(names[0].c_str(), 0755) == 0;
     },
     Expect::Fallback},
    // Another user who takes every name the writer could work out leaves it
    // a folder with a random name for this run.
    {"SquatterAtEveryDerivedName", nullptr,
     [](const Scene& s) {
         bool made = makeOwnFolder(s);
         for (const std::string& name : derivedNames(s)) {
             made = made && ::mkdir(name.c_str(), 0700) == 0;
         }
         return made && !derivedNames(s).empty();
     },
     nullptr, Expect::FallbackThisRun},
    {"FolderOfAnotherUserForRoot",
     [](const Scene& s) {
         // Root may write into any folder, so only the owner check keeps it
         // out of one that another user planted under root's folder name.
         return ::mkdir(s.folder.c_str(), 0700) == 0 &&
                ::chown(s.folder.c_str(), 65534, 65534) == 0;
     },
     nullptr, nullptr, Expect::Fallback, true},
    // Roots that cannot be used give way to the next.
    {"RootSharedWithoutStickyBit",
     [](const Scene& s) { return ::chmod(s.root.c_str(), 0777) == 0; }, nullptr, nullptr,
     Expect::NextRoot},
    {"RootSharedWithStickyBit", [](const Scene& s) { return ::chmod(s.root.c_str(), 01777) == 0; },
     nullptr, nullptr, Expect::InPlace},
    {"RootUnwritable", [](const Scene& s) { return ::chmod(s.root.c_str(), 0555) == 0; }, nullptr,
     nullptr, Expect::NextRoot},
    {"RootMissing", [](const Scene& s) { return ::rmdir(s.root.c_str()) == 0; }, nullptr, nullptr,
     Expect::NextRoot},
    // No root at all that only the writer can use (TMPDIR unset and /tmp
    // shared without its sticky bit): refused, and the writer says so.
    {"NoRootOnlyTheWriterCanUse", [](const Scene& s) { return ::chmod(s.root.c_str(), 0777) == 0; },
     nullptr, [](const Scene& s) { return ::chmod(s.spare.c_str(), 0777) == 0; }, Expect::Refused,
     false, "tmp", quillora::ui::PageWriteFailure::NoPrivateFolder},
    {"NoRootAtAll", [](const Scene& s) { return ::rmdir(s.root.c_str()) == 0; }, nullptr,
     [](const Scene& s) { return ::rmdir(s.spare.c_str()) == 0; }, Expect::Refused, false, "tmp",
     quillora::ui::PageWriteFailure::NoTemporaryFolder},
    {"RootNameNotUtf8", nullptr, nullptr, nullptr, Expect::NextRoot, false, "tmp\xFF\xFE"},
    // A page that cannot be written fails like any failed write, without a
    // signal ending the process: an older page stays whole, no temporary
    // file is left and no other folder is tried. The limit cuts the new
    // page's write short, then fails it.
    {"PageTooLargeToWrite", nullptr, nullptr,
     [](const Scene& s) {
         const rlim_t limit = 400;
         const rlimit fileSize{limit, limit};
         return writeExamplePage(shortPage, s.root).has_value() &&
                ::setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
     },
     Expect::Refused, false, "tmp", quillora::ui::PageWriteFailure::FileTooLarge},
    // A file system without unnamed files: the page is written under a
    // hidden name first, and nothing of it is left beside the page.
    {"UnnamedFilesRefused", nullptr, nullptr, [](const Scene&) { return refuseUnnamedFiles(); },
     Expect::InPlace},
    // A temporary file that a killed write left is swept.
    {"KilledWriteLeftATemporary", nullptr, nullptr,
     [](const Scene& s) {
         const pid_t gone = ::fork();
         if (gone == 0) {
             ::_exit(0);
         }
         int status = 0;
         return gone > 0 && ::waitpid(gone, &status, 0) == gone && makeOwnFolder(s) &&
                writeFile(s.folder + "/.homepage.html." + std::to_string(gone) + ".0.tmp",
                          "<HTML>\r\n<HE");
     },
     Expect::InPlace},
};

// A fresh folder that the writer made in place of its private folder:
// "quillora-<uid>-" and twelve letters or digits.
bool isFreshFolderName(const std::string& name) {
    const std::string prefix = privateFolderName() + "-";
    return name.size() == prefix.size() + 12 && name.starts_with(prefix) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Checks a page written into `folder` of the writer's own.
std::string checkWritten(const std::string& folder, const std::optional<std::string>& path) {
    std::string report;
    const std::string target = folder + "/homepage.html";
    if (path != target) {
        report += "written to " + path.value_or("(nothing)") + ", not " + target + "\n";
    }
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        report += "the target is not a plain file of its own\n";
    }
    if (readFile(target) != longPage.document) {
        report += "the target does not hold the page\n";
    }
    if (modeOf(folder) != 0700 || ::lstat(folder.c_str(), &st) != 0 || st.st_uid != ::geteuid()) {
        report += "the folder is not private to the writer\n";
    }
    if (entriesOf(folder) != std::set<std::string>{"homepage.html"}) {
        report += "the folder holds more than the page\n";
    }
    return report;
}

// The writer's part: arrange, write, check.
std::string writeAndCheck(const HostileCase& c, const Scene& s) {
    ::umask(022);
    if (!writeFile(s.victim, victimBytes) || ::mkdir(s.other.c_str(), 0700) != 0 ||
        !writeFile(s.other + "/homepage.html", victimBytes)) {
        return "cannot set up the user's own files";
    }
    if (c.arrange && !c.arrange(s)) {
        return std::string("cannot arrange the case: ") + std::strerror(errno);
    }
    // A page written in place may change the private folder; nothing else
    // in the root changes but a fresh folder.
    const std::string skip = c.expect == Expect::InPlace ? s.folder : std::string();
    const std::string before = snapshot(s.root, skip);

    quillora::posix::PageWriter writer({s.root, s.spare});
    const quillora::ui::PageWrite written = writer.write(longPage);
    const std::optional<std::string> path = pathOf(written);

    std::string report;
    std::string fresh;
    const bool fallback = c.expect == Expect::Fallback || c.expect == Expect::FallbackThisRun;
    if (fallback && path) {
        const fs::path folder = fs::path(*path).parent_path();
        fresh = folder.string();
        if (folder.parent_path() != s.root || !isFreshFolderName(folder.filename().string())) {
            report += "not written into a fresh folder in the root: " + *path + "\n";
            fresh.clear();
        }
    }
    const std::string after = snapshot(s.root, fallback ? fresh : skip);
    if (after != before) {
        report +=
            "the root changed where it must not:\n--- before\n" + before + "--- after\n" + after;
    }
    if (readFile(s.victim) != victimBytes || readFile(s.other + "/homepage.html") != victimBytes) {
        report += "a file of the user's own outside the root changed\n";
    }
    const std::string spareFolder = s.spare + "/" + privateFolderName();
    if (c.expect != Expect::NextRoot && !entriesOf(s.spare).empty()) {
        report += "the second root was used\n";
    }
    switch (c.expect) {
    case Expect::InPlace:
        report += checkWritten(s.folder, path);
        break;
    case Expect::Fallback:
        if (!fresh.empty()) {
            report += checkWritten(fresh, path);
            // The fresh folder serves this writer's later pages, and the
            // writer of a later run too: no new folder each run.
            if (pathOf(writer.write(longPage)) != path) {
                report += "the next page did not go to the same fresh folder\n";
            }
            const std::optional<std::string> nextRun =
                pathOf(quillora::posix::PageWriter({s.root}).write(longPage));
            if (nextRun != path) {
                report += "a later run wrote to " + nextRun.value_or("(nothing)") +
                          ", not into the folder of the earlier run\n";
            }
            const std::string afterNextRun = snapshot(s.root, fresh);
            if (afterNextRun != before) {
                report += "a later run changed the root:\n--- before\n" + before + "--- after\n" +
                          afterNextRun;
            }
        }
        break;
    case Expect::FallbackThisRun:
        if (!fresh.empty()) {
            report += checkWritten(fresh, path);
            if (pathOf(writer.write(longPage)) != path) {
                report += "the next page did not go to the same fresh folder\n";
            }
        }
        break;
    case Expect::NextRoot:
        report += checkWritten(spareFolder, path);
        break;
    case Expect::Refused:
        if (path) {
            report += "written to " + *path + " where it must refuse\n";
        } else if (written.failure() != c.why) {
            report += "refused for reason " + std::to_string(static_cast<int>(written.failure())) +
                      ", not " + std::to_string(static_cast<int>(c.why)) + "\n";
        }
        break;
    }
    return report;
}

// Another unprivileged user for the squatter: an unused user id. The kernel
// needs no account for it, so nothing has to be added to the system or
// removed again, and test processes running side by side do not contend
// for the user database.
uid_t unusedUid(uid_t besides) {
    for (uid_t uid = 61000; uid < 62000; ++uid) {
        if (uid != besides && ::getpwuid(uid) == nullptr) {
            return uid;
        }
    }
    return 0;
}

class HostileFolderTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFolderTest, LeavesEverythingOfOthersAloneAndStillWritesWhereItCan) {
    const HostileCase& c = GetParam();
    const bool root = ::geteuid() == 0;
    if (!root && (c.squatter || c.writerIsRoot)) {
        GTEST_SKIP() << "this case needs a second user, and only root can become one";
    }
    uid_t writerUid = ::geteuid();
    gid_t writerGid = ::getegid();
    if (root && !c.writerIsRoot) {
        const passwd* nobody = ::getpwnam("nobody");
        writerUid = nobody ? nobody->pw_uid : 65534;
        writerGid = nobody ? nobody->pw_gid : 65534;
    }
    // Under /tmp, which every user may reach. As root the root is shared
    // like /tmp itself; otherwise it is the writer's own.
    TempFolder base("/tmp");
    ASSERT_FALSE(base.path().empty());
    Scene s;
    s.root = base.path() + "/" + c.rootName;
    s.spare = base.path() + "/spare";
    s.writerUid = writerUid;
    s.writerGid = writerGid;
    s.folder = s.root + "/quillora-" + std::to_string(writerUid);
    s.target = s.folder + "/homepage.html";
    s.victim = base.path() + "/victim.html";
    s.other = base.path() + "/elsewhere";
    ASSERT_EQ(::chmod(base.path().c_str(), root ? 01777 : 0700), 0) << std::strerror(errno);
    ASSERT_EQ(::mkdir(s.root.c_str(), 0700), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(s.root.c_str(), root ? 01777 : 0700), 0) << std::strerror(errno);
    ASSERT_EQ(::mkdir(s.spare.c_str(), 0700), 0) << std::strerror(errno);
    ASSERT_EQ(::chown(s.spare.c_str(), writerUid, writerGid), 0) << std::strerror(errno);
    if (c.rootOwner) {
        ASSERT_TRUE(c.rootOwner(s)) << std::strerror(errno);
    }
    if (c.squatter) {
        const uid_t squatter = unusedUid(writerUid);
        ASSERT_NE(squatter, 0u) << "no unused user id for the squatter";
        ASSERT_EQ(runAs(squatter, squatter, false,
                        [&] {
                            ::umask(0);
                            return c.squatter(s)
                                       ? std::string()
                                       : std::string("cannot squat: ") + std::strerror(errno);
                        }),
                  "");
    }

    EXPECT_EQ(runAs(writerUid, writerGid, c.writerIsRoot, [&] { return writeAndCheck(c, s); }), "");
}

INSTANTIATE_TEST_SUITE_P(States, HostileFolderTest, testing::ValuesIn(hostileCases),
                         [](const testing::TestParamInfo<HostileCase>& row) {
                             return std::string(row.param.label);
                         });

} // namespace
