// Where the video generators read and write, and how they end: exit codes, the temporary
// name a video is written under until it is complete, and the narration files' names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

enum class VideoExit : int {
    Written = 0,
    Graphics = 1,   // COM or the graphics device
    Fonts = 2,      // a title font file is missing or unusable
    Output = 3,     // the output path: no folder, read-only, too long, disk full
    Encoder = 4,    // Media Foundation's H.264 / AAC sink writer is missing or failed
    Narration = 5,  // a narration file is present but not a usable WAV file
    Drawing = 6,    // a frame could not be drawn
};

// MAX_PATH less its terminator: the sink writer and the file calls take no longer names.
constexpr size_t kMaxVideoPathChars = 259;
// Narration lines are short; a larger file is refused before it is read.
constexpr size_t kMaxNarrationBytes = size_t(64) << 20;

// The name written until the video is complete; it keeps the .mp4 ending so the sink
// writer picks the MP4 container from it.
std::u16string PartialVideoPath(std::u16string_view path);

// The folder part of a full path ("C:\a\b.mp4" -> "C:\a", "C:\b.mp4" -> "C:\").
std::u16string FolderOf(std::u16string_view path);

// root + "\marketing\voice\" + ("ja" or "en") + "\" + two-digit number + ".wav"; an empty
// root means the current folder.
std::u16string NarrationPath(std::u16string_view root, bool japanese, int number);

}  // namespace bw
