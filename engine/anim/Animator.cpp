#include "engine/anim/Animator.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

using Controller = AnimatorController;

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller);
    t.Operation("Play", &Animator::PlayOperation);
    t.Operation("SetTrigger", &Animator::SetTriggerOperation);
    t.Operation("ResetTrigger", &Animator::ResetTriggerOperation);
}

void Animator::OnCreate() {
    AnimationSystem* system = World().Service<AnimationSystem>();
    if (!system) {
        Log::ErrorF("Animator on \"{}\": the world has no AnimationSystem; it stays still",
                    Owner().Path());
        return;
    }
    controller_ = system->Controller(controller, Owner().Path());
    if (!controller_) {
        return;
    }
    values_.clear();
    for (const Controller::Parameter& p : controller_->parameters) {
        values_.push_back(p.defaultValue);
    }
    layers_.assign(controller_->layers.size(), {});
    for (size_t i = 0; i < layers_.size(); ++i) {
        const Controller::Layer& def = controller_->layers[i];
        // The base layer ignores the weight in the file, and SetLayerWeight leaves it alone too,
        // so the other layers have a full pose to lie over.
        layers_[i].weight = i == 0 ? 1.0f : def.weight;
        // -1 marks a layer without states; stepping, blending and the state queries skip it.
        layers_[i].state = def.states.empty() ? -1 : def.defaultState;
    }
    channels_.Bind(Owner(), controller_->clips);
    for (size_t c = 0; c < controller_->clips.size(); ++c) {
        channels_.ReportMissing(static_cast<int>(c), controller_->clips[c], "Animator",
                                controller_->file);
    }
}

void Animator::OnEnable() {
    if (AnimationSystem* system = World().Service<AnimationSystem>(); system && controller_) {
        system->Add(*this);
        registered_ = true;
    }
}

void Animator::OnDisable() {
    // The flag tells whether Add happened, so an animator that never joined, such as one without a
    // controller, is not removed.
    if (AnimationSystem* system = World().Service<AnimationSystem>(); system && registered_) {
        system->Remove(*this);
        registered_ = false;
    }
}

// ---------------------------------------------------------------- problems

void Animator::ReportOnce(Problem problem, std::string_view name, int layer) const {
    // Problem, name and layer together form the key, so a mistake repeated each frame costs a
    // search but a single log line.
    for (const Reported& r : reported_) {
        if (r.problem == problem && r.name == name && r.layer == layer) {
            return;
        }
    }
    reported_.push_back({problem, std::string(name), layer});
    const std::string who =
        fmt::format("Animator on \"{}\" ({})", Owner().Path(),
                    controller_ ? controller_->file : fmt::format("{}.json", controller));
    switch (problem) {
        case Problem::NoParameter:
            Log::ErrorF("{}: no parameter \"{}\"", who, name);
            break;
        case Problem::WrongType:
            Log::ErrorF("{}: parameter \"{}\" is of another type", who, name);
            break;
        case Problem::NoLayer:
            Log::ErrorF("{}: no layer {}", who, layer);
            break;
        case Problem::NoState:
            Log::ErrorF("{}: no state \"{}\" on layer {}", who, name, layer);
            break;
    }
}

int Animator::Parameter(std::string_view name, Controller::ParameterType type) const {
    if (!controller_) {
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        ReportOnce(Problem::NoParameter, name);
        return -1;
    }
    if (controller_->parameters[index].type != type) {
        ReportOnce(Problem::WrongType, name);
        return -1;
    }
    return index;
}

bool Animator::ValidLayer(int layer) const {
    if (!controller_) {
        return false;
    }
    if (layer < 0 || layer >= LayerCount()) {
        ReportOnce(Problem::NoLayer, {}, layer);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- parameters

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, Controller::ParameterType::Float); i >= 0) {
        values_[i] = value;
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, Controller::ParameterType::Bool); i >= 0) {
        values_[i] = value ? 1.0f : 0.0f;
    }
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, Controller::ParameterType::Trigger); i >= 0) {
        values_[i] = 1.0f;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, Controller::ParameterType::Trigger); i >= 0) {
        values_[i] = 0.0f;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, Controller::ParameterType::Bool);
    return i >= 0 && values_[i] != 0.0f;
}

