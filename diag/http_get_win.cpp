/*
 * Fetches one address with a blocking WinHTTP GET and hands the body to memory or to a file. Both
 * public functions reset the result, prepare a Sink and call Get, which checks the address, opens
 * session, connection and request in that order, then reads the body in chunks. Each failure goes
 * through Fail, which records the step and the error, and the public function then discards the
 * partial body. One Deadline, started on entry to Get, shortens the waits for the answer's head
 * and for the body.
 */
#include "diag/http_get_win.h"

#include <winhttp.h>

#include <vector>

#include "base/win_util.h"
#include "diag/http_win.h"
#include "save/dev_settings.h"
#include "save/save_file_win.h"

namespace bw {
namespace {

constexpr DWORD kChunk = 65536;

// Owns one WinHTTP handle and closes it on destruction. Get declares session, connection and
// request in that order, so on every return path they close in reverse, the request first. Copying
// is deleted because two owners would close the same handle twice.
class Internet {
public:
    explicit Internet(HINTERNET h = nullptr) : h_(h) {}
    ~Internet() {
        if (h_) WinHttpCloseHandle(h_);
    }
    Internet(const Internet&) = delete;
    Internet& operator=(const Internet&) = delete;
    HINTERNET Get() const { return h_; }
    void Reset(HINTERNET h) {
        if (h_) WinHttpCloseHandle(h_);
        h_ = h;
    }

private:
    HINTERNET h_;
};

// Where the body goes: appended to memory or written to the open file.
struct Sink {
    std::string* memory = nullptr;
    HANDLE file = INVALID_HANDLE_VALUE;
};

// Returns false so that a caller can record the failure and leave in one statement. The default
// argument is evaluated at the call, before the caller's handles are closed, so their clean-up
// cannot replace the error code. Callers pass 0 where no system call failed.
bool Fail(HttpGetResult& r, HttpGetStep step, DWORD error = GetLastError()) {
    r.step = step;
    r.error = error;
    return false;
}

// The whole request's end: each wait is cut to what is left of it.
struct Deadline {
    // In GetTickCount64 milliseconds, which do not wrap round in practice.
    ULONGLONG end = 0;
    bool Passed() const { return GetTickCount64() >= end; }
    // Gives the smaller of the step's limit and the time left: with 5000 ms left a step of 20000
    // becomes 5000, with 45000 left it stays 20000. Past the end it gives 1, not 0, because
    // WinHTTP takes a zero timeout as no limit.
    int Within(int stepMs) const {
        const ULONGLONG now = GetTickCount64();
        const ULONGLONG left = now >= end ? 1 : end - now;
        return left < ULONGLONG(stepMs) ? int(left) : stepMs;
    }
};

// Expects r freshly reset, since r.bytes counts up from its present value, and a sink with either
// memory or an open file set. It leaves whatever was already stored in the sink on failure;
// clearing that is the caller's part.
bool Get(std::u16string_view address, size_t limit, Sink sink, const HttpTimeouts& t,
         HttpGetResult& r) {
    // Without a total limit, the receive limit serves for the whole request.
    const Deadline deadline{GetTickCount64() + ULONGLONG(t.totalMs > 0 ? t.totalMs : t.receiveMs)};
    HttpEndpoint endpoint;
    r.check = ParseEndpoint(address, endpoint);
    if (r.check != EndpointCheck::Ok) return Fail(r, HttpGetStep::Refused, ERROR_INVALID_PARAMETER);

    Internet session(WinHttpOpen(kHttpUserAgent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                 WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    // Systems before Windows 8.1 know only the default (registry) proxy setting.
    if (!session.Get() && GetLastError() == ERROR_INVALID_PARAMETER)
        session.Reset(WinHttpOpen(kHttpUserAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session.Get()) return Fail(r, HttpGetStep::Connect);
    if (!WinHttpSetTimeouts(session.Get(), t.resolveMs, t.connectMs, t.sendMs, t.receiveMs))
        return Fail(r, HttpGetStep::Connect);
    Internet connection(WinHttpConnect(session.Get(), WStr(endpoint.host), endpoint.port, 0));
    if (!connection.Get()) return Fail(r, HttpGetStep::Connect);
    const DWORD flags = WINHTTP_FLAG_REFRESH | (endpoint.secure ? WINHTTP_FLAG_SECURE : 0);
    Internet request(WinHttpOpenRequest(connection.Get(), L"GET", WStr(endpoint.path), nullptr,
                                        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    if (!request.Get()) return Fail(r, HttpGetStep::Connect);
    // A redirect would take the request to an address the rule never saw (http to another
    // host, a loopback alias): none is followed, so the 3xx answer fails the status check.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    if (!WinHttpSetOption(request.Get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof(never)))
        return Fail(r, HttpGetStep::Connect);
    (void)WinHttpSetTimeouts(request.Get(), t.resolveMs, t.connectMs, t.sendMs, t.receiveMs);
    // Waiting for the answer's head has a timeout of its own (90 s by default, and none at
    // all in some WinHTTP versions): a server that takes the request and stays silent must
    // end the GET within the receive time too.
    DWORD responseMs = DWORD(deadline.Within(t.receiveMs));
    (void)WinHttpSetOption(request.Get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseMs,
                           sizeof(responseMs));
    // A header length of -1 lets WinHTTP measure the zero-terminated text itself. The answer's
    // head must be received before the status or the length can be queried.
    if (!WinHttpSendRequest(request.Get(), L"Cache-Control: no-cache\r\n", DWORD(-1),
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.Get(), nullptr))
        return Fail(r, HttpGetStep::Connect);

    DWORD status = 0, size = sizeof(status);
    if (!WinHttpQueryHeaders(request.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return Fail(r, HttpGetStep::Connect);
    r.status = status;
    if (status != 200) return Fail(r, HttpGetStep::Status, 0);

    // An announced length lets a too-large body be refused before any of it is read, and a
    // body that stops short of it be told from a complete one.
    wchar_t lengthText[32] = {};
    DWORD lengthSize = sizeof(lengthText);
    bool announced = false;
    u64 announcedLength = 0;
    // A missing length is no failure: announced stays false, and the body then ends where WinHTTP
    // reports no more data.
    if (WinHttpQueryHeaders(request.Get(), WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                            lengthText, &lengthSize, WINHTTP_NO_HEADER_INDEX)) {
        announced = lengthText[0] != 0;
        for (const wchar_t* p = lengthText; *p; ++p) {
            // The bound is tested before each multiplication, so the value stays below about ten
            // times 2^40 and cannot overflow 64 bits. Text that is not a plain number, or is
            // beyond the bound, counts as not announced; the read loop still keeps the limit.
            if (*p < L'0' || *p > L'9' || announcedLength > (u64(1) << 40)) {
                announced = false;
                break;
            }
            announcedLength = announcedLength * 10 + u64(*p - L'0');
        }
        if (announced && announcedLength > limit) return Fail(r, HttpGetStep::TooLarge, 0);
    }

    std::vector<char> buffer(kChunk);
    for (;;) {
        // Tested on each round because the receive timeout starts afresh with every wait.
        if (deadline.Passed()) return Fail(r, HttpGetStep::Deadline, ERROR_TIMEOUT);
        DWORD receiveMs = DWORD(deadline.Within(t.receiveMs));
        (void)WinHttpSetOption(request.Get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &receiveMs,
                               sizeof(receiveMs));
        DWORD available = 0;
        // A wait cut short by the deadline fails like any other read, so the clock decides which
        // of the two steps is reported.
        if (!WinHttpQueryDataAvailable(request.Get(), &available))
            return deadline.Passed() ? Fail(r, HttpGetStep::Deadline, ERROR_TIMEOUT)
                                     : Fail(r, HttpGetStep::Read);
        if (available == 0) break;
        // Tested before the bytes are read, so the sink never gets more than limit: with a limit
        // of 100, 90 bytes stored and 20 waiting, the GET fails with 90 stored.
        if (r.bytes + available > limit) return Fail(r, HttpGetStep::TooLarge, 0);
        // Takes what is waiting in pieces that fit the buffer: 150000 bytes need at least three
        // reads, of 65536, 65536 and 18928. A read may return less than asked, so the count goes
        // down by what really came.
        while (available > 0) {
            const DWORD want = available < kChunk ? available : kChunk;
            DWORD got = 0;
            if (!WinHttpReadData(request.Get(), buffer.data(), want, &got))
                return deadline.Passed() ? Fail(r, HttpGetStep::Deadline, ERROR_TIMEOUT)
                                         : Fail(r, HttpGetStep::Read);
            if (got == 0) break;
            if (sink.memory) {
                sink.memory->append(buffer.data(), got);
            } else {
                DWORD written = 0;
                if (!WriteFile(sink.file, buffer.data(), got, &written, nullptr))
                    return Fail(r, HttpGetStep::Write);
                // WriteFile succeeded here, so there is no last error to report and a code is
                // supplied.
                if (written != got) return Fail(r, HttpGetStep::Write, ERROR_WRITE_FAULT);
            }
            r.bytes += got;
            available -= got;
        }
    }
    // With 1000 bytes announced and 800 received the GET fails, although no read reported an
    // error.
    if (announced && r.bytes != announcedLength) return Fail(r, HttpGetStep::Read, ERROR_HANDLE_EOF);
    r.step = HttpGetStep::Ok;
    return true;
}

}  // namespace

bool HttpGetToMemory(std::u16string_view address, size_t limit, std::string& body,
                     HttpGetResult* result, const HttpTimeouts& timeouts) {
    HttpGetResult local;
    HttpGetResult& r = result ? *result : local;
    r = {};
    body.clear();
    Sink sink;
    sink.memory = &body;
    const bool ok = Get(address, limit, sink, timeouts, r);
    if (!ok) {
        // Clearing alone would keep the capacity, so the memory of a partial body is given back as
        // well.
        body.clear();
        body.shrink_to_fit();
    }
    return ok;
}

bool HttpGetToFile(std::u16string_view address, size_t limit, const std::u16string& path,
                   HttpGetResult* result, const HttpTimeouts& timeouts) {
    HttpGetResult local;
    HttpGetResult& r = result ? *result : local;
    r = {};
    // The address is checked before the file is touched, so a refused one leaves no file.
    HttpEndpoint endpoint;
    r.check = ParseEndpoint(address, endpoint);
    if (r.check != EndpointCheck::Ok) return Fail(r, HttpGetStep::Refused, ERROR_INVALID_PARAMETER);
    // CREATE_ALWAYS empties an existing file at once, so a GET that fails later loses the old
    // content too. A caller that needs the old file must download to another path.
    UniqueHandle file(CreateFileW(WStr(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return Fail(r, HttpGetStep::CreateFile);
    Sink sink;
    sink.file = file.Get();
    const bool ok = Get(address, limit, sink, timeouts, r);
    // Closed before the delete: the file was opened without sharing, so DeleteFileW would fail
    // while this handle is open.
    file.Reset();
    if (!ok) DeleteFileW(WStr(path));
    return ok;
}

HttpTimeouts GetTimeoutsFromSaveFile() {
    return ChooseHttpTimeouts(kGetTimeouts, ReadDevSetting(SaveFilePath(), kDevHttpTimeoutSeconds));
}

// The setting shortens the archive's whole deadline as well: 5 seconds gives steps of 5000 ms and
// a total of 15000 ms in place of 30 minutes.
HttpTimeouts GetArchiveTimeoutsFromSaveFile() {
    return ChooseHttpTimeouts(kArchiveGetTimeouts,
                              ReadDevSetting(SaveFilePath(), kDevHttpTimeoutSeconds));
}

std::u16string_view HttpGetStepName(HttpGetStep step) {
    switch (step) {
        case HttpGetStep::Ok: return u"ok";
        case HttpGetStep::Refused: return u"address refused";
        case HttpGetStep::CreateFile: return u"file not created";
        case HttpGetStep::Connect: return u"no answer";
        case HttpGetStep::Status: return u"status not 200";
        case HttpGetStep::TooLarge: return u"over the size limit";
        case HttpGetStep::Read: return u"read failed";
        case HttpGetStep::Write: return u"write failed";
        case HttpGetStep::Deadline:
            return u"over the time limit";
    }
    // Reached only by a value outside the enumeration.
    return u"?";
}

}  // namespace bw
