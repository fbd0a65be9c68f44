#pragma once
// A component that runs an animator controller (assets/animators/NAME.json) on its object:
// parameters set by game code, layers of states with keyframed clips on named children,
// transitions, Play by state name, state queries and animation events. Advanced by the
// AnimationSystem in the frame's animation phase, so a Play (or a parameter change) shows in
// state queries from the next frame on. Unknown names are content errors logged once.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationChannels.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipCursor.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class Animator final : public Component {
public:
    static constexpr const char* kTypeName = "Animator";

    std::string controller;  ///< file name in assets/animators, without ".json"

    static void Reflect(TypeBuilder<Animator>& t);

    // ---- parameters (names as in the controller file) ----
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    /// Stays set until a transition that tests it fires (which clears it) or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;

    // ---- layers ----
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    /// 0..1; layer 0 always weighs 1. The layer's pose overrides the layers below by weight.
    void SetLayerWeight(int layer, float weight);
    float LayerWeight(int layer) const;

    // ---- states ----
    /// Plays the state on the layer from normalizedTime (0 = its start), interrupting what the
    /// layer plays, at the next animation phase.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    /// The layer's current state ("" without controller or state).
    std::string_view CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const {
        return CurrentStateName(layer) == state;
    }
    /// Passes completed plus the fraction of the current one.
    float CurrentNormalizedTime(int layer = 0) const;
    /// The controller file was loaded.
    bool HasController() const { return controller_ != nullptr; }

    /// One animation step of deltaSeconds of game time (the AnimationSystem calls it).
    void Advance(float deltaSeconds);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = -1;
        ClipCursor cursor;
        float weight = 1.0f;
        int fadeState = -1;  // state whose pose fades out after a cross-fade transition
        ClipCursor fadeCursor;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        int pendingState = -1;  // requested by Play, applied at the next Advance
        float pendingTime = 0.0f;
    };

    void PlayOperation(const std::string& state) { Play(state); }
    void SetTriggerOperation(const std::string& name) { SetTrigger(name); }
    void ResetTriggerOperation(const std::string& name) { ResetTrigger(name); }

    enum class Problem { NoParameter, WrongType, NoLayer, NoState };

    /// Index of a parameter of the expected type; -1 (logged once) when there is none.
    int Parameter(std::string_view name, AnimatorController::ParameterType type) const;
    bool ValidLayer(int layer) const;
    /// Logs one content error per distinct problem and name.
    void ReportOnce(Problem problem, std::string_view name, int layer = 0) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void StepLayer(int index, float deltaSeconds);
    void Enter(LayerState& layer, int state, float seconds, float fadeDuration);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  // per parameter; bools and triggers as 0 / 1
    std::vector<LayerState> layers_;
    AnimationChannels channels_;
    AnimationEvents events_;
    struct Reported {
        Problem problem;
        std::string name;
        int layer;
    };
    mutable std::vector<Reported> reported_;
    bool registered_ = false;
};

}  // namespace engine
