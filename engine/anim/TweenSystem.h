#pragma once
// Tweens of local position, rotation and scale with easing, delays and loops, on game time
// (time scale 0 holds them; the world's pause does too). Tweens are addressed by handles that
// go stale when the tween ends or is killed; a tween whose object is destroyed ends quietly.
// A subsystem of the World and its service; advanced in the frame's animation phase after
// the animators. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/loop/Subsystem.h"

namespace engine {

class GameObject;
class Transform;

/// A tween of the TweenSystem; empty or stale handles are ignored by every call.
struct TweenHandle {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
};

enum class TweenLoop {
    Restart,  ///< each pass runs from the start value to the end value
    Yoyo,     ///< passes go there and back
};

struct TweenDesc {
    float duration = 1.0f;  ///< seconds of game time per pass; 0: jumps to the end
    Ease ease = Ease::OutQuad;
    float delay = 0.0f;  ///< seconds of game time before the first pass
    int loops = 1;       ///< passes; -1: forever
    TweenLoop loopType = TweenLoop::Restart;
    bool relative = false;             ///< the target is an offset from the value at the start
    bool autoPlay = true;              ///< false: made paused, waiting for Play
    std::function<void()> onComplete;  ///< after the last pass (never on a kill)
};

class TweenSystem final : public Subsystem {
public:
    TweenSystem();

    /// Moves the transform's local position to `to` (metres). The start is taken when the
    /// tween starts, after its delay.
    TweenHandle MoveLocal(Transform& target, Vec3 to, TweenDesc desc = {});
    /// Turns the local rotation to the Euler angles `degrees` by the shortest way; relative
    /// tweens turn by `degrees` about the local axes, more than a full turn if asked.
    TweenHandle RotateLocal(Transform& target, Vec3 degrees, TweenDesc desc = {});
    /// Scales to `to` (relative: adds `to` to the start scale).
    TweenHandle ScaleLocal(Transform& target, Vec3 to, TweenDesc desc = {});

    void Play(TweenHandle tween);
    void Pause(TweenHandle tween);
    /// Back to the start value and plays again from the beginning (delay included).
    void Restart(TweenHandle tween);
    /// Ends the tween where it is, or at its end value when complete.
    void Kill(TweenHandle tween, bool complete = false);
    /// Kills every tween; none of their completion callbacks run.
    void KillAll(bool complete = false);

    /// The tween exists (not ended, not killed).
    bool IsActive(TweenHandle tween) const;
    bool IsPlaying(TweenHandle tween) const;
    size_t ActiveCount() const { return active_; }

    void OnAnimate(float deltaSeconds) override;

private:
    enum class Kind { Move, Rotate, Scale };

    struct Tween {
        uint32_t generation = 0;
        bool active = false;
        bool playing = false;
        bool started = false;  // the start value has been taken
        Kind kind = Kind::Move;
        WeakRef<GameObject> target;
        TweenDesc desc;
        Vec3 to{0.0f};
        Vec3 fromVector{0.0f};
        Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float delayLeft = 0.0f;
        float elapsed = 0.0f;  // seconds into the current pass
        int pass = 0;
    };

    TweenHandle Create(Kind kind, Transform& target, Vec3 to, TweenDesc desc);
    Tween* Find(TweenHandle handle);
    const Tween* Find(TweenHandle handle) const;
    void TakeStart(Tween& tween, Transform& t);
    /// Writes the value at `progress` (0..1 of a forward pass, before easing).
    void Apply(Tween& tween, Transform& t, float progress);
    /// The progress the last pass ends at (0 for a yoyo with an even number of passes).
    static float EndProgress(const Tween& tween);
    void Release(Tween& tween, uint32_t slot);

    std::vector<Tween> tweens_;
    std::vector<uint32_t> free_;
    size_t active_ = 0;
};

}  // namespace engine
