#pragma once
// A perspective camera in the game's space: it looks along its node's +z with +x to the right and +y
// up (left-handed). Screen points are pixels from the bottom-left corner, y up, with z the distance in
// front of the camera along its forward axis. The renderer draws with projectionMatrix() *
// worldToCameraMatrix(), which maps the view to OpenGL's clip space; WorldToScreenPoint uses the same
// matrices, so what the game measures on screen is where the renderer puts it.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace gm {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // The top part of the screen (a fraction of its height, 0 to 0.5) the picture is framed below:
    // what the camera would show full screen is drawn, a little smaller, under a strip the interface
    // covers, and the world goes on behind the strip.
    float topInset = 0;

    // The first active camera (in creation order) on a node tagged "MainCamera", or null.
    static Camera* main();

    float aspect() const;
    // What the picture is scaled by to fit under the top inset (1 without one).
    float framedScale() const { return 1 - Inset(); }
    int pixelWidth() const;
    int pixelHeight() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // x, y from 0 to 1 across the screen; z as in WorldToScreenPoint.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    // The world point at screen (x, y) and distance z in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen)); }

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

private:
    // Direction in camera space through a screen point, z = 1.
    Vec3 CameraDirection(const Vec2& screen) const;
    float FovRadians() const;
    float Inset() const;
};

} // namespace gm
