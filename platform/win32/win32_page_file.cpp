#include "platform/win32/win32_page_file.h"

#include "platform/win32/text_conversion.h"
#include "platform/win32/windows_api.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace quillora::win32 {

using ui::PageWriteFailure;

namespace {

std::wstring variable(const wchar_t* name) {
    std::wstring value(32767, L'\0');
    const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(n < value.size() ? n : 0);
    return value;
}

void addRoot(std::vector<std::wstring>& roots, std::wstring folder) {
    if (folder.empty())
        return;
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    for (const std::wstring& r : roots)
        if (CompareStringOrdinal(r.c_str(), -1, folder.c_str(), -1, TRUE) == CSTR_EQUAL)
            return;
    roots.push_back(std::move(folder));
}

PageWriteFailure reasonOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return PageWriteFailure::NoTemporaryFolder;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return PageWriteFailure::NotAllowed;
    case ERROR_FILENAME_EXCED_RANGE:
        return PageWriteFailure::PathTooLong;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return PageWriteFailure::DiskFull;
    default:
        return PageWriteFailure::Refused;
    }
}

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
            SetLastError(ERROR_ACCESS_DENIED);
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

// A reader that still has the file open, as a browser showing the page of
// an earlier double-click may, keeps its name from being replaced unless it
// shares deletion, which the C library's readers do not; they share writing,
// so the page is written over the file in place. Only a plain file with a
// single name is written so: FILE_FLAG_OPEN_REPARSE_POINT keeps the open
// from following a link, and a hard link's other name keeps its contents.
// The file takes the page's length before any of its bytes change, so a
// full disk fails then and leaves the earlier page whole. Returns the error,
// or ERROR_SUCCESS.
DWORD overwrite(const std::wstring& target, std::string_view bytes) {
    HANDLE h = CreateFileW(
        target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(bytes.size());
    DWORD error = ERROR_SUCCESS;
    if (!GetFileInformationByHandle(h, &info))
        error = GetLastError();
    else if ((info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
             info.nNumberOfLinks != 1)
        error = ERROR_ACCESS_DENIED;
    else if (!SetFilePointerEx(h, size, nullptr, FILE_BEGIN) || !SetEndOfFile(h) ||
             !SetFilePointerEx(h, LARGE_INTEGER{}, nullptr, FILE_BEGIN) || !writeAll(h, bytes))
        error = GetLastError();
    if (!CloseHandle(h) && error == ERROR_SUCCESS)
        error = GetLastError();
    return error;
}

bool inUse(DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION; }

// The page in one root: the target's path, or why not (in `why`).
bool writeInto(const std::wstring& folder, const ui::ExamplePage& page, std::wstring& target,
               PageWriteFailure& why) {
    target = folder + utf8ToWide(page.fileName.bytes());
    // A browser is handed the path as it stands, which must fit MAX_PATH.
    if (target.size() >= MAX_PATH) {
        why = PageWriteFailure::PathTooLong;
        return false;
    }
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = PageWriteFailure::NoTemporaryFolder;
        return false;
    }
    std::wstring temporary;
    HANDLE h = createFresh(folder, temporary);
    if (h == INVALID_HANDLE_VALUE) {
        why = reasonOf(GetLastError());
        return false;
    }
    bool done = writeAll(h, page.document);
    DWORD error = done ? ERROR_SUCCESS : GetLastError();
    done = CloseHandle(h) != 0 && done;
    // Replacing a name swaps what the name points at; a link planted at the
    // final name is replaced itself, never followed.
    bool moved = false;
    if (done) {
        moved = MoveFileExW(temporary.c_str(), target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (!moved)
            error = GetLastError();
    }
    if (!moved)
        DeleteFileW(temporary.c_str());
    // Written over in place once the temporary copy's room is free again.
    if (done && !moved) {
        if (inUse(error))
            error = overwrite(target, page.document);
        done = error == ERROR_SUCCESS;
    }
    if (done)
        return true;
    const DWORD there = GetFileAttributesW(target.c_str());
    why = there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY)
              ? PageWriteFailure::FolderInTheWay
              : reasonOf(error);
    return false;
}

} // namespace

std::vector<std::wstring> temporaryRoots() {
    std::vector<std::wstring> roots;
    addRoot(roots, variable(L"TEMP"));
    if (std::wstring local = variable(L"LOCALAPPDATA"); !local.empty()) {
        if (local.back() != L'\\')
            local += L'\\';
        addRoot(roots, local + L"Temp");
    }
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n > 0 && n <= MAX_PATH)
        addRoot(roots, std::wstring(buffer, n));
    return roots;
}

ui::PageWrite writeExamplePage(const ui::ExamplePage& page,
                               const std::vector<std::wstring>& roots) {
    std::optional<PageWriteFailure> why;
    for (const std::wstring& folder : roots) {
        std::wstring target;
        PageWriteFailure failure = PageWriteFailure::Refused;
        if (writeInto(folder, page, target, failure))
            return ui::PageWrite::written(ui::PathText(wideToUtf8(target)));
        if (!why || *why == PageWriteFailure::NoTemporaryFolder)
            why = failure;
    }
    return ui::PageWrite::failed(why.value_or(PageWriteFailure::NoTemporaryFolder));
}

} // namespace quillora::win32
