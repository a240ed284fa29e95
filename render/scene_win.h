// The scene on the Direct2D path: the target carries the device context whose resources
// (realizations, the shared images) the scene uses, and the caches refreshed once a frame.
#pragma once

#include <windows.h>
#include <d2d1_1.h>

#include "render/scene.h"
#include "render/scene_resources_win.h"

namespace bw {

// A view plus the device context. The program fills it from its views and run state
// (app/scene_link_win.cpp), the tools from their own geometry.
struct SceneTarget : SceneView {
    ID2D1DeviceContext* dc = nullptr;
    ID2D1DeviceContext1* dc1 = nullptr;  // null: no realizations
};

// The scene's parts drawn with the shared resources: the realized surface line, the floor
// images and the bubble sprite that live with the resources. For a Direct2D canvas only.
class D2dSceneBackend final : public SceneBackend {
public:
    explicit D2dSceneBackend(ID2D1DeviceContext1* dc1) : dc1_(dc1) {}
    uint64_t ImageStore(const Canvas& c) const override;
    ImageId BubbleSprite(Canvas& c) const override;
    bool HasSurfaceLine(const SceneFrame& f) const override;
    void DrawSurfaceLine(const SceneFrame& f) const override;

private:
    ID2D1DeviceContext1* dc1_;
};

// Once per frame, after the tank update and before the first view draws; the target gives
// the device context and the global scale.
void PrepareSceneCaches(const SceneTarget& target, const Tank& tank);
// Drops the caches a tank reset invalidates; the next PrepareSceneCaches rebuilds them.
void ForgetSceneCaches();

// Draws the scene for the target's view: on a Direct2D canvas with the resources' own
// realizations and images, on any other canvas through the canvas alone.
void DrawScene(const SceneTarget& target, const Tank& tank, bool showTank);

}  // namespace bw
