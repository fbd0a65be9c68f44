#pragma once
// A view into the world from its object's transform (looking along -Z): perspective with a
// vertical field of view, clip planes, and a depth that orders cameras. Enabled cameras draw
// from the lowest depth up; one that clears to its colour hides those below it, so a camera
// of higher depth (the slow-motion bullet's) takes over the view while it is live. A camera
// may clear to the set's sky instead: a gradient made from the set's lights. Owned by its
// GameObject.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class World;

class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    static void Reflect(TypeBuilder<Camera>& t);

    enum class Clear { Color, Depth, None, Sky };

    // ---- tuning fields (scene data) ----
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.05f;     ///< metres
    float farClip = 500.0f;     ///< metres
    int depth = 0;              ///< higher draws later, on top
    /// "color" (colour and depth), "sky" (the set's sky, and depth), "depth" or "none"
    std::string clear = "color";
    Color clearColor{0.05f, 0.06f, 0.08f, 1.0f};  ///< sRGB as picked
    int cullingMask = -1;                         ///< bit i set: objects on layer i are drawn

    /// Checks clear and the clip planes; bad values log one line and fall back.
    void OnCreate() override;

    /// The live camera of the first active object tagged "MainCamera", else the first live
    /// camera; null when none.
    static Camera* Main(const engine::World& world);

    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    float FieldOfView() const { return fieldOfView; }
    Clear ClearMode() const { return clearMode_; }
    /// True when this camera paints the whole view (colour or sky), hiding those below it.
    bool ClearsColor() const { return clearMode_ == Clear::Color || clearMode_ == Clear::Sky; }

    /// World to view space for a camera whose world matrix is `cameraWorld` (scale ignored).
    static Mat4 ViewFromWorld(const Mat4& cameraWorld);
    /// View to clip space for a width / height aspect; the field of view is clamped to 1..179°.
    Mat4 ProjectionMatrix(float aspect) const;

    // ---- what is drawn only (a shake): the transform, and every ray cast from it, stay ----
    /// Moves the drawn image across the screen, as shares of the view's height (x right, y up).
    void SetImageShift(Vec2 share) { imageShift_ = share; }
    Vec2 ImageShift() const { return imageShift_; }
    /// Moves what this camera carries (a view model) as drawn, metres in the camera's axes.
    void SetCarriedShift(Vec3 metres) { carriedShift_ = metres; }
    Vec3 CarriedShift() const { return carriedShift_; }
    /// ProjectionMatrix with the image shift applied: what the renderer draws with.
    Mat4 DrawnProjectionMatrix(float aspect) const;

private:
    Clear clearMode_ = Clear::Color;
    Vec2 imageShift_{0.0f};
    Vec3 carriedShift_{0.0f};
};

}  // namespace engine
