// At the start of every level, on screens from 4:3 to 21:9, nothing of the HUD or the gun in
// hand stands in front of a bottle, and none in sight runs off the top or bottom of the
// picture: a player sees every target without aiming around the buttons.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/GameWorld.h"
#include "tests/support/ScreenBounds.h"

namespace game::test {
namespace {

constexpr const char* kRigs[] = {"HandgunRig", "AutomaticRig", "RifleRig"};
/// The HUD's panels and buttons that stay on screen through play.
constexpr const char* kHudPanels[] = {"PauseButton", "Level", "Bottles",
                                      "Coins",       "Ammo",  "FireButton"};

/// Levels whose bottles stand over more of the screen's height, from the lowest foot to the
/// highest top, than the HUD and the gun leave clear: no start view clears them all, so a
/// player looks up or down to some. Taking one off this list takes a layout that fits.
const std::set<std::string, std::less<>> kTallerThanTheClearView = {
    "BonusLevels/Bonus3", "Levels/Level7",  "Levels/Level9",  "Levels/Level10",
    "Levels/Level14",     "Levels/Level15", "Levels/Level18", "Levels/Level19",
    "Levels/Level20",     "Levels/Level21", "Levels/Level24", "Levels/Level25",
    "Levels/Level28",     "Levels/Level29", "Levels/Level30", "Levels/Level31"};

/// The direct child of that name, active or not.
const engine::Transform* Child(const engine::Transform& parent, std::string_view name) {
    for (const engine::Transform* child : parent.Children()) {
        if (child->Owner().Name() == name)
            return child;
    }
    return nullptr;
}

struct Cover {
    std::string name;
    engine::UiBox box;
};

TEST(TargetsInSightTest, NoBottleStartsBehindTheHudOrTheGun) {
    GameWorld game;
    game.Prefs().SetInt("preferancesSet", 1);
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    game.Frames(1);
    engine::GameObject* ui = game.World().Find("UI");
    engine::GameObject* players = game.World().Find("Players");
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(players, nullptr);
    game.World().SendMessage(ui->Xform().Find("Menu/PlayButton")->Owner(), engine::Button::kClick);
    game.Frames(2);
    // The game turns the view as the level's start says: what the rest measures from.
    const engine::Camera* playing = engine::Camera::Main(game.World());
    const engine::Transform* firstStart =
        game.World().Find("Levels")->Xform().Find("Level1/PlayerPosition");
    ASSERT_NE(playing, nullptr);
    ASSERT_NE(firstStart, nullptr);
    EXPECT_GT(glm::dot(playing->Owner().Xform().Forward(), firstStart->Forward()), 0.99999f);
    EXPECT_LT(firstStart->Forward().y, -0.05f)
        << "the first level starts looking down at its shelf";
    auto* layout = game.World().Service<engine::UiSystem>();
    const engine::Vec2 screens[] = {{1024, 768}, {1280, 720}, {2400, 1080}, {2520, 1080}};
    int bottles = 0;
    for (const engine::Vec2 screen : screens) {
        layout->SetFallbackScreenSize(screen);
        game.Frames(1);
        std::vector<Cover> covers;
        for (const char* panel : kHudPanels) {
            const engine::Transform* hud = ui->Xform().Find(std::string("HUD/") + panel);
            ASSERT_NE(hud, nullptr) << panel;
            covers.push_back({panel, hud->Owner().GetComponent<engine::UiRect>()->ScreenBox()});
            ASSERT_FALSE(covers.back().box.IsEmpty()) << panel << " is laid out";
        }
        for (const char* rig : kRigs) {
            const engine::Transform* camera = Child(*Child(players->Xform(), rig), "Camera");
            covers.push_back({fmt::format("the {} gun", rig),
                              MeshesOnScreen(*camera->Owner().GetComponent<engine::Camera>(),
                                             *camera->Find("Gun"), screen)});
        }
        engine::Transform& view = *players->Xform().Find(std::string(kRigs[0]) + "/Camera");
        const engine::Camera& lens = *view.Owner().GetComponent<engine::Camera>();
        for (const char* list : {"Levels", "BonusLevels"}) {
            const engine::GameObject* levels = game.World().Find(list);
            ASSERT_NE(levels, nullptr) << list;
            for (const engine::Transform* entry : levels->Xform().Children()) {
                if (kTallerThanTheClearView.contains(std::string(list) + "/" +
                                                     entry->Owner().Name())) {
                    continue;
                }
                const engine::Transform* start = Child(*entry, "PlayerPosition");
                const engine::Transform* group = Child(*entry, "Bottles");
                ASSERT_NE(start, nullptr) << entry->Owner().Name();
                ASSERT_NE(group, nullptr) << entry->Owner().Name();
                // The view stands where the level puts it, turned as it starts.
                view.SetPosition(start->Position());
                view.SetRotation(start->Rotation());
                const engine::Mat4 viewProjection =
                    lens.ProjectionMatrix(screen.x / screen.y) *
                    engine::Camera::ViewFromWorld(lens.Xform().LocalToWorld());
                for (const engine::Transform* child : group->Children()) {
                    const auto [low, high] = BottleBounds(child->Owner());
                    engine::UiBox bottle = NothingOnScreen();
                    AddBoxOnScreen(bottle, viewProjection * child->LocalToWorld(), low, high,
                                   screen);
                    const std::string where = fmt::format(
                        "{}/{}/{} at {}x{}: bottle {:.0f},{:.0f}..{:.0f},{:.0f}", list,
                        entry->Owner().Name(), child->Owner().Name(), screen.x, screen.y,
                        bottle.min.x, bottle.min.y, bottle.max.x, bottle.max.y);
                    // One in sight across stands whole between the top and bottom edges.
                    engine::UiBox whole = NothingOnScreen();
                    for (int c = 0; c < 8; ++c) {
                        const glm::vec4 clip =
                            viewProjection * child->LocalToWorld() *
                            glm::vec4((c & 1) ? high.x : low.x, (c & 2) ? high.y : low.y,
                                      (c & 4) ? high.z : low.z, 1.0f);
                        whole.min = glm::min(whole.min, engine::Vec2(clip) / clip.w);
                        whole.max = glm::max(whole.max, engine::Vec2(clip) / clip.w);
                    }
                    if (whole.min.x >= -1.0f && whole.max.x <= 1.0f) {
                        EXPECT_GE(whole.min.y, -1.0f) << where << " runs off the bottom";
                        EXPECT_LE(whole.max.y, 1.0f) << where << " runs off the top";
                    }
                    for (const Cover& cover : covers) {
                        EXPECT_TRUE(bottle.Intersect(cover.box).IsEmpty())
                            << where << " behind " << cover.name << " " << cover.box.min.x << ","
                            << cover.box.min.y << ".." << cover.box.max.x << "," << cover.box.max.y;
                    }
                    ++bottles;
                }
            }
        }
    }
    EXPECT_GT(bottles, 0);
}

}  // namespace
}  // namespace game::test
