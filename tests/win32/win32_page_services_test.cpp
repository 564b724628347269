// Writing example pages into the temporary folder and handing them to the
// shell, on the real file system of the Wine prefix.
#include "app/program.h"
#include "forms/forms.h"
#include "platform/win32/accessible.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_page_file.h"
#include "platform/win32/win32_page_services.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/windows_api.h"

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace quillora;

constexpr ui::ExamplePage page{"homepage.html", "<HTML>\r\n<BODY>\r\nHello\r\n</BODY>\r\n</HTML>"};

std::string readAll(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary);
    out << bytes;
}

std::vector<std::wstring> namesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring n = found.cFileName;
        if (n != L"." && n != L"..")
            names.push_back(n);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

// Removes a file or a folder with all it holds, long paths included.
void removeAll(const std::wstring& path) {
    const std::wstring full = L"\\\\?\\" + path;
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(full.c_str());
        return;
    }
    const std::wstring folder = path.back() == L'\\' ? path : path + L"\\";
    for (const std::wstring& n : namesIn(L"\\\\?\\" + folder))
        removeAll(folder + n);
    RemoveDirectoryW(full.c_str());
}

// Points every temporary folder of this process at a folder of its own:
// %TEMP% and %TMP% (which GetTempPathW answers) at it, %LOCALAPPDATA% at
// a folder that is not there.
class PageServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        folder_ = std::wstring(base) + L"quillora-test-" + std::to_wstring(GetCurrentProcessId()) +
                  L"-" + std::to_wstring(counter_++) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        for (const wchar_t* name : {L"TEMP", L"TMP", L"LOCALAPPDATA"}) {
            wchar_t value[MAX_PATH + 1] = {};
            GetEnvironmentVariableW(name, value, MAX_PATH + 1);
            saved_.emplace_back(name, value);
        }
        setRoots(folder_, folder_ + L"none", folder_);
        ASSERT_EQ(win32::temporaryRoots().front(), folder_);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            SetEnvironmentVariableW(name.c_str(), value.c_str());
        removeAll(folder_);
    }
    static void setRoots(const std::wstring& temp, const std::wstring& localAppData,
                         const std::wstring& tmp) {
        SetEnvironmentVariableW(L"TEMP", temp.c_str());
        SetEnvironmentVariableW(L"LOCALAPPDATA", localAppData.c_str());
        SetEnvironmentVariableW(L"TMP", tmp.c_str());
    }

    static inline int counter_ = 0;
    std::wstring folder_;
    std::vector<std::pair<std::wstring, std::wstring>> saved_;
    win32::Win32PageServices services_;
};

TEST_F(PageServicesTest, WritesThePageExactlyAndReplacesAnEarlierFile) {
    const std::wstring target = folder_ + L"homepage.html";
    // Fresh, over a longer file, and over a shorter one: always the page's bytes.
    for (const std::string& before : {std::string(), std::string(4096, 'x'), std::string("ab")}) {
        SCOPED_TRACE(before.size());
        if (!before.empty())
            writeAll(target, before);
        const auto path = services_.writePage(page);
        ASSERT_TRUE(path);
        EXPECT_EQ(win32::toWide(path.path()), target);
        EXPECT_EQ(readAll(target), page.document);
        // Nothing is left behind beside the page.
        EXPECT_EQ(namesIn(folder_), std::vector<std::wstring>{L"homepage.html"});
    }
}

// A browser that still reads the page of the last double-click holds the
// file open, sharing reading and writing but not deletion, as std::ifstream
// and the C library's fopen do: its name cannot be replaced then, yet the
// next double-click writes the page all the same.
TEST_F(PageServicesTest, APageStillOpenInTheBrowserIsWrittenAgain) {
    const std::wstring target = folder_ + L"homepage.html";
    writeAll(target, std::string(4096, 'x'));
    std::ifstream reader(target.c_str(), std::ios::binary);
    ASSERT_TRUE(reader.is_open());
    const auto path = services_.writePage(page);
    ASSERT_TRUE(path) << "failure " << static_cast<int>(path.failure());
    EXPECT_EQ(win32::toWide(path.path()), target);
    reader.close();
    EXPECT_EQ(readAll(target), page.document);
    EXPECT_EQ(namesIn(folder_), std::vector<std::wstring>{L"homepage.html"});
}

