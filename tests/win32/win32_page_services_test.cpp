// Writing example pages into the temporary folder and handing them to the
// shell, on the real file system of the Wine prefix.
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_page_services.h"
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

// Points the temporary folder of this process at a folder of its own.
class PageServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        folder_ = std::wstring(base) + L"quillora-test-" + std::to_wstring(GetCurrentProcessId()) +
                  L"-" + std::to_wstring(counter_++) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        saved_ = base;
        SetEnvironmentVariableW(L"TMP", folder_.c_str());
        ASSERT_EQ(win32::temporaryFolder(), folder_);
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"TMP", saved_.c_str());
        for (const std::wstring& n : namesIn(folder_)) {
            const std::wstring p = folder_ + n;
            if (GetFileAttributesW(p.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(p.c_str());
            else
                DeleteFileW(p.c_str());
        }
        RemoveDirectoryW(folder_.c_str());
    }

    static inline int counter_ = 0;
    std::wstring folder_;
    std::wstring saved_;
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
        EXPECT_EQ(win32::utf8ToWide(*path), target);
        EXPECT_EQ(readAll(target), page.document);
        // Nothing is left behind beside the page.
        EXPECT_EQ(namesIn(folder_), std::vector<std::wstring>{L"homepage.html"});
    }
}

TEST_F(PageServicesTest, FailsWithoutWritingWhereTheNameCannotBeReplaced) {
    // A folder holds the page's name: nothing is written and no temporary
    // file stays.
    ASSERT_TRUE(CreateDirectoryW((folder_ + L"homepage.html").c_str(), nullptr));
    EXPECT_FALSE(services_.writePage(page));
    EXPECT_EQ(namesIn(folder_), std::vector<std::wstring>{L"homepage.html"});
}

TEST_F(PageServicesTest, FailsWhenTheTemporaryFolderIsGone) {
    const std::wstring gone = folder_ + L"missing\\";
    SetEnvironmentVariableW(L"TMP", gone.c_str());
    EXPECT_FALSE(services_.writePage(page));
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

TEST_F(PageServicesTest, OpeningAFileThatIsNotThereReportsFailureOnce) {
    int calls = 0;
    bool result = true;
    services_.openPage(win32::wideToUtf8(folder_ + L"nothing-here.html"), nullptr,
                       [&](bool opened) {
                           ++calls;
                           result = opened;
                       });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

} // namespace
