/*
 * Pins down which addresses may be contacted and how long a request may take. ParseEndpoint either
 * splits an address into scheme, host, port and path, or gives one reason for refusal and leaves
 * host and path empty. ChooseHttpTimeouts starts from one of the built-in sets of limits and
 * replaces it only when the developer's text is a usable number of seconds. The tables hold values
 * on both sides of each limit, so a changed limit shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "base/text.h"
#include "diag/http.h"

namespace bw {
namespace {

struct Accepted {
    const char* address;
    bool secure;
    const char* host;
    u16 port;
    const char* path;
};

// Parts left out are filled in: port 80 for http, 443 for https, and "/" for the path, even before
// a query, so "?q=1" becomes "/?q=1". The scheme is matched in either case, but the host keeps its
// spelling and any final dot. A fragment is cut off: "/p#frag" gives "/p".
TEST(ParseEndpoint, AcceptedAddressesSplitIntoTheirParts) {
    const Accepted cases[] = {
        {"http://127.0.0.1:8765/v1/event", false, "127.0.0.1", 8765, "/v1/event"},
        {"http://localhost/v1/event", false, "localhost", 80, "/v1/event"},
        {"http://localhost:1/", false, "localhost", 1, "/"},
        {"https://telemetry.example.com/v1/event", true, "telemetry.example.com", 443, "/v1/event"},
        {"https://example.com:65535", true, "example.com", 65535, "/"},
        {"HTTPS://Example.COM/a?b=c", true, "Example.COM", 443, "/a?b=c"},
        {"https://example.com?q=1", true, "example.com", 443, "/?q=1"},
        {"https://example.com/p#frag", true, "example.com", 443, "/p"},
        {"https://example.com.:8443/x", true, "example.com.", 8443, "/x"},
        {"https://a-b.c9.example/%20x", true, "a-b.c9.example", 443, "/%20x"},
        {"https://zz.ZZ9.example:8080/", true, "zz.ZZ9.example", 8080, "/"},
        {"http://127.0.0.1:10000/", false, "127.0.0.1", 10000, "/"},
        {"http://127.0.0.1:9999/", false, "127.0.0.1", 9999, "/"},  // every digit a port may hold
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.address);
        HttpEndpoint e;
        ASSERT_EQ(ParseEndpoint(Ascii16(c.address), e), EndpointCheck::Ok);
        EXPECT_EQ(e.secure, c.secure);
        EXPECT_EQ(e.host, Ascii16(c.host));
        EXPECT_EQ(e.port, c.port);
        EXPECT_EQ(e.path, Ascii16(c.path));
    }
}

struct Refused {
    std::u16string address;
    EndpointCheck why;
};

TEST(ParseEndpoint, HostileAndMalformedAddressesAreRefused) {
    const std::u16string longPath(600 - 20, u'a');
    const Refused cases[] = {
        {u"", EndpointCheck::Empty},
        {u"https://example.com/" + longPath, EndpointCheck::TooLong},
        {u"http://127.0.0.1/v1 event", EndpointCheck::BadCharacter},
        {u" https://example.com/", EndpointCheck::BadCharacter},
        {u"https://example.com/\"x", EndpointCheck::BadCharacter},
        {u"https://example.com/'x", EndpointCheck::BadCharacter},
        {u"https://example.com/\r\nX-Evil: 1", EndpointCheck::BadCharacter},
        {u"https://example.com\\@evil.com/", EndpointCheck::BadCharacter},
        {u"https://\u4f8b\u3048.jp/", EndpointCheck::BadCharacter},
        {u"https://example.com/<script>", EndpointCheck::BadCharacter},
        {u"file:///C:/Windows/win.ini", EndpointCheck::BadScheme},
        {u"javascript:alert(1)", EndpointCheck::BadScheme},
        {u"ftp://127.0.0.1/", EndpointCheck::BadScheme},
        {u"xttps://example.com/", EndpointCheck::BadScheme},
        {u"https://example.com/\u007f", EndpointCheck::BadCharacter},
        {u"https://_a.com/", EndpointCheck::BadHost},
        {u"https://a.com_/", EndpointCheck::BadHost},
        {u"https:example.com", EndpointCheck::BadScheme},
        {u"127.0.0.1:8080/v1/event", EndpointCheck::BadScheme},
        {u"https://", EndpointCheck::BadHost},
        {u"https:///v1/event", EndpointCheck::BadHost},
        {u"http://127.0.0.1@evil.example/", EndpointCheck::BadHost},
        {u"https://user:pw@example.com/", EndpointCheck::BadHost},
        {u"https://[::1]/", EndpointCheck::BadHost},
        {u"https://exa_mple.com/", EndpointCheck::BadHost},
        {u"https://-example.com/", EndpointCheck::BadHost},
        {u"https://example-.com/", EndpointCheck::BadHost},
        {u"https://example..com/", EndpointCheck::BadHost},
        {u"https://example.com../", EndpointCheck::BadHost},
        {u"https://" + std::u16string(64, u'a') + u".com/", EndpointCheck::BadHost},
        {u"http://127.0.0.1:0/v1/event", EndpointCheck::BadPort},
        {u"http://127.0.0.1:99999/v1/event", EndpointCheck::BadPort},
        {u"http://127.0.0.1:65536/", EndpointCheck::BadPort},
        {u"http://127.0.0.1:/", EndpointCheck::BadPort},
        {u"http://127.0.0.1:-1/", EndpointCheck::BadPort},
        {u"http://127.0.0.1:80:81/", EndpointCheck::BadPort},
        {u"http://127.0.0.1:000080x/", EndpointCheck::BadPort},
        {u"http://example.invalid/", EndpointCheck::InsecureHost},
        {u"http://localhost./", EndpointCheck::InsecureHost},
        {u"http://127.0.0.2/", EndpointCheck::InsecureHost},
        {u"http://localhost.evil.example/", EndpointCheck::InsecureHost},
        {u"http://LOCALHOST/", EndpointCheck::InsecureHost},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.address));
        HttpEndpoint e;
        // A leftover host from an earlier call must not survive a refusal, or a caller that
        // ignored the result would still have somewhere to connect to.
        e.host = u"stale";
        EXPECT_EQ(ParseEndpoint(c.address, e), c.why);
        EXPECT_TRUE(e.host.empty());
        EXPECT_TRUE(e.path.empty());
    }
}

TEST(ParseEndpoint, LengthLimitIsInclusive) {
    const std::u16string head = u"https://example.com/";
    const std::u16string at = head + std::u16string(kMaxEndpointLength - head.size(), u'x');
    HttpEndpoint e;
    ASSERT_EQ(at.size(), 534u);
    EXPECT_EQ(ParseEndpoint(at, e), EndpointCheck::Ok);
    EXPECT_EQ(e.path.size(), 534u - 19u);
    EXPECT_EQ(ParseEndpoint(at + u"x", e), EndpointCheck::TooLong);
}

TEST(ParseEndpoint, EveryAddressTheManifestAllowsIsAccepted) {
    HttpEndpoint e;
    // A download address of 512 characters, the longest the manifest keeps.
    const std::u16string head = u"https://example.com/";
    const std::u16string download = head + std::u16string(512 - head.size(), u'd');
    EXPECT_EQ(ParseEndpoint(download, e), EndpointCheck::Ok);
    // The longest [dev] manifestUrl (511) with the largest cache breaker.
    const std::u16string manifest = head + std::u16string(511 - head.size(), u'm');
    // 511 characters, 3 for "?t=" and the 20 digits of the largest 64-bit number add up to exactly
    // 534. One more character in the address below makes 535, which is refused. Raising either the
    // manifest limit or the size of the cache breaker means raising kMaxEndpointLength too.
    EXPECT_EQ(ParseEndpoint(manifest + u"?t=18446744073709551615", e), EndpointCheck::Ok);
    EXPECT_EQ(ParseEndpoint(manifest + u"x?t=18446744073709551615", e), EndpointCheck::TooLong);
}

TEST(ParseEndpoint, HostLimitsAreInclusive) {
    HttpEndpoint e;
    // 63 is the longest label a host may have; the table of refusals holds the case of 64.
    const std::u16string label63(63, u'a');
    EXPECT_EQ(ParseEndpoint(u"https://" + label63 + u".com/", e), EndpointCheck::Ok);
    // 253 characters: three labels of 63, one of 61, joined by dots.
    const std::u16string host253 = label63 + u"." + label63 + u"." + label63 + u"." +
                                   std::u16string(61, u'b');
    ASSERT_EQ(host253.size(), 253u);
    EXPECT_EQ(ParseEndpoint(u"https://" + host253 + u"/", e), EndpointCheck::Ok);
    // The extra letter makes the last label only 62 long, so it is the total of 254 that is
    // refused, not a label.
    EXPECT_EQ(ParseEndpoint(u"https://" + host253 + u"c/", e), EndpointCheck::BadHost);
}

TEST(ParseEndpoint, RefusalsHaveNames) {
    EXPECT_EQ(EndpointCheckName(EndpointCheck::Ok), u"ok");
    EXPECT_EQ(EndpointCheckName(EndpointCheck::InsecureHost), u"http only to localhost");
    EXPECT_EQ(EndpointCheckName(EndpointCheck::BadScheme), u"scheme not allowed");
}

// The first four numbers are limits for single steps and the last is the deadline of the whole
// request, all in milliseconds. The archive differs from a normal GET only in that deadline: 30
// minutes instead of one.
TEST(HttpTimeouts, BuiltInLimits) {
    EXPECT_EQ(kGetTimeouts, (HttpTimeouts{10000, 10000, 10000, 20000, 60000}));
    EXPECT_EQ(kArchiveGetTimeouts, (HttpTimeouts{10000, 10000, 10000, 20000, 1800000}));
    EXPECT_EQ(kPostTimeouts, (HttpTimeouts{8000, 8000, 8000, 8000, 24000}));
    EXPECT_EQ(kMaxHttpTimeoutSeconds, 20);
}

// Only a whole number from 1 to 20 is taken, with blanks around it allowed. Signs, fractions,
// units and numbers too large for an int all fall back to the built-in limits instead of being
// clamped: "21" does not become 20.
TEST(HttpTimeouts, DeveloperSecondsSetEveryStepElseTheBuiltIn) {
    struct Case {
        std::u16string text;
        int everyMs;  // 0: the built-in limits
    } cases[] = {
        {u"", 0},
        {u"1", 1000},
        {u"2", 2000},
        {u"8", 8000},
        {u"19", 19000},
        {u"20", 20000},
        {u"21", 0},
        {u"0", 0},
        {u"00", 0},
        {u"-3", 0},
        {u"+3", 0},
        {u"3.0", 0},
        {u"3ms", 0},
        {u"3 ", 3000},
        {u" 3", 3000},
        {u"3 3", 0},
        {u"x", 0},
        {u"2147483648", 0},
        {u"4294967299", 0},  // 2^32 + 3: no wrap to 3 s
        {std::u16string(100, u'9'), 0},
    };
    for (const Case& c : cases) {
        for (const HttpTimeouts& builtIn : {kGetTimeouts, kArchiveGetTimeouts, kPostTimeouts}) {
            // The deadline is three steps long but never above the built-in one. For "20" that is
            // 60000 ms, which a GET keeps and a POST cuts to 24000; for "2" it is 6000 in all
            // three sets.
            const int total = std::min(3 * c.everyMs, builtIn.totalMs);
            const HttpTimeouts want =
                c.everyMs ? HttpTimeouts{c.everyMs, c.everyMs, c.everyMs, c.everyMs, total}
                          : builtIn;
            EXPECT_EQ(ChooseHttpTimeouts(builtIn, c.text), want) << Utf16ToUtf8(c.text);
        }
    }
    // Three times the step, but never past the built-in deadline of the whole request.
    const HttpTimeouts shortDeadline{10000, 10000, 10000, 20000, 30000};
    // Only the total is capped: three steps would be 60000, so 30000 stands, while each step keeps
    // its 20000. With 9 seconds the product, 27000, is under the cap and is used as it is.
    EXPECT_EQ(ChooseHttpTimeouts(shortDeadline, u"20"),
              (HttpTimeouts{20000, 20000, 20000, 20000, 30000}));
    EXPECT_EQ(ChooseHttpTimeouts(shortDeadline, u"9"),
              (HttpTimeouts{9000, 9000, 9000, 9000, 27000}));
    {}
}

}  // namespace
}  // namespace bw
