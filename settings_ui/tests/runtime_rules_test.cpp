/*
 * Checks by table how a runtime folder path becomes a four-part version, and how such a version is
 * then judged, printed and used to find the client library. These calls take plain strings and
 * numbers, so no registry or window is needed.
 */
#include "settings_ui/runtime_rules.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace bw::settings_ui {
namespace {

TEST(WebViewRuntime, FolderVersionByTable) {
    struct Case {
        const char16_t* folder;
        bool ok;
        std::array<int, 4> v;
    };
    // The last path part must be exactly four dotted numbers, and one trailing slash is ignored.
    // 1310000000 is refused although it fits a 32-bit int, while 131000000 passes, so the limit
    // lies below the int range.
    const Case cases[] = {
        {u"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\131.0.2903.146", true, {131, 0, 2903, 146}},
        {u"C:\\x\\86.0.616.0\\", true, {86, 0, 616, 0}},
        {u"C:/x/120.1.2.3/", true, {120, 1, 2, 3}},
        {u"120.1.2.3", true, {120, 1, 2, 3}},
        {u"C:\\x\\131.0.2903", false, {}},
        {u"C:\\x\\131.0.2903.146.1", false, {}},
        {u"C:\\x\\131..2903.146", false, {}},
        {u"C:\\x\\131.0.2903.", false, {}},
        {u"C:\\x\\v131.0.2903.146", false, {}},
        {u"C:\\x\\131.0.2903.146 beta", false, {}},
        {u"C:\\x\\1310000000000.0.1.1", false, {}},
        {u"C:\\x\\1310000000.0.1.1", false, {}},
        {u"C:\\x\\131000000.0.1.1", true, {131000000, 0, 1, 1}},
        {u"", false, {}},
        {u"C:\\x\\", false, {}},
    };
    for (const Case& c : cases) {
        const auto v = RuntimeFolderVersion(c.folder);
        EXPECT_EQ(v.has_value(), c.ok) << Utf16ToUtf8(c.folder);
        // An empty result must not be dereferenced, so the parts are compared only when both sides
        // have a version.
        if (v && c.ok) {
            EXPECT_EQ(*v, c.v) << Utf16ToUtf8(c.folder);
        }
    }
}

TEST(WebViewRuntime, OldRuntimesRefused) {
    EXPECT_TRUE(RuntimeVersionUsable({86, 0, 616, 0}));
    EXPECT_TRUE(RuntimeVersionUsable({131, 0, 0, 0}));
    EXPECT_TRUE(RuntimeVersionUsable({86, 1, 0, 0}));
    // Parts are compared from the left: 615 is below 616 in the third part, so the 99 after it
    // does not help.
    EXPECT_FALSE(RuntimeVersionUsable({86, 0, 615, 99}));
    EXPECT_FALSE(RuntimeVersionUsable({85, 9, 9999, 9}));
    EXPECT_EQ(RuntimeVersionText({131, 0, 2903, 146}, u""), u"131.0.2903.146");
    EXPECT_EQ(RuntimeVersionText({120, 0, 1, 2}, u" beta"), u"120.0.1.2 beta");
    EXPECT_EQ(RuntimeClientDll(u"C:\\R\\131.0.1.2\\", u"x64"), u"C:\\R\\131.0.1.2\\EBWebView\\x64\\EmbeddedBrowserWebView.dll");
    EXPECT_EQ(RuntimeClientDll(u"C:\\R\\131.0.1.2", u"arm64"), u"C:\\R\\131.0.1.2\\EBWebView\\arm64\\EmbeddedBrowserWebView.dll");
}

}  // namespace
}  // namespace bw::settings_ui