// The roots a user's settings may give, each as a folder of the test's own.
enum class Root { Fine, Missing, ReadOnly, TooLong, FolderInTheWay };

// A folder the system refuses to write into, whoever asks: the permission
// bits of a folder made here would not hold for root, as the tests may run.
// The terminals' file system refuses new files with "permission denied",
// and is there in a chroot or a container too, where /sys may not be.
const std::wstring readOnlyFolder = L"Z:\\dev\\pts\\";

struct HostileRoots {
    const char* what;
    Root temp, localAppDataTemp, getTempPath;
    int writtenTo;      // 0, 1, 2: the root the page goes to; -1: none
    const char* notice; // the core's notice, where none takes it
};

void PrintTo(const HostileRoots& row, std::ostream* out) { *out << row.what; }

class HostileRootsTest : public PageServicesTest,
                         public ::testing::WithParamInterface<HostileRoots> {
  protected:
    // Makes the root as the row says; its path, with its final backslash.
    std::wstring make(Root kind, const std::wstring& name) {
        std::wstring root = folder_ + name + L"\\";
        switch (kind) {
        case Root::Fine:
            CreateDirectoryW(root.c_str(), nullptr);
            break;
        case Root::Missing:
            break;
        case Root::ReadOnly:
            return readOnlyFolder;
        case Root::TooLong:
            // Two long names: the page's path is longer than MAX_PATH.
            for (const wchar_t c : {L'x', L'y'}) {
                root += std::wstring(120, c) + L"\\";
                CreateDirectoryW((L"\\\\?\\" + root).c_str(), nullptr);
            }
            break;
        case Root::FolderInTheWay:
            CreateDirectoryW(root.c_str(), nullptr);
            CreateDirectoryW((root + L"homepage1.html").c_str(), nullptr);
            break;
        }
        return root;
    }
};

const ui::ExamplePage& startingPage() {
    for (const app::WindowEntry& e : forms::programWindows())
        if (e.description->name == "starting")
            for (const ui::ControlDescription& c : e.description->controls)
                if (c.example)
                    return *c.example;
    throw std::logic_error("no example page in starting");
}

TEST_P(HostileRootsTest, ThePageGoesToTheFirstRootThatWorksElseTheNoticeSaysWhy) {
    const HostileRoots& row = GetParam();
    const ui::ExamplePage& example = startingPage();
    ASSERT_EQ(example.fileName.bytes(), "homepage1.html");
    ASSERT_NE(GetFileAttributesW(readOnlyFolder.c_str()), INVALID_FILE_ATTRIBUTES);
    const std::wstring local = folder_ + L"local";
    if (row.localAppDataTemp != Root::Missing)
        CreateDirectoryW(local.c_str(), nullptr);
    const std::wstring roots[] = {make(row.temp, L"temp"),
                                  make(row.localAppDataTemp, L"local\\Temp"),
                                  make(row.getTempPath, L"tmp")};
    setRoots(roots[0], local, roots[2]);
    const ui::PageWrite written = services_.writePage(example);
    if (row.writtenTo >= 0) {
        ASSERT_TRUE(written) << app::pageNotSavedNotice(example, written.failure()).bytes();
        const std::wstring target = roots[row.writtenTo] + L"homepage1.html";
        EXPECT_EQ(win32::toWide(written.path()), target);
        EXPECT_EQ(readAll(target), example.document);
        return;
    }
    ASSERT_FALSE(written) << written.path().bytes();
    EXPECT_EQ(app::pageNotSavedNotice(example, written.failure()), row.notice);
    // No temporary file is left behind in any root: only what the row made.
    for (const std::wstring& root : roots) {
        if (root == readOnlyFolder)
            continue;
        for (const std::wstring& n : namesIn(L"\\\\?\\" + root))
            EXPECT_EQ(GetFileAttributesW((L"\\\\?\\" + root + n).c_str()) &
                          FILE_ATTRIBUTE_DIRECTORY,
                      static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY))
                << win32::wideToUtf8(n);
    }
}

