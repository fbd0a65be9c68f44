#include "game/weapons/TutorialToShoot.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/state/Constants.h"
#include "game/state/Prefs.h"

namespace game {

void TutorialToShoot::Reflect(engine::TypeBuilder<TutorialToShoot>& t) {
    t.Field("msgToShootNow", &TutorialToShoot::msgToShootNow);
    t.Field("msgToShootAim", &TutorialToShoot::msgToShootAim);
    t.Field("handImage", &TutorialToShoot::handImage);
    t.Field("msgText", &TutorialToShoot::msgText);
    t.Operation("MsgToShoot", &TutorialToShoot::MsgToShoot);
}

void TutorialToShoot::OnStart() {
    instance.Reset(this);
    if (!handImage) {
        engine::Log::ErrorF("{}: TutorialToShoot: field \"handImage\" is not set; no hand hint",
                            Owner().Path());
    }
    if (!msgText) {
        engine::Log::ErrorF("{}: TutorialToShoot: field \"msgText\" is not set; no prompt",
                            Owner().Path());
    }
}

void TutorialToShoot::OnFrame() {
    if (Prefs(*this).GetInt(Constants::isTutorialFinish) != 0) {
        return;
    }
    const engine::Input& input = World().Require<engine::Input>();
    engine::GameObject* hand = handImage.Get();
    if (!hand) {
        return;
    }
    // Both in one frame: hidden, then shown again.
    if (input.GetMouseButtonDown(0)) {
        hand->SetActive(false);
    }
    if (input.GetMouseButtonUp(0)) {
        hand->SetActive(true);
    }
}

void TutorialToShoot::OnLateFrame() {
    if (Prefs(*this).GetInt(Constants::isTutorialFinish) != 0) {
        Owner().SetActive(false);
    }
}

void TutorialToShoot::MsgToShoot(bool onBottle) {
    if (engine::Label* label = msgText.Get()) {
        label->SetText(onBottle ? msgToShootNow : msgToShootAim);
    }
}

}  // namespace game
