// Stands in for the web browser in the Wine prefix of the tests: the open
// command of HTML files. It notes the path it was given and keeps a copy of
// the file's bytes, in the folder named by QUILLORA_RECORD, then ends.
#include <windows.h>

#include <shellapi.h>

#include <fstream>
#include <iterator>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    wchar_t folder[MAX_PATH] = {};
    if (!argv || argc != 2 || !GetEnvironmentVariableW(L"QUILLORA_RECORD", folder, MAX_PATH))
        return 2;
    const std::wstring record = folder;
    // One request per line, numbered by the copies already kept.
    int n = 0;
    while (GetFileAttributesW((record + L"\\" + std::to_wstring(n) + L".page").c_str()) !=
           INVALID_FILE_ATTRIBUTES)
        ++n;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream((record + L"\\" + std::to_wstring(n) + L".page").c_str(), std::ios::binary)
        << bytes;
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, path.data(), size, nullptr, nullptr);
    std::ofstream((record + L"\\requests.txt").c_str(), std::ios::binary | std::ios::app)
        << path << "\n";
    return 0;
}
