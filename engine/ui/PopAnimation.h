#pragma once
// A label's or icon's default animation: Play() makes the widget pop in large, settle to its
// size, hold, then fade out (the "+5" over the ammo count). Drives the object's transform
// scale and its UiRect alpha on game time. Owned by its GameObject.

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class PopAnimation final : public Component {
public:
    static constexpr const char* kTypeName = "PopAnimation";
    static void Reflect(TypeBuilder<PopAnimation>& t);

    /// Seconds of game time from the pop to the end of the fade.
    float duration = 1.2f;
    /// Scale the widget starts at; it settles to 1 in the first fifth of the duration.
    float startScale = 1.6f;
    /// Fade to transparent over the second half; off: the widget stays shown at the end.
    bool fadeOut = true;
    bool playOnEnable = false;

    /// Starts from the beginning (also while already playing).
    void Play();
    bool IsPlaying() const { return playing_; }

    void OnEnable() override;
    void OnFrame() override;

private:
    void ApplyAt(float t);

    bool playing_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace engine