constexpr HostileRoots hostileRoots[] = {
    {"TempMissing", Root::Missing, Root::Fine, Root::Fine, 1, nullptr},
    {"TempReadOnlyLocalMissing", Root::ReadOnly, Root::Missing, Root::Fine, 2, nullptr},
    {"TempTooLong", Root::TooLong, Root::Fine, Root::Missing, 1, nullptr},
    {"FolderInTheWayInTemp", Root::FolderInTheWay, Root::Missing, Root::Fine, 2, nullptr},
    {"AllMissing", Root::Missing, Root::Missing, Root::Missing, -1,
     "Your page could not be saved, because there is no folder for temporary files."},
    {"AllReadOnly", Root::ReadOnly, Root::Missing, Root::ReadOnly, -1,
     "Your page could not be saved, because you may not write into the folder for temporary "
     "files."},
    {"ReadOnlyOutweighsMissing", Root::Missing, Root::Missing, Root::ReadOnly, -1,
     "Your page could not be saved, because you may not write into the folder for temporary "
     "files."},
    {"AllTooLong", Root::TooLong, Root::TooLong, Root::TooLong, -1,
     "Your page could not be saved, because the folder for temporary files has so long a name "
     "that no web browser could open the page there."},
    {"FolderInTheWayEverywhere", Root::FolderInTheWay, Root::FolderInTheWay, Root::FolderInTheWay,
     -1,
     "Your page could not be saved, because a folder of the same name stands where the page "
     "should go."},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileRootsTest, ::testing::ValuesIn(hostileRoots),
                         [](const auto& row) { return std::string(row.param.what); });

// With no root at all, the example object's notice says so, under the
// object and to a screen reader, as after a failed open.
TEST_F(PageServicesTest, AFailedWriteIsShownAndAnnouncedAtTheObject) {
    setRoots(folder_ + L"gone", folder_ + L"gone", folder_ + L"gone");
    win32::Win32WindowSystem windowSystem(GetModuleHandleW(nullptr), 96);
    app::Program program(forms::programWindows(), windowSystem, services_);
    windowSystem.attach(program);
    program.start();
    program.table().show("starting");
    const ui::LiveWindow& live = *program.table().live("starting");
    const std::size_t object = *live.find("OLE1");
    program.openExample("starting", object);
    const std::wstring expected =
        L"Your page could not be saved, because there is no folder for temporary files.";
    EXPECT_EQ(win32::toWide(live.notice(object)), expected);
    const HWND shown = windowSystem.shownNotice(live);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(IsWindowVisible(shown));
    wchar_t text[300] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = windowSystem.windowHandle(live);
    tool.uId = reinterpret_cast<UINT_PTR>(windowSystem.controlHandle(live, object));
    tool.lpszText = text;
    SendMessageW(windowSystem.noticeTip(live), TTM_GETTEXTW, 300, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(text), expected);
    // The alert a screen reader hears is the notice.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    IAccessible* form = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(windowSystem.windowHandle(live), OBJID_CLIENT,
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&form)),
              S_OK);
    VARIANT alert{};
    alert.vt = VT_I4;
    alert.lVal = win32::announcementChild;
    BSTR said = nullptr;
    EXPECT_EQ(form->get_accName(alert, &said), S_OK);
    EXPECT_EQ(said ? std::wstring(said, SysStringLen(said)) : std::wstring(), expected);
    SysFreeString(said);
    form->Release();
    CoUninitialize();
}

// A link planted at the page's name, to a file elsewhere: writing the page
// replaces the name and leaves that file alone. A hard link shares the
// file's contents, so writing through the name would change the other file;
// a symbolic link would lead the write to it. Wine makes hard links but no
// symbolic links (the call reports success and makes nothing), so there the
// symbolic case is skipped.
enum class LinkKind { Hard, Symbolic };

class PlantedLinkTest : public PageServicesTest, public ::testing::WithParamInterface<LinkKind> {};

