/*
 * Plays a one-shot effect that scales the object from startScale to 1 and can fade it out. Play
 * rewinds and OnFrame advances by scaled game time, so a time scale of 0 holds it. Both go through
 * ApplyAt, which derives the whole look from the progress 0..1.
 */
#include "engine/ui/PopAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
constexpr float kSettleFraction = 0.2f;
constexpr float kFadeStart = 0.5f;
}  // namespace

void PopAnimation::Reflect(TypeBuilder<PopAnimation>& t) {
    t.Field("duration", &PopAnimation::duration);
    t.Field("startScale", &PopAnimation::startScale);
    t.Field("fadeOut", &PopAnimation::fadeOut);
    t.Field("playOnEnable", &PopAnimation::playOnEnable);
    t.Operation("Play", &PopAnimation::Play);
}

void PopAnimation::Play() {
    playing_ = true;
    elapsed_ = 0.0f;
    // Applied at once, so the object does not show its old scale or alpha until the next OnFrame.
    ApplyAt(0.0f);
}

void PopAnimation::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void PopAnimation::OnFrame() {
    if (!playing_) {
        return;
    }
    elapsed_ += World().Time().DeltaTime();
    // A duration of zero or less jumps straight to the end state and avoids the division.
    const float t = duration > 0.0f ? elapsed_ / duration : 1.0f;
    ApplyAt(std::min(t, 1.0f));
    if (t >= 1.0f) {
        playing_ = false;
    }
}

void PopAnimation::ApplyAt(float t) {
    // Ease out of the pop: fast at first, gentle as it lands on 1.
    const float settle = std::min(t / kSettleFraction, 1.0f);
    // With startScale 0.5 at t = 0.1, settle is 0.5, eased 0.75 and the scale 0.875.
    const float eased = 1.0f - (1.0f - settle) * (1.0f - settle);
    const float scale = startScale + (1.0f - startScale) * eased;
    const Vec3 current = Xform().LocalScale();
    Xform().SetLocalScale(Vec3(scale, scale, current.z));
    if (UiRect* rect = GetComponent<UiRect>()) {
        const float fade =
            fadeOut ? std::clamp((t - kFadeStart) / (1.0f - kFadeStart), 0.0f, 1.0f) : 0.0f;
        // Written without fadeOut too, as 1. With it, t = 0.75 gives alpha 0.5.
        rect->alpha = 1.0f - fade;
    }
}

}  // namespace engine
