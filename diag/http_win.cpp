/*
 * Opens WinHTTP requests with the program's timeouts and redirect rule, and posts JSON through
 * them. PostJsonNow sends on the calling thread, while PostJsonDetached gives its own copy of
 * everything to a new thread. Both parse the address first and end in SendJson, which opens the
 * request, sends the body and waits for the answer's head.
 */
#include "diag/http_win.h"

#include <new>
#include <utility>

#include "base/win_util.h"

namespace bw {
namespace {

// True means that an answer arrived, whatever its status code, which is not looked at. The body is
// not copied here, so it must stay valid until the call returns.
bool SendJson(const HttpEndpoint& endpoint, std::string_view body, const HttpTimeouts& timeouts) {
    HttpRequest request;
    if (!OpenHttpRequest(endpoint, L"POST", timeouts, request)) return false;
    const DWORD length = static_cast<DWORD>(body.size());
    // The body length is given twice, as the part sent with this call and as the total, so no
    // further write follows.
    if (!WinHttpSendRequest(request.Handle(), kJsonContentType, static_cast<DWORD>(-1),
                            const_cast<char*>(body.data()), length, length, 0))
        return false;
    return WinHttpReceiveResponse(request.Handle(), nullptr) != FALSE;
}

// Holds everything by value, because the caller's strings may be gone before the thread runs.
struct DetachedPost {
    HttpEndpoint endpoint;
    std::string body;
    HttpTimeouts timeouts;
};

// Owns the post it is given and deletes it after the attempt. The outcome is dropped, as nobody
// waits for it.
DWORD WINAPI PostThread(void* param) {
    DetachedPost* post = static_cast<DetachedPost*>(param);
    (void)SendJson(post->endpoint, post->body, post->timeouts);
    delete post;
    return 0;
}

}  // namespace

// Closes children before their parents and clears the handles, so a second call does nothing.
void HttpRequest::Close() {
    if (request_) WinHttpCloseHandle(request_);
    if (connection_) WinHttpCloseHandle(connection_);
    if (session_) WinHttpCloseHandle(session_);
    request_ = connection_ = session_ = nullptr;
}

// Prepares a request but sends nothing. On success out holds all three handles; on failure it
// holds none, and the last error is that of the failing step. The totalMs limit is not applied
// here.
bool OpenHttpRequest(const HttpEndpoint& endpoint, const wchar_t* verb,
                     const HttpTimeouts& timeouts, HttpRequest& out) {
    out.Close();
    // ParseEndpoint leaves the host empty when it refuses an address, so an unchecked refusal
    // stops here.
    if (endpoint.host.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    out.session_ = WinHttpOpen(kHttpUserAgent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                               WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    // Systems before Windows 8.1 know only the default (registry) proxy setting.
    if (!out.session_ && GetLastError() == ERROR_INVALID_PARAMETER)
        out.session_ = WinHttpOpen(kHttpUserAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                   WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!out.session_) return false;
    // Set on the session before connecting, so resolving and connecting obey them too.
    if (!WinHttpSetTimeouts(out.session_, timeouts.resolveMs, timeouts.connectMs, timeouts.sendMs,
                            timeouts.receiveMs)) {
        // Saved first, since closing the handles may change the last error.
        const DWORD error = GetLastError();
        out.Close();
        SetLastError(error);
        return false;
    }
    out.connection_ = WinHttpConnect(out.session_, WStr(endpoint.host), endpoint.port, 0);
    if (!out.connection_) {
        const DWORD error = GetLastError();
        out.Close();
        SetLastError(error);
        return false;
    }
    out.request_ = WinHttpOpenRequest(out.connection_, verb, WStr(endpoint.path), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      endpoint.secure ? WINHTTP_FLAG_SECURE : 0);
    if (!out.request_) {
        const DWORD error = GetLastError();
        out.Close();
        SetLastError(error);
        return false;
    }
    // No redirect is followed: a hop could lead to an address the rule never saw.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    if (!WinHttpSetOption(out.request_, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof(never))) {
        const DWORD error = GetLastError();
        out.Close();
        SetLastError(error);
        return false;
    }
    // The request handle takes its own copy of the timeouts; waiting for the answer's head
    // has a limit of its own (90 s unless set).
    (void)WinHttpSetTimeouts(out.request_, timeouts.resolveMs, timeouts.connectMs, timeouts.sendMs,
                             timeouts.receiveMs);
    DWORD headWait = static_cast<DWORD>(timeouts.receiveMs);
    (void)WinHttpSetOption(out.request_, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headWait,
                           sizeof(headWait));
    return true;
}

// Blocks the caller, with timeoutMs applying to each step separately and not to the whole post.
bool PostJsonNow(std::u16string_view address, std::string_view utf8Body, int timeoutMs) {
    HttpEndpoint endpoint;
    if (ParseEndpoint(address, endpoint) != EndpointCheck::Ok) return false;
    return SendJson(endpoint, utf8Body, EveryStepWithin(timeoutMs));
}

// True means only that the thread was started, not that the post arrived. When check is given it
// receives the verdict on the address, so Ok together with a false return means that memory or the
// thread was lacking.
bool PostJsonDetached(std::u16string_view address, std::string utf8Body, EndpointCheck* check,
                      const HttpTimeouts& timeouts) {
    HttpEndpoint endpoint;
    const EndpointCheck verdict = ParseEndpoint(address, endpoint);
    if (check) *check = verdict;
    if (verdict != EndpointCheck::Ok) return false;
    DetachedPost* post =
        new (std::nothrow) DetachedPost{std::move(endpoint), std::move(utf8Body), timeouts};
    if (!post) return false;
    // Once the thread exists it owns post and may already have deleted it, so post is touched
    // again only if creation failed.
    HANDLE thread = CreateThread(nullptr, 0, PostThread, post, 0, nullptr);
    if (!thread) {
        delete post;
        return false;
    }
    CloseHandle(thread);  // detached: nobody waits for it
    return true;
}

}  // namespace bw
