// The inspector in a real window (Mesa's software GL, no display): F1 shows and hides it and
// never reaches the game; while it is shown, presses over its windows and keys pressed with
// the mouse over them stay with it, the rest of the screen plays on, and Escape is always
// the game's back key. On an OpenGL ES context there is no inspector, and no GL fault.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/inspector/Inspector.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "engine/window/DesktopRuntime.h"
#include "tests/support/OffscreenVideo.h"

namespace engine {
namespace {

// Which side gets an input depends on where the mouse is, so the tests use one point on each side.
// Both rely on the default window size and the inspector's layout, and the first test checks them
// with IsOverOverlay.
constexpr Vec2 kOverTree{40.0f, 300.0f};   // inside the object tree, left edge of the screen
constexpr Vec2 kOverGame{640.0f, 360.0f};  // the middle of the screen, left free

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

// Motion and button events keep their position in different members of the SDL_Event union, so the
// type decides which one is filled. Buttons are always the left one.
SDL_Event Mouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
    }
    return e;
}

class InspectorInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseOffscreenVideo();
        DesktopDesc desc;
        desc.window.title = "Inspector test";
        desc.window.hidden = true;
        desc.window.vsync = false;
        desc.assetsDir = SHATTER_ASSETS_DIR;
        desktop = test::OpenOrFail([&] { return DesktopRuntime::Open(desc); });
        ASSERT_NE(desktop, nullptr);
        world = std::make_unique<World>(types, WorldDesc{SHATTER_ASSETS_DIR});
        world->CreateObject("Level");
        desktop->AttachWindow(*world);
        input = &world->AddSystem(std::make_unique<InputSystem>(*world));
        desktop->ConnectInput(*input);
        desktop->AttachRenderer(*world);
        desktop->Render()->SetPresenter({});
        inspector =
            test::WithDriverAllocations([&] { return Inspector::Install(*world, *desktop); });
        ASSERT_NE(inspector, nullptr);
        loop = std::make_unique<FrameLoop>(*world, clock);
    }

    // Delivers the event as the window's pump would, then runs the frame that reads it.
    void Send(const SDL_Event& event) {
        // Each event gets a frame of its own, so a GetKeyDown or GetMouseButtonUp right after Send
        // speaks of that event alone.
        desktop->Window().HandleEvent(event, *world);
        test::WithDriverAllocations([&] { loop->RunFrame(); });
    }
    // Takes two frames, and only the one with the key going down switches the inspector.
    void PressF1() {
        Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1));
        Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F1));
    }
    // Reads the platform's input as the game sees it, after the inspector has kept what it wants.
    Input& Game() { return input->Platform(); }

    // Members are destroyed from the bottom up: the loop goes before the world it runs, and the
    // world before the desktop and the types it was set up with.
    TypeRegistry types;
    std::unique_ptr<DesktopRuntime> desktop;
    std::unique_ptr<World> world;
    InputSystem* input = nullptr;
    Inspector* inspector = nullptr;
    FixedClock clock;
    std::unique_ptr<FrameLoop> loop;
};

TEST_F(InspectorInputTest, F1ShowsAndHidesTheInspectorAndIsNeverTheGames) {
    ASSERT_FALSE(inspector->IsVisible());
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1));
    EXPECT_TRUE(inspector->IsVisible());
    EXPECT_FALSE(Game().GetKeyDown(Key::F1));
    EXPECT_FALSE(Game().GetKey(Key::F1));
    ASSERT_FALSE(inspector->Tree().Rows().empty()) << "drawn while shown";
    // Row 0 is the heading of the scene group, so the first object is in row 1.
    EXPECT_EQ(inspector->Tree().Rows()[1].label, "Level");
    EXPECT_TRUE(inspector->IsOverOverlay(kOverTree));
    EXPECT_FALSE(inspector->IsOverOverlay(kOverGame));

    // The release must not switch it back, or the inspector would show only while F1 is held.
    Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F1));
    EXPECT_TRUE(inspector->IsVisible());
    PressF1();
    EXPECT_FALSE(inspector->IsVisible());
    EXPECT_FALSE(Game().GetKeyDown(Key::F1));
}

