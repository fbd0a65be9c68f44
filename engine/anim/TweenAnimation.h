#pragma once
// A tween set up in scene data on the object that carries it: a local move, turn or scale
// with easing and loops, made when the component starts and played, paused, restarted or
// killed by game code (the ammo slider's pulse, a bobbing bottle, a prop). Runs on the
// world's TweenSystem, so a kill-all ends it too.

#include <string>

#include "engine/anim/TweenSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class TweenAnimation final : public Component {
public:
    static constexpr const char* kTypeName = "TweenAnimation";

    std::string kind = "Move";  ///< "Move", "Rotate" (Euler degrees) or "Scale", all local
    Vec3 to{0.0f};              ///< end value, or offset when relative
    bool relative = false;
    float duration = 1.0f;             ///< seconds of game time per pass
    float delay = 0.0f;                ///< seconds before the first pass
    std::string ease = "OutQuad";      ///< a name of engine::Ease
    int loops = 1;                     ///< passes; -1: forever
    std::string loopType = "Restart";  ///< "Restart" or "Yoyo"
    bool autoPlay = true;              ///< plays from the start; otherwise waits for Play

    static void Reflect(TypeBuilder<TweenAnimation>& t);

    void Play();
    void Pause();
    void Restart();
    /// Ends the tween for good (the component does nothing afterwards).
    void Kill();
    bool IsPlaying() const;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    TweenSystem* Tweens() const;

    TweenHandle tween_;
    bool resumeOnEnable_ = false;
};

}  // namespace engine
