#pragma once
// Test component that writes every contact hook it receives into a shared log as
// "<self> <kind> <other>" and can run an action on an enter.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine::test {

class ContactRecorder final : public Component {
public:
    static constexpr const char* kTypeName = "ContactRecorder";

    std::vector<std::string>* log = nullptr;
    std::function<void(const Contact&)> onEnter;

    void OnCollisionEnter(const Contact& c) override { Record("collision-enter", c, true); }
    void OnCollisionExit(const Contact& c) override { Record("collision-exit", c, false); }
    void OnTriggerEnter(const Contact& c) override { Record("trigger-enter", c, true); }
    void OnTriggerExit(const Contact& c) override { Record("trigger-exit", c, false); }

    Contact last;

private:
    void Record(const char* kind, const Contact& c, bool enter) {
        last = c;
        if (log) {
            log->push_back(Owner().Name() + " " + kind + " " + c.other->Name());
        }
        if (enter && onEnter) {
            onEnter(c);
        }
    }
};

}  // namespace engine::test
