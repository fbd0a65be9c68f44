/*
 * Starts a routine that waits out the delay, unaffected by the time scale, and then loads build
 * index + 1, so a scene must follow this one.
 */
#include "game/level/SplashScreen.h"

#include "engine/scene/World.h"

namespace game {

void SplashScreen::Reflect(engine::TypeBuilder<SplashScreen>& t) {
    t.Field("delay", &SplashScreen::delay);
}

void SplashScreen::OnStart() {
    StartRoutine(MoveOn());
}

engine::Routine SplashScreen::MoveOn() {
    co_await engine::WaitRealtime{delay};
    engine::SceneManager& scenes = World().Scenes();
    scenes.LoadSceneAsync(scenes.ActiveSceneBuildIndex() + 1);
}

}  // namespace game
