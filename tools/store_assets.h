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

// The options a scene is staged with: seconds, script flags, hour and event, the strip's
// height for the image, and where the whale starts so that it ends in open water.
ToolOptions StoreSceneOptions(const StoreAsset& a);

// The strip's height in an image: the program's default 110 px, less in a small image
// (15 % of its height, at least 60 px) so the desktop above it keeps room.
int StoreStripHeight(const StoreAsset& a);

// The mock application windows of a scene, front to back, laid out for its size and wholly
// inside it (a maximised window down to the strip; none in the wide hero). The windows of
// an image with the logo stand below the logo's block.
std::vector<SnapshotWindow> StoreSceneWindows(const StoreAsset& a, i32 stripTop);

// The part of an image with the logo that the logo and title take (the composer's layout
// for its size, with room around it); empty for an image without the logo.
RectF StoreLogoZone(const StoreAsset& a);

// What the composer puts over the scene: logo place and title in the language.
FrameSpec StoreFrameSpec(const StoreAsset& a, Lang lang);

}  // namespace bw
