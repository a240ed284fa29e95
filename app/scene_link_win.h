// The scene in the overlay views. gfx and render know nothing of each other: the program
// hands gfx the draw callback, and fills the scene's target from the views, the device and
// the run flags.
#pragma once

#include "gfx/views_win.h"
#include "render/scene_win.h"

namespace bw {

struct Program;

// Start-up step 13: the program whose tank the views draw.
void ConnectScene(Program& program);
// The views' resize callback (OverlayEnv::rebuildScenery): the connected tank's scenery.
void RebuildSceneScenery();

// The target for a view, or (null) for the overlay bounds as one.
SceneTarget OverlaySceneTarget(const View* view);

// The views' draw callback (OverlayEnv::drawView): the scene of the program's tank.
void DrawViewScene(const ViewDrawContext& context, Canvas& canvas);

// The views' change callback (OverlayEnv::viewChanged): whether anything in sight of the
// view can have changed since its last drawn frame.
bool ViewSceneChanged(const ViewDrawContext& context);

// Loop step 13: the scene's caches once per frame, before the views draw.
void PrepareOverlayScene(const Tank& tank);

}  // namespace bw
