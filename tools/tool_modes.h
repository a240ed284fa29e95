// The developer and marketing modes the command line can start. Each returns the process
// exit code.
#pragma once

#include "tools/tool_options.h"

namespace bw {

int RunSnapshotMode(const ToolOptions& options);
int RunMakeIcon(const ToolOptions& options);
int RunMakeVideo(const ToolOptions& options);
int RunMakeShort(const ToolOptions& options);
int RunMakeStoreAssets(const ToolOptions& options);
int RunMakeAchievementIcons(const ToolOptions& options);
int RunMakePng(const ToolOptions& options);

}  // namespace bw