// ---------------------------------------------------------------- layers and states

void Animator::SetLayerWeight(int layer, float weight) {
    if (ValidLayer(layer) && layer > 0) {
        layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
    }
}

float Animator::LayerWeight(int layer) const {
    return ValidLayer(layer) ? layers_[layer].weight : 0.0f;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!ValidLayer(layer)) {
        return;
    }
    const int index = controller_->FindState(layer, state);
    if (index < 0) {
        ReportOnce(Problem::NoState, state, layer);
        return;
    }
    // Only the latest request per layer survives until the next Advance; a negative start time
    // becomes 0.
    layers_[layer].pendingState = index;
    layers_[layer].pendingTime = std::max(0.0f, normalizedTime);
}

std::string_view Animator::CurrentStateName(int layer) const {
    if (!ValidLayer(layer) || layers_[layer].state < 0) {
        return {};
    }
    return controller_->layers[layer].states[layers_[layer].state].name;
}

float Animator::CurrentNormalizedTime(int layer) const {
    if (!ValidLayer(layer) || layers_[layer].state < 0) {
        return 0.0f;
    }
    const Controller::State& s = controller_->layers[layer].states[layers_[layer].state];
    return layers_[layer].cursor.NormalizedTime(controller_->StateLength(s));
}

// ---------------------------------------------------------------- stepping

