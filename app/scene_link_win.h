// The scene in the overlay views. gfx and render know nothing of each other: the program
// hands the overlay this scene, which fills the scene's target from the views, the device
// and the run flags.
#pragma once

#include <array>

#include "gfx/views_win.h"
#include "render/scene_change.h"
#include "render/scene_win.h"

namespace bw {

struct Program;

// What the program's views show: the program's tank.
class SceneLink final : public ViewScene {
public:
    explicit SceneLink(Program& program) : p_(program) {}

    // The scene of the tank; the canvas is the presenter's.
    void Draw(const ViewDrawContext& context, Canvas& canvas) override;
    // Whether anything in sight of the view can have changed since its last drawn frame.
    bool Changed(const ViewDrawContext& context) override;
    // The views resized: the tank's scenery.
    void ViewsResized() override;

    // The target for a view, or (null) for the overlay bounds as one.
    SceneTarget TargetFor(const View* view) const;
    // Loop step 13: the scene's caches once per frame, before the views draw.
    void Prepare();

private:
    // What each view's last drawn frame showed. Views are few; a view not found here (new,
    // or moved in memory when the list was rebuilt) starts afresh.
    struct ViewStill {
        const View* view = nullptr;
        SceneStill still;
    };
    SceneStill& StillOf(const View* view);

    Program& p_;
    std::array<ViewStill, 16> stills_{};
    size_t nextStill_ = 0;
};

}  // namespace bw