TEST_P(PlantedLinkTest, ALinkAtTheNameIsReplacedNotFollowed) {
    const std::wstring other = folder_ + L"elsewhere.txt";
    writeAll(other, "keep");
    const std::wstring target = folder_ + L"homepage.html";
    if (GetParam() == LinkKind::Hard) {
        ASSERT_TRUE(CreateHardLinkW(target.c_str(), other.c_str(), nullptr));
        ASSERT_EQ(readAll(target), "keep");
    } else {
        CreateSymbolicLinkW(target.c_str(), other.c_str(), 0);
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            GTEST_SKIP() << "no symbolic link was made on this system";
    }
    ASSERT_TRUE(services_.writePage(page));
    EXPECT_EQ(readAll(other), "keep");
    EXPECT_EQ(readAll(target), page.document);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    // The name is a file of its own now, no longer one of the other's names.
    HANDLE h = CreateFileW(target.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION info{};
    EXPECT_TRUE(GetFileInformationByHandle(h, &info));
    CloseHandle(h);
    EXPECT_EQ(info.nNumberOfLinks, 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedLinkTest,
                         ::testing::Values(LinkKind::Hard, LinkKind::Symbolic),
                         [](const auto& row) {
                             return row.param == LinkKind::Hard ? "Hard" : "Symbolic";
                         });

// Delivers messages until `done` holds, for at most ten seconds.
template <typename Done> bool pumpUntil(Done done) {
    const ULONGLONG end = GetTickCount64() + 10000;
    while (!done() && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    return done();
}

TEST_F(PageServicesTest, OpeningAFileThatIsNotThereReportsFailureOnceFromTheLoop) {
    int calls = 0;
    bool result = true;
    services_.openPage(ui::PathText(win32::wideToUtf8(folder_ + L"nothing-here.html")), nullptr,
                       [&](bool opened) {
                           ++calls;
                           result = opened;
                       });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(pumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

// An open command that takes its time, as a slow drive or a hung DDE
// server makes the shell's: it notes its thread, says it started, and
// waits until the test lets it go.
struct SlowShell {
    static inline HANDLE started = nullptr;
    static inline HANDLE release = nullptr;
    static inline DWORD thread = 0;
    static inline bool answer = true;
    static bool open(const std::wstring&) {
        thread = GetCurrentThreadId();
        SetEvent(started);
        WaitForSingleObject(release, 10000);
        return answer;
    }
    SlowShell() {
        started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread = 0;
    }
    ~SlowShell() {
        SetEvent(release);
        CloseHandle(started);
        CloseHandle(release);
    }
};

// The window thread only asks: the shell runs on a thread of its own, the
// window thread carries on meanwhile, and the answer comes back to it.
TEST_F(PageServicesTest, TheShellRunsOffTheWindowThreadAndAnswersOnIt) {
    const SlowShell shell;
    win32::Win32PageServices services(SlowShell::open);
    DWORD answeredOn = 0;
    std::optional<bool> result;
    services.openPage(ui::PathText("C:\\page.html"), nullptr, [&](bool opened) {
        answeredOn = GetCurrentThreadId();
        result = opened;
    });
    ASSERT_EQ(WaitForSingleObject(SlowShell::started, 10000), WAIT_OBJECT_0);
    EXPECT_NE(SlowShell::thread, GetCurrentThreadId());
    // Messages are served while the shell works; no answer yet.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_FALSE(result);
    EXPECT_TRUE(services.opening());
    SetEvent(SlowShell::release);
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(answeredOn, GetCurrentThreadId());
}

// The lesson closes, and opens again, while the shell still works on its
// page: the late answer (nothing could open it) leaves the new window alone.
TEST_F(PageServicesTest, ALateAnswerLeavesAWindowOpenedSinceAlone) {
    const SlowShell shell;
    SlowShell::answer = false;
    win32::Win32PageServices services(SlowShell::open);
    win32::Win32WindowSystem windowSystem(GetModuleHandleW(nullptr), 96);
    app::Program program(forms::programWindows(), windowSystem, services);
    windowSystem.attach(program);
    program.table().show("Form2");
    program.table().show("starting");
    const std::size_t object = *program.table().live("starting")->find("OLE1");
    program.openExample("starting", object);
    ASSERT_EQ(WaitForSingleObject(SlowShell::started, 10000), WAIT_OBJECT_0);
    program.closeCommand("starting");
    program.table().show("starting");
    const ui::LiveWindow& again = *program.table().live("starting");
    SetEvent(SlowShell::release);
    // The answer is delivered, and dropped.
    ASSERT_TRUE(pumpUntil([&] { return !services.opening(); }));
    EXPECT_EQ(again.notice(object), "");
    EXPECT_EQ(windowSystem.shownNotice(again), nullptr);
    SlowShell::answer = true;
}

} // namespace