bool Animator::ConditionsHold(const Controller::Transition& t) const {
    // All conditions must hold, so an empty list passes and leaves the decision to the exit time.
    for (const Controller::Condition& c : t.conditions) {
        const float v = values_[c.parameter];
        bool holds = false;
        switch (c.test) {
            case Controller::Test::IsSet:
                holds = v != 0.0f;
                break;
            case Controller::Test::IsClear:
                holds = v == 0.0f;
                break;
            case Controller::Test::Greater:
                holds = v > c.value;
                break;
            case Controller::Test::Less:
                holds = v < c.value;
                break;
            case Controller::Test::Equals:
                holds = v == c.value;
                break;
            case Controller::Test::NotEquals:
                holds = v != c.value;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Animator::Enter(LayerState& layer, int state, float seconds, float fadeDuration) {
    if (fadeDuration > 0.0f && layer.state >= 0) {
        // The old cursor is copied before Start resets it below, so the outgoing state keeps
        // playing from where it was. There is one fade slot: a fade still running is replaced, and
        // its older state leaves the pose at once.
        layer.fadeState = layer.state;
        layer.fadeCursor = layer.cursor;
        layer.fadeElapsed = 0.0f;
        layer.fadeDuration = fadeDuration;
    } else {
        layer.fadeState = -1;
    }
    layer.state = state;
    layer.cursor.Start(seconds);
}

void Animator::StepLayer(int index, float deltaSeconds) {
    LayerState& layer = layers_[index];
    const Controller::Layer& def = controller_->layers[index];
    if (layer.state < 0) {
        return;
    }
    const auto clipOf = [&](const Controller::State& s) {
        return s.clip >= 0 ? &controller_->clips[s.clip] : nullptr;
    };
    if (layer.pendingState >= 0) {
        const Controller::State& s = def.states[layer.pendingState];
        // A pendingTime of 0.5 in a 2 second state starts it at 1 second, and the cursor's Advance
        // below already adds this step's time. The fade of 0 makes it a cut, which also ends a
        // running fade.
        Enter(layer, layer.pendingState, layer.pendingTime * controller_->StateLength(s), 0.0f);
        layer.pendingState = -1;
    }
    // A layer that weighs nothing shows nothing, so its events stay silent too.
    const bool fires = index == 0 || layer.weight > 0.0f;
    // The cursor moves on even when the layer is silent, so events passed meanwhile are dropped,
    // not saved up for when the weight rises.
    const auto collect = [&](const AnimationClip::Event& e) {
        if (fires) {
            events_.Collect(e);
        }
    };
    const Controller::State& current = def.states[layer.state];
    layer.cursor.Advance(clipOf(current), controller_->StateLength(current), current.loop,
                         deltaSeconds * current.speed, collect);
    if (layer.fadeState >= 0) {
        const Controller::State& fading = def.states[layer.fadeState];
        layer.fadeCursor.Advance(clipOf(fading), controller_->StateLength(fading), fading.loop,
                                 deltaSeconds * fading.speed, [](const AnimationClip::Event&) {});
        layer.fadeElapsed += deltaSeconds;
        if (layer.fadeElapsed >= layer.fadeDuration) {
            layer.fadeState = -1;
        }
    }
    // At most one transition per layer and step.
    const float normalized = layer.cursor.NormalizedTime(controller_->StateLength(current));
    for (const Controller::Transition& t : def.transitions) {
        // A transition from any state skips the state it leads to; otherwise it would restart that
        // state in each step while its conditions hold. One that names its own target as source
        // may still loop back.
        const bool fromHere =
            t.from == layer.state || (t.from == Controller::kAnyState && t.to != layer.state);
        // A negative exitTime means no waiting. List order is priority, since the first transition
        // that passes ends the loop.
        if (!fromHere || (t.exitTime >= 0.0f && normalized < t.exitTime) || !ConditionsHold(t)) {
            continue;
        }
        // Triggers are cleared once the whole transition is accepted, so a failed test leaves them
        // set. The layers share the values and step in index order, so a trigger used here is gone
        // for higher layers in this same step.
        for (const Controller::Condition& c : t.conditions) {
            if (controller_->parameters[c.parameter].type == Controller::ParameterType::Trigger) {
                values_[c.parameter] = 0.0f;  // a trigger is used up by the transition it fires
            }
        }
        // Time played past the exit point is not carried into the new state, which stands at 0
        // until the next step.
        Enter(layer, t.to, 0.0f, t.duration);
        const Controller::State& next = def.states[t.to];
        layer.cursor.Advance(clipOf(next), controller_->StateLength(next), next.loop, 0.0f,
                             collect);  // events at the new state's start
        break;
    }
}

void Animator::Advance(float deltaSeconds) {
    if (!controller_) {
        return;
    }
    for (int i = 0; i < LayerCount(); ++i) {
        StepLayer(i, deltaSeconds);
    }
    channels_.BeginPose();
    for (int i = 0; i < LayerCount(); ++i) {
        const LayerState& layer = layers_[i];
        const float weight = i == 0 ? 1.0f : layer.weight;
        if (layer.state < 0 || weight <= 0.0f) {
            continue;
        }
        const Controller::Layer& def = controller_->layers[i];
        const auto blend = [&](int stateIndex, const ClipCursor& cursor, float w) {
            const Controller::State& s = def.states[stateIndex];
            // A state without a clip adds nothing: the layers below show through, or the rest pose
            // on layer 0.
            if (s.clip >= 0) {
                const AnimationClip& clip = controller_->clips[s.clip];
                channels_.Blend(s.clip, clip, cursor.SampleTime(clip.length), w);
            }
        };
        blend(layer.state, layer.cursor, weight);
        if (layer.fadeState >= 0) {
            // The old pose fades out over the new one.
            const float left = 1.0f - layer.fadeElapsed / layer.fadeDuration;
            // With 0.05 of 0.2 seconds elapsed, left is 0.75: at layer weight 1 the new pose is
            // laid down fully and the old one covers three quarters of it. Right after a
            // transition left is 1, so channels the old clip animates do not jump. Enter starts a
            // fade only with a duration above 0, which keeps the division defined.
            blend(layer.fadeState, layer.fadeCursor, weight * left);
        }
    }
    // Rest values are written too, so a property that the current clips leave alone returns to
    // rest instead of keeping the last pose. Changes made elsewhere to bound properties are
    // overwritten.
    channels_.Apply(true);
    // Sent last, so handlers see the finished pose, and a Play or parameter change they make on
    // this animator takes effect in its next Advance.
    events_.Dispatch(Owner(), "Animator", controller_->file);
}

}  // namespace engine
