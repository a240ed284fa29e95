// A build with the outside services' hosts given and no release key: the built-in manifest
// address is on the manifest host, an archive must come from the download host over https,
// and without a key no release is accepted, however well it is signed.
#include <gtest/gtest.h>

#include "diag/endpoints.h"
#include "update/manifest.h"
#include "update/release_key.h"
#include "update/release_statement.h"

namespace bw {
namespace {

TEST(GivenBuildSettings, TheHostsAreUsed) {
    EXPECT_EQ(u"telemetry.example.com", BuiltInTelemetryHost());
    EXPECT_EQ(u"content.example.com", BuiltInManifestHost());
    EXPECT_EQ(u"downloads.example.com", BuiltInDownloadHost());
    EXPECT_EQ(u"https://content.example.com/brinewick/manifest.json",
              ManifestAddressFor(u"", BuiltInManifestHost()));
}

Manifest Release(std::u16string_view url) {
    Manifest m;
    m.valid = true;
    m.latestVersion = u"0.4.0";
    m.demoUrl.assign(url);
    m.demoSha256 = std::u16string(64, u'a');
    m.demoStatement = u"brinewick-release-statement-1\nedition=demo\nversion=0.4.0\nurl=" +
                      m.demoUrl + u"\nsha256=" + m.demoSha256 +
                      u"\nsize=10\nexpires=2099-01-01T00:00:00Z\n";
    m.demoSignature = std::u16string(128, u'1');
    return m;
}

TEST(GivenBuildSettings, WithoutAKeyNothingIsAccepted) {
    EXPECT_TRUE(BuiltInReleaseKey().empty());
    ReleaseContext c;
    c.keyPresent = !BuiltInReleaseKey().empty();
    c.signatureValid = true;  // even a signature taken as valid does not help
    c.nowUtc = 1798959266;
    c.downloadHost = BuiltInDownloadHost();
    EXPECT_EQ(ReleaseVerdict::NoKey,
              CheckRelease(Release(u"https://downloads.example.com/r.zip"), c).verdict);
    // With a key, the download host decides.
    c.keyPresent = true;
    EXPECT_EQ(ReleaseVerdict::Ok,
              CheckRelease(Release(u"https://downloads.example.com/r.zip"), c).verdict);
    EXPECT_EQ(ReleaseVerdict::WrongHost,
              CheckRelease(Release(u"https://content.example.com/r.zip"), c).verdict);
    EXPECT_EQ(ReleaseVerdict::WrongHost,
              CheckRelease(Release(u"http://127.0.0.1/r.zip"), c).verdict);
}

}  // namespace
}  // namespace bw
