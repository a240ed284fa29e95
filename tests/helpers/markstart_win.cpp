// The "new release" of the update scripts: when started it writes its command line and
// process id to started.txt beside itself and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
    wchar_t path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring folder(path, n);
    folder = folder.substr(0, folder.find_last_of(L"\\/"));
    FILE* f = _wfopen((folder + L"\\started.txt").c_str(), L"a");
    if (!f) return 1;
    std::fprintf(f, "started %lu\n", GetCurrentProcessId());
    std::fclose(f);
    return 0;
}
