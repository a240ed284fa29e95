// Endpoint addresses for the program's HTTP requests (telemetry, manifest, downloads): one
// parser and one rule for which addresses the program may talk to, shared by every
// request so no caller can get it wrong.
//
// The rule: https to any host; plain http only to "localhost" or "127.0.0.1" (a developer's
// loopback server). Anything else is refused before a connection is tried.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/platform.h"

namespace bw {

// Longest address the program accepts; a longer one is refused, never cut short (a cut
// address could name a different path or host). The longest any request uses: a manifest
// address of 511 characters with its cache breaker ("?t=" and up to 20 digits); a download
// address has at most 512.
constexpr size_t kMaxEndpointLength = 534;

enum class EndpointCheck : u8 {
    Ok,
    Empty,         // no address at all: nothing to send to
    TooLong,       // more than kMaxEndpointLength characters
    BadCharacter,  // blanks, control characters, quotes, backslashes, non-ASCII, ...
    BadScheme,     // not http:// or https:// (file:, javascript:, ftp:, ...)
    BadHost,       // empty, malformed, or with user information ("user@host")
    BadPort,       // not a number from 1 to 65535
    InsecureHost,  // http:// to a host other than localhost or 127.0.0.1
};

// What a request needs of an accepted address.
struct HttpEndpoint {
    bool secure = true;       // https
    std::u16string host;      // as written; lower case is not forced
    u16 port = 443;           // 443 or 80 unless the address names one
    std::u16string path;      // path and query, always starting with "/"; no fragment
};

// Splits and checks an address. On Ok, out holds the parts; otherwise out is left empty.
EndpointCheck ParseEndpoint(std::u16string_view address, HttpEndpoint& out);

// A short English word for a refusal, for the log ("ok", "empty", "too long", ...).
std::u16string_view EndpointCheckName(EndpointCheck check);

// How long each step of one request may take, in milliseconds; waiting for the answer's
// head counts as receiving (WinHTTP's own limit for it is 90 s, or none at all). Each
// byte that arrives starts the receive time again, so a GET also has a deadline for the
// whole request (totalMs): a server that sends a byte now and then cannot hold it open.
struct HttpTimeouts {
    int resolveMs = 0;
    int connectMs = 0;
    int sendMs = 0;
    int receiveMs = 0;
    int totalMs = 0;
    bool operator==(const HttpTimeouts&) const = default;
};
// Every step within ms, the whole request within three times that.
constexpr HttpTimeouts EveryStepWithin(int ms) {
    return {ms, ms, ms, ms, 3 * ms};
}

// The built-in limits: the GETs of the manifest (the whole answer within 60 s) and of the
// archives (64 MiB within 30 minutes), and the telemetry POST.
constexpr HttpTimeouts kGetTimeouts{10000, 10000, 10000, 20000, 60000};
constexpr HttpTimeouts kArchiveGetTimeouts{10000, 10000, 10000, 20000, 1800000};
constexpr int kHttpTimeoutMs = 8000;
constexpr HttpTimeouts kPostTimeouts = EveryStepWithin(kHttpTimeoutMs);
// The longest of the built-in step limits, in seconds.
constexpr int kMaxHttpTimeoutSeconds = 20;

// The save file's [dev] httpTimeoutSeconds (save/dev_settings.h): 1 to 20 whole seconds
// put every step of the request at that and the whole request at three times that (never
// above the built-in deadline); anything else leaves the built-in limits.
HttpTimeouts ChooseHttpTimeouts(const HttpTimeouts& builtIn, std::u16string_view devText);

}  // namespace bw
