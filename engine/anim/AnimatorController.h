#pragma once
// An animator controller as read from assets/animators/NAME.json: parameters, clips and
// layers of states joined by transitions. Immutable once loaded and shared by every Animator
// that names the file (the AnimationSystem caches it).

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0.0f;  ///< bools and triggers: 0 or 1
    };

    enum class Test {
        IsSet,    ///< bool true, or trigger set
        IsClear,  ///< bool false
        Greater,
        Less,
        Equals,
        NotEquals,
    };

    struct Condition {
        int parameter = 0;
        Test test = Test::IsSet;
        float value = 0.0f;
    };

    struct Transition {
        int from = kAnyState;  ///< state index, or kAnyState
        int to = 0;
        std::vector<Condition> conditions;  ///< all must hold
        float exitTime = -1.0f;             ///< normalized time of `from` to reach first; < 0: none
        float duration = 0.0f;              ///< seconds of cross-fade from the old pose
    };

    struct State {
        std::string name;
        int clip = -1;  ///< index into clips; -1: a state that moves nothing
        float speed = 1.0f;
        bool loop = false;
    };

    struct Layer {
        std::string name;
        float weight = 1.0f;  ///< starting weight; layer 0 always weighs 1
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;  ///< tested in this order
    };

    static constexpr int kAnyState = -1;

    std::string file;  ///< label for error lines ("Handgun.json")
    std::vector<Parameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<Layer> layers;

    /// Indexes by name; -1 when there is none.
    int FindParameter(std::string_view name) const;
    int FindClip(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;
    /// Seconds of one pass of the state (its clip's length; 1 for a state without clip).
    float StateLength(const State& state) const;
};

}  // namespace engine
