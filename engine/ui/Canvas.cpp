/*
 * Checks the reference resolution once on creation, because ScaleFor divides by both of its sides,
 * and joins or leaves the UiSystem's canvases as the component is enabled or disabled. In a world
 * without a UiSystem both steps do nothing.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("sortOrder", &Canvas::sortOrder);
}

float Canvas::ScaleFor(Vec2 screenPixels) const {
    // A 2400 x 1080 screen against 1920 x 1080 gives min(1.25, 1.0) = 1.0.
    return std::min(screenPixels.x / referenceResolution.x, screenPixels.y / referenceResolution.y);
}

void Canvas::OnCreate() {
    // Negated so that NaN, which fails every comparison, is replaced too.
    if (!(referenceResolution.x >= 1.0f && referenceResolution.y >= 1.0f)) {
        Log::ErrorF(
            "{}: Canvas field \"referenceResolution\": needs two sizes of at least 1 px; "
            "using 1920 x 1080",
            Owner().Path());
        referenceResolution = Vec2(1920.0f, 1080.0f);
    }
}

void Canvas::OnEnable() {
    if (UiSystem* ui = World().Service<UiSystem>()) {
        ui->AddCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (UiSystem* ui = World().Service<UiSystem>()) {
        ui->RemoveCanvas(*this);
    }
}

}  // namespace engine
