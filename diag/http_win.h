// HTTP over WinHTTP for the program's requests. Every request goes to an address accepted
// by ParseEndpoint (diag/http.h): https anywhere, http only to the local host.
//
//   OpenHttpRequest  one request's handles, with the program's user agent, the system's
//                    automatic proxy and the timeouts set; a GET or a POST builds on it.
//   PostJsonNow      a POST on the calling thread; waits at most the timeouts.
//   PostJsonDetached checks the address, copies it and the body, and posts on a thread of
//                    its own that nobody waits for. The UI thread uses this one only.
//
// Nothing is retried, queued or stored, and the answer is not read.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <string>
#include <string_view>

#include "diag/http.h"

namespace bw {

constexpr wchar_t kHttpUserAgent[] = L"Brinewick/0.3.0";
constexpr wchar_t kJsonContentType[] = L"Content-Type: application/json; charset=utf-8\r\n";

// The three handles of one request, closed newest first.
class HttpRequest {
public:
    HttpRequest() = default;
    ~HttpRequest() { Close(); }
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    HINTERNET Handle() const { return request_; }
    void Close();

private:
    friend bool OpenHttpRequest(const HttpEndpoint&, const wchar_t*, const HttpTimeouts&,
                                HttpRequest&);
    HINTERNET session_ = nullptr;
    HINTERNET connection_ = nullptr;
    HINTERNET request_ = nullptr;
};

// Opens the session, the connection and a request with the verb ("GET", "POST") for the
// endpoint's path, the secure flag for https, and the timeouts (the answer's head within
// the receive time). On failure it returns false with GetLastError set by the failing
// call and out closed.
[[nodiscard]] bool OpenHttpRequest(const HttpEndpoint& endpoint, const wchar_t* verb,
                                   const HttpTimeouts& timeouts, HttpRequest& out);

// Posts a UTF-8 JSON body and waits for the answer's head. True when an answer (any
// status) arrived; false on a refused address, no connection or a timeout (every step
// within timeoutMs).
bool PostJsonNow(std::u16string_view address, std::string_view utf8Body,
                 int timeoutMs = kHttpTimeoutMs);

// The address is checked here, at once; the post runs on a detached thread with the
// timeouts given. True when the thread has started with its own copies; a refused address
// (its reason in *check) or a thread that cannot start drops the body.
bool PostJsonDetached(std::u16string_view address, std::string utf8Body,
                      EndpointCheck* check = nullptr, const HttpTimeouts& timeouts = kPostTimeouts);

}  // namespace bw
