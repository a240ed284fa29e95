// The developer and marketing modes the command line can start. Each returns the process
// exit code. A mode that is not part of this build says so and returns 1.
#pragma once

#include "app/cmdline.h"

namespace bw {

int RunSnapshotMode(const CommandLine& cmd);
int RunMakeIcon(const CommandLine& cmd);
int RunMakeVideo(const CommandLine& cmd);
int RunMakeShort(const CommandLine& cmd);
int RunMakeStoreAssets(const CommandLine& cmd);
int RunMakeAchievementIcons(const CommandLine& cmd);
int RunMakePng(const CommandLine& cmd);

}  // namespace bw
