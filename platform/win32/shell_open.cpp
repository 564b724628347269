#include "platform/win32/shell_open.h"

#include "platform/win32/com_apartment.h"
#include "platform/win32/system_library.h"

#include <memory>

namespace quillora::win32 {

namespace {

constexpr wchar_t answersClass[] = L"QuilloraShellAnswers";
constexpr UINT answerMessage = WM_APP + 2;

// One open on its way: what the opening thread needs, its own copy, since
// the opener may be gone before it ends.
struct Job {
    ShellOpener::Open open;
    std::wstring file;
    HWND answers;
    UINT_PTR id;
};

DWORD WINAPI runJob(void* parameter) {
    const std::unique_ptr<Job> job(static_cast<Job*>(parameter));
    const bool opened = job->open(job->file);
    // Fails harmlessly once the window is gone.
    PostMessageW(job->answers, answerMessage, job->id, opened ? 1 : 0);
    return 0;
}

} // namespace

bool shellOpen(const std::wstring& file) {
    // The shell's verb may hand the file to COM servers.
    const ThreadApartment apartment;
    // Kept until the process ends: the shell may leave threads of its own
    // running in it after the call.
    static const SystemLibrary* const shell = new SystemLibrary(L"shell32.dll");
    using ShellExecute = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    const auto execute = shell->find<ShellExecute>("ShellExecuteW");
    if (!execute)
        return false;
    const auto result = reinterpret_cast<INT_PTR>(
        execute(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values above 32 mean the application was started.
    return result > 32;
}

ShellOpener::~ShellOpener() {
    if (answers_)
        DestroyWindow(answers_);
}

bool ShellOpener::makeWindow() {
    if (answers_)
        return true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = answersClass;
    RegisterClassExW(&wc); // fails harmlessly when a second opener registers it again
    answers_ = CreateWindowExW(0, answersClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               instance, nullptr);
    if (answers_)
        SetWindowLongPtrW(answers_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return answers_ != nullptr;
}

void ShellOpener::open(std::wstring file, std::function<void(bool opened)> done) {
    if (!makeWindow()) {
        // No way to answer later: the open happens here, the answer too.
        done(open_(file));
        return;
    }
    const UINT_PTR id = next_++;
    waiting_.emplace(id, std::move(done));
    auto* job = new Job{open_, std::move(file), answers_, id};
    const HANDLE thread = CreateThread(nullptr, 0, runJob, job, 0, nullptr);
    if (thread) {
        CloseHandle(thread);
        return;
    }
    // No thread: opened here after all, and answered from the loop as ever.
    const bool opened = open_(job->file);
    delete job;
    PostMessageW(answers_, answerMessage, id, opened ? 1 : 0);
}

void ShellOpener::answered(UINT_PTR id, bool opened) {
    const auto it = waiting_.find(id);
    if (it == waiting_.end())
        return;
    std::function<void(bool)> done = std::move(it->second);
    waiting_.erase(it);
    done(opened);
}

LRESULT CALLBACK ShellOpener::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* opener = reinterpret_cast<ShellOpener*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == answerMessage && opener) {
        opener->answered(static_cast<UINT_PTR>(wParam), lParam != 0);
        return 0;
    }
    if (message == WM_NCDESTROY && opener) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        opener->answers_ = nullptr;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace quillora::win32
