#pragma once
// The shooting tutorial's prompt, on the tutorial overlay: shows "swipe to aim" or "shoot
// now" as the guns report whether the aim rests on a bottle, and hides the gesture hand
// while the finger is down, until the first bottle is broken; the frame that ends the
// tutorial puts the whole overlay away, so it does not linger over the play. Guns reach it
// via `instance`.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Label.h"

namespace game {

class TutorialToShoot final : public engine::Component {
public:
    static constexpr const char* kTypeName = "TutorialToShoot";
    static void Reflect(engine::TypeBuilder<TutorialToShoot>& t);

    /// The live prompt, set at its start; null before and once its scene is gone.
    static inline engine::WeakRef<TutorialToShoot> instance;

    /// Prompt while the aim ray rests on a bottle.
    std::string msgToShootNow = "Now Shoot to Your Aim";
    /// Prompt while the aim ray rests on anything else.
    std::string msgToShootAim = "Swipe to Aim Your Target";
    /// The gesture hint, hidden while the pointer is down.
    engine::WeakRef<engine::GameObject> handImage;
    /// The label that shows the prompt.
    engine::WeakRef<engine::Label> msgText;

    void OnStart() override;
    void OnFrame() override;
    /// After every other step of the frame, so whatever ended the tutorial in it is seen.
    void OnLateFrame() override;

    /// Shows msgToShootNow when onBottle, else msgToShootAim.
    void MsgToShoot(bool onBottle);
};

}  // namespace game
