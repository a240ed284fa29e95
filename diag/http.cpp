#include "diag/http.h"

#include "save/dev_settings.h"

namespace bw {
namespace {

constexpr size_t kMaxHostLength = 253;
constexpr size_t kMaxLabelLength = 63;

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i]) return false;
    return true;
}

// Printable ASCII that may stand in an address. Blanks, controls, quotes, angle brackets,
// backslashes and the like have no place in one and are how a hostile value would try to
// reach a header, a command line or a different host.
bool AllowedInAddress(char16_t c) {
    if (c <= 0x20 || c >= 0x7F) return false;
    switch (c) {
        case u'"': case u'\'': case u'<': case u'>': case u'\\': case u'^': case u'`':
        case u'{': case u'|': case u'}':
            return false;
        default:
            return true;
    }
}

bool IsAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A DNS name or a dotted IPv4 address: labels of letters, digits and inner hyphens. One
// final dot (the root) is allowed, as DNS allows it.
bool ValidHost(std::u16string_view host) {
    if (!host.empty() && host.back() == u'.') host.remove_suffix(1);
    if (host.empty() || host.size() > kMaxHostLength) return false;
    size_t labelStart = 0;
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i < host.size() && host[i] != u'.') {
            const char16_t c = host[i];
            if (!IsAlnum(c) && c != u'-') return false;
            continue;
        }
        const size_t length = i - labelStart;
        if (length == 0 || length > kMaxLabelLength) return false;
        if (host[labelStart] == u'-' || host[i - 1] == u'-') return false;
        labelStart = i + 1;
    }
    return true;
}

bool ParsePort(std::u16string_view text, u16& port) {
    if (text.empty() || text.size() > 5) return false;
    u32 value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + static_cast<u32>(c - u'0');
    }
    if (value == 0 || value > 65535) return false;
    port = static_cast<u16>(value);
    return true;
}

}  // namespace

EndpointCheck ParseEndpoint(std::u16string_view address, HttpEndpoint& out) {
    out = HttpEndpoint{};
    if (address.empty()) return EndpointCheck::Empty;
    if (address.size() > kMaxEndpointLength) return EndpointCheck::TooLong;
    for (char16_t c : address)
        if (!AllowedInAddress(c)) return EndpointCheck::BadCharacter;

    HttpEndpoint result;
    std::u16string_view rest;
    if (StartsWithNoCase(address, u"https://")) {
        result.secure = true;
        result.port = 443;
        rest = address.substr(8);
    } else if (StartsWithNoCase(address, u"http://")) {
        result.secure = false;
        result.port = 80;
        rest = address.substr(7);
    } else {
        return EndpointCheck::BadScheme;
    }

    const size_t authorityEnd = rest.find_first_of(u"/?#");
    const std::u16string_view authority = rest.substr(0, authorityEnd);
    std::u16string_view tail =
        authorityEnd == std::u16string_view::npos ? std::u16string_view() : rest.substr(authorityEnd);

    // "user@host" can make an address look like one host while naming another.
    if (authority.find(u'@') != std::u16string_view::npos) return EndpointCheck::BadHost;
    // Literal IPv6 addresses are not needed by any endpoint of the program.
    if (!authority.empty() && authority.front() == u'[') return EndpointCheck::BadHost;
    std::u16string_view host = authority;
    const size_t colon = authority.find(u':');
    if (colon != std::u16string_view::npos) {
        host = authority.substr(0, colon);
        if (!ParsePort(authority.substr(colon + 1), result.port)) return EndpointCheck::BadPort;
    }
    if (!ValidHost(host)) return EndpointCheck::BadHost;
    result.host.assign(host);

    // The fragment stays with the client; it is never sent.
    const size_t hash = tail.find(u'#');
    if (hash != std::u16string_view::npos) tail = tail.substr(0, hash);
    if (tail.empty() || tail.front() != u'/') result.path = u"/";
    result.path.append(tail);

    if (!result.secure && result.host != u"localhost" && result.host != u"127.0.0.1")
        return EndpointCheck::InsecureHost;
    out = std::move(result);
    return EndpointCheck::Ok;
}

std::u16string_view EndpointCheckName(EndpointCheck check) {
    switch (check) {
        case EndpointCheck::Ok: return u"ok";
        case EndpointCheck::Empty: return u"empty";
        case EndpointCheck::TooLong: return u"too long";
        case EndpointCheck::BadCharacter: return u"bad character";
        case EndpointCheck::BadScheme: return u"scheme not allowed";
        case EndpointCheck::BadHost: return u"bad host";
        case EndpointCheck::BadPort: return u"bad port";
        case EndpointCheck::InsecureHost: return u"http only to localhost";
    }
    return u"bad address";
}

HttpTimeouts ChooseHttpTimeouts(const HttpTimeouts& builtIn, std::u16string_view devText) {
    const std::optional<int> seconds = DevSeconds(devText, 1, kMaxHttpTimeoutSeconds);
    if (!seconds) return builtIn;
    HttpTimeouts t = EveryStepWithin(*seconds * 1000);
    if (builtIn.totalMs < t.totalMs) t.totalMs = builtIn.totalMs;
    return t;
}

}  // namespace bw
