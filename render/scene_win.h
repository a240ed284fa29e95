// The scene on the Direct2D path: the target carries the device context whose resources
// (realizations, the shared images) the scene uses, and the caches refreshed once a frame.
#pragma once

#include <windows.h>
#include <d2d1_1.h>

#include "render/scene.h"
#include "render/scene_resources_win.h"

namespace bw {

// A view plus the device context and the resources made for its device. The program fills
// it from its views, run state and resources (app/scene_link_win.cpp), the tools from their
// own geometry and resources.
struct SceneTarget : SceneView {
    ID2D1DeviceContext* dc = nullptr;
    ID2D1DeviceContext1* dc1 = nullptr;  // null: no realizations
    SceneResources* resources = nullptr;  // needed with dc and for a Direct2D canvas
};

// The scene's parts drawn with the shared resources: the realized surface line, the floor
// images and the bubble sprite that live with the resources. For a Direct2D canvas only.
class D2dSceneBackend final : public SceneBackend {
public:
    D2dSceneBackend(SceneResources& resources, ID2D1DeviceContext1* dc1)
        : res_(resources), dc1_(dc1) {}
    uint64_t ImageStore(const Canvas& c) const override;
    ImageId BubbleSprite(Canvas& c) const override;
    bool HasSurfaceLine(const SceneFrame& f) const override;
    void DrawSurfaceLine(const SceneFrame& f) const override;

private:
    SceneResources& res_;
    ID2D1DeviceContext1* dc1_;
};

// Once per frame, after the tank update and before the first view draws; the target gives
// the device context and the global scale.
void PrepareSceneCaches(const SceneTarget& target, const Tank& tank);
// Drops the caches a tank reset invalidates; the next PrepareSceneCaches rebuilds them.
void ForgetSceneCaches(SceneResources& resources);

// Draws the scene for the target's view: on a Direct2D canvas with the resources' own
// realizations and images, on any other canvas through the canvas alone.
void DrawScene(const SceneTarget& target, const Tank& tank, bool showTank);

}  // namespace bw
