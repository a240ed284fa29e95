// The store images: every file of the store-asset generator with its size, its scene (time
// of day, event, script, windows) and what the composer puts over it. Portable, so the
// table and the scenes are checked natively; store_assets_win.cpp renders and saves them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/lang.h"
#include "tools/frame_composer.h"
#include "tools/snapshot_script.h"
#include "tools/tool_options.h"

namespace bw {

enum class StoreKind : u8 {
    Scene,        // the aquarium alone
    SceneLogo,    // the aquarium with the logo (and a title)
    Logo,         // the logo alone on a transparent image
    Icon,         // the program icon, as JPEG
};

struct StoreAsset {
    const char16_t* file;  // relative to the output folder
    i32 width, height;
    StoreKind kind;
    float hour;             // the scene's time of day
    const char16_t* event;  // seasonal event identifier, empty for none
    // The scene's script (as the snapshot's options).
    bool mockApps, maximized, feed, chaos, whale, all;
    const char16_t* titleJa;  // under the logo; empty for none
    const char16_t* titleEn;
};

// The sixteen files, in the order they are written.
std::span<const StoreAsset> StoreAssets();
inline constexpr std::u16string_view kStoreFolders[] = {u"store", u"library", u"screenshots"};

// The options a scene is staged with: seconds, script flags, hour and event.
ToolOptions StoreSceneOptions(const StoreAsset& a);

// The mock application windows of a scene, front to back, laid out for its size (none for
// a maximised window: the snapshot's own window then stands there).
std::vector<SnapshotWindow> StoreSceneWindows(const StoreAsset& a, i32 stripTop);

// What the composer puts over the scene: logo place and title in the language.
FrameSpec StoreFrameSpec(const StoreAsset& a, Lang lang);

}  // namespace bw
