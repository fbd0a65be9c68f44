#pragma once
// A component that writes every hook it receives into a shared log as "label.Hook", so
// lifecycle tests can compare the order of calls with the expected list.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::test {

using CallLog = std::vector<std::string>;

class HookRecorder : public Component {
public:
    static constexpr const char* kTypeName = "HookRecorder";

    static void Reflect(TypeBuilder<HookRecorder>& t) {
        t.Field("label", &HookRecorder::label);
        t.Operation("Ping", &HookRecorder::Ping);
    }

    /// Where the calls go; set before the component becomes live.
    static CallLog* log;

    HookRecorder() = default;
    explicit HookRecorder(std::string name) : label(std::move(name)) {}

    std::string label = "?";
    /// Optional actions run inside a hook, to test what hooks may do.
    std::function<void(HookRecorder&)> onCreate, onEnable, onStart, onFrame, onDisable;

    void OnCreate() override { Record("OnCreate", onCreate); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void OnStart() override { Record("OnStart", onStart); }
    void OnPhysicsStep() override { Record("OnPhysicsStep", {}); }
    void OnFrame() override { Record("OnFrame", onFrame); }
    void OnLateFrame() override { Record("OnLateFrame", {}); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", {}); }
    void OnApplicationQuit() override { Record("OnApplicationQuit", {}); }
    void Ping() { Record("Ping", {}); }

private:
    void Record(const char* hook, const std::function<void(HookRecorder&)>& action) {
        if (log) {
            log->push_back(label + "." + hook);
        }
        if (action) {
            action(*this);
        }
    }
};

inline CallLog* HookRecorder::log = nullptr;

}  // namespace engine::test
