// Drives the program's HTTP post from the outside, for the end-to-end scripts:
//   httppost now ADDRESS BODY TIMEOUT_MS   posts and waits; prints "answered" or
//                                          "no answer" (exit 0 / 1)
//   httppost detached ADDRESS BODY SECONDS posts on the detached thread; prints
//                                          "returned <check>" as soon as the call is back,
//                                          then stays alive SECONDS so the thread can work
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "base/text.h"
#include "base/win_util.h"
#include "diag/http_win.h"

int wmain(int argc, wchar_t** argv) {
    using namespace bw;
    if (argc < 5) {
        std::fprintf(stderr, "usage: httppost now|detached ADDRESS BODY N\n");
        return 2;
    }
    const std::u16string address = FromW(argv[2]);
    const std::string body = Utf16ToUtf8(FromW(argv[3]));
    const int n = _wtoi(argv[4]);
    if (std::wcscmp(argv[1], L"now") == 0) {
        const bool answered = PostJsonNow(address, body, n);
        std::printf("%s\n", answered ? "answered" : "no answer");
        return answered ? 0 : 1;
    }
    if (std::wcscmp(argv[1], L"detached") == 0) {
        EndpointCheck check = EndpointCheck::Ok;
        const bool started = PostJsonDetached(address, body, &check);
        std::printf("returned %s %s\n", started ? "started" : "dropped",
                    Utf16ToUtf8(EndpointCheckName(check)).c_str());
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(n) * 1000);
        return 0;
    }
    return 2;
}
