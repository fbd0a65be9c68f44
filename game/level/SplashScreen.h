#pragma once
// The splash scene's hand-over: after its delay of real time it loads the next scene in the
// build order. The ad manager takes this job over once it owns start-up.

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class SplashScreen final : public engine::Component {
public:
    static constexpr const char* kTypeName = "SplashScreen";
    static void Reflect(engine::TypeBuilder<SplashScreen>& t);

    /// Seconds of real time the splash stays up.
    float delay = 3.0f;

    void OnStart() override;

private:
    engine::Routine MoveOn();
};

}  // namespace game
