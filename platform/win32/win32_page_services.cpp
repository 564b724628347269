#include "platform/win32/win32_page_services.h"

#include "platform/win32/com_apartment.h"
#include "platform/win32/system_library.h"
#include "platform/win32/text_conversion.h"

#include "platform/win32/windows_api.h"

#include <shellapi.h>

namespace quillora::win32 {

std::wstring temporaryFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH)
        return {};
    return {buffer, n};
}

namespace {

// Creates a new file of a name nobody else can have taken first. CREATE_NEW
// fails on any existing name, a link or reparse point included, and
// FILE_FLAG_OPEN_REPARSE_POINT keeps the open from following one; the
// handle is then checked to be a plain file with a single name.
HANDLE createFresh(const std::wstring& folder, std::wstring& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        name = folder + L"quillora-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(static_cast<unsigned long long>(counter.QuadPart) + attempt) +
               L".tmp";
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            BY_HANDLE_FILE_INFORMATION info{};
            if (GetFileInformationByHandle(h, &info) &&
                !(info.dwFileAttributes &
                  (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
                info.nNumberOfLinks == 1)
                return h;
            CloseHandle(h);
            return INVALID_HANDLE_VALUE;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

Win32PageServices::Win32PageServices() = default;

Win32PageServices::~Win32PageServices() = default;

bool Win32PageServices::loadShell() {
    if (shellExecute_)
        return true;
    // The shell and COM are loaded on the first open, not at start-up:
    // together they are most of the libraries a run would otherwise load
    // before the first window shows, and many runs never open a page. The
    // shell's open verb may hand the file to COM servers.
    joinComApartment();
    if (!shell_)
        shell_ = std::make_unique<SystemLibrary>(L"shell32.dll");
    shellExecute_ = shell_->find<ShellExecuteFunction>("ShellExecuteW");
    return shellExecute_ != nullptr;
}

ui::PageWrite Win32PageServices::writePage(const ui::ExamplePage& page) {
    const std::wstring folder = temporaryFolder();
    if (folder.empty())
        return ui::PageWrite::failed(ui::PageWriteFailure::NoTemporaryFolder);
    const std::wstring target = folder + cp1252ToWide(page.fileName);
    std::wstring temporary;
    HANDLE h = createFresh(folder, temporary);
    if (h == INVALID_HANDLE_VALUE)
        return ui::PageWrite::failed(ui::PageWriteFailure::Refused);
    const bool written = writeAll(h, page.document);
    const bool closed = CloseHandle(h) != 0;
    // Replacing a name swaps what the name points at; a link planted at the
    // final name is replaced itself, never followed.
    if (!written || !closed ||
        !MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return ui::PageWrite::failed(ui::PageWriteFailure::Refused);
    }
    return ui::PageWrite::written(wideToUtf8(target));
}

void Win32PageServices::openPage(const std::string& path, std::shared_ptr<app::PendingActivation>,
                                 std::function<void(bool opened)> done) {
    if (!loadShell()) {
        done(false);
        return;
    }
    const std::wstring file = utf8ToWide(path);
    const auto result = reinterpret_cast<INT_PTR>(
        shellExecute_(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values above 32 mean the application was started.
    done(result > 32);
}

} // namespace quillora::win32
