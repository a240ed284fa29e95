// Finding an installed WebView2 Runtime, the platform-free half: the update client's
// channels in search order and the rule for the runtime folder the registry names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bw::settings_ui {

struct RuntimeChannel {
    const char16_t* guid;    // the update client's ClientState key name
    const char16_t* suffix;  // appended to the version text, empty for the Runtime itself
};
// The Runtime first, then Beta, Dev, Canary and the internal channel.
inline constexpr RuntimeChannel kRuntimeChannels[] = {
    {u"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}", u""},
    {u"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}", u" beta"},
    {u"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}", u" dev"},
    {u"{65C35B14-6C1D-4122-AC46-7148CC9D6497}", u" canary"},
    {u"{BE59E8FD-089A-411B-A3B0-051D9E417818}", u" internal"},
};

// The version of a runtime folder: its last path component as four decimal numbers
// ("C:\...\Application\131.0.2903.146"); nullopt when it is not of that form.
std::optional<std::array<int, 4>> RuntimeFolderVersion(std::u16string_view folder);
// Runtimes older than 86.0.616.0 cannot host the controller this program creates.
bool RuntimeVersionUsable(const std::array<int, 4>& version);
// "131.0.2903.146" plus the channel's suffix.
std::u16string RuntimeVersionText(const std::array<int, 4>& version, std::u16string_view suffix);

// The client library inside a runtime folder for a process of the given architecture
// ("x64", "x86" or "arm64"): <folder>\EBWebView\<arch>\EmbeddedBrowserWebView.dll.
std::u16string RuntimeClientDll(std::u16string_view folder, std::u16string_view arch);

}  // namespace bw::settings_ui