TEST_F(InspectorInputTest, WhileShownInputOverItStaysWithItAndTheRestReachesTheGame) {
    struct Case {
        const char* name;
        Vec2 pointer;
        // For the click cases gameKey is not read, and the Space given there only fills the field.
        SDL_Scancode key;  // SDL_SCANCODE_UNKNOWN: a left click instead
        engine::Key gameKey;
        bool reachesGame;
    };
    // The cases share one inspector and one input system, so each releases what it pressed before
    // the next begins.
    const Case cases[] = {
        {"a click on the tree", kOverTree, SDL_SCANCODE_UNKNOWN, Key::Space, false},
        {"a click on the game", kOverGame, SDL_SCANCODE_UNKNOWN, Key::Space, true},
        {"Space with the mouse on the tree", kOverTree, SDL_SCANCODE_SPACE, Key::Space, false},
        {"Space with the mouse on the game", kOverGame, SDL_SCANCODE_SPACE, Key::Space, true},
        {"Escape with the mouse on the tree", kOverTree, SDL_SCANCODE_ESCAPE, Key::Escape, true},
    };
    PressF1();
    ASSERT_TRUE(inspector->IsVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mouse moves first, because a key goes to the inspector or the game by where the
        // mouse is when it is pressed.
        Send(Mouse(SDL_MOUSEMOTION, c.pointer));
        if (c.key == SDL_SCANCODE_UNKNOWN) {
            Send(Mouse(SDL_MOUSEBUTTONDOWN, c.pointer));
            // Checked between the press and the release, as GetMouseButtonDown holds for one frame
            // only.
            EXPECT_EQ(Game().GetMouseButtonDown(0), c.reachesGame);
            EXPECT_EQ(Game().GetButtonDown("Fire1"), c.reachesGame);
            Send(Mouse(SDL_MOUSEBUTTONUP, c.pointer));
            EXPECT_EQ(Game().GetMouseButtonUp(0), c.reachesGame);
        } else {
            Send(KeyEvent(SDL_KEYDOWN, c.key));
            EXPECT_EQ(Game().GetKeyDown(c.gameKey), c.reachesGame);
            Send(KeyEvent(SDL_KEYUP, c.key));
            EXPECT_EQ(Game().GetKeyUp(c.gameKey), c.reachesGame);
        }
    }
}

TEST_F(InspectorInputTest, APressItTookKeepsItsDragAndReleaseAfterItCloses) {
    PressF1();
    Send(Mouse(SDL_MOUSEBUTTONDOWN, kOverTree));
    // Closes the inspector while the mouse button is still down. The press stays with the
    // inspector, so the game must not get a release for a press it never saw.
    PressF1();
    ASSERT_FALSE(inspector->IsVisible());
    // The pointer is over the game and the inspector is hidden, so nothing but the earlier press
    // can keep this drag and release from the game.
    Send(Mouse(SDL_MOUSEMOTION, kOverGame));
    Send(Mouse(SDL_MOUSEBUTTONUP, kOverGame));
    EXPECT_FALSE(Game().GetMouseButtonUp(0));
    EXPECT_FALSE(Game().GetMouseButton(0));

    // Hidden, the same spot is the game's.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, kOverTree));
    // The captured press ended with its release, so the next one is the game's again.
    EXPECT_TRUE(Game().GetMouseButtonDown(0));
}

TEST(InspectorOnGles, IsNotInstalledAndLeavesTheFrameFreeOfGlErrors) {
    test::UseOffscreenVideo();
    DesktopDesc desc;
    desc.window.title = "Inspector test";
    desc.window.hidden = true;
    desc.window.vsync = false;
    desc.window.gles = true;
    desc.assetsDir = SHATTER_ASSETS_DIR;
    auto desktop = test::OpenOrFail([&] { return DesktopRuntime::Open(desc); });
    ASSERT_NE(desktop, nullptr);
    TypeRegistry types;
    World world(types, {SHATTER_ASSETS_DIR});
    desktop->AttachWindow(world);
    desktop->AttachRenderer(world);
    FixedClock clock;
    FrameLoop loop(world, clock);
    LogCapture log;
    EXPECT_EQ(Inspector::Install(world, *desktop), nullptr);
    EXPECT_TRUE(log.Contains("inspector: not available on an OpenGL ES context"));
    desktop->Window().HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1), world);
    test::WithDriverAllocations([&] { loop.RunFrame(); });
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
}

}  // namespace
}  // namespace engine
