// A capture of the input: both sources read nothing while it is held, a press held across its
// release stays unseen until let go, captures nest, and one outliving its system is inert.

#include "engine/input/InputCapture.h"

#include <gtest/gtest.h>

#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "tests/support/UiWorld.h"

namespace engine {
namespace {

// Plays scripted input under a held capture and compares what the two input services report during
// it and after its release. Frame plays a script and runs one frame, so frame 0 of a script is the
// very next frame. Read then gathers what both services say into a Seen, which is compared as a
// whole.
class InputCaptureTest : public ::testing::Test {
protected:
    InputCaptureTest() { input = &ui.world->AddSystem(std::make_unique<InputSystem>(*ui.world)); }
    void Frame(InputScript script) {
        input->Play(std::move(script));
        ui.loop->RunFrame();
    }
    /// Everything a game reads of "Fire1" in both sources, and the axes.
    struct Seen {
        bool controlsHeld, controlsUp, ctrlHeld, ctrlUp, keyUp, swipe;
        bool operator==(const Seen&) const = default;
    };
    // Fills Seen by position; its fields are all bool, so a swapped pair would still compile.
    // ctrlHeld and ctrlUp are the platform source's "Fire1", which left Ctrl drives.
    Seen Read() {
        const Controls& c = *ui.world->Service<Controls>();
        const Input& p = *ui.world->Service<Input>();
        return {c.GetButton("Fire1"),   c.GetButtonUp("Fire1"),    p.GetButton("Fire1"),
                p.GetButtonUp("Fire1"), p.GetKeyUp(Key::LeftCtrl), c.GetAxis("Mouse X") != 0.0f};
    }

    test::UiWorld ui{[](TypeRegistry& t) { RegisterInputComponents(t); }};
    InputSystem* input = nullptr;
};

TEST_F(InputCaptureTest, BothSourcesReadNothingAndHeldPressesStayUnseenAfterTheRelease) {
    const Seen nothing{};
    InputCapture capture = input->Capture();
    Frame(InputScript().Press(0, "Fire1").Keyboard(0, Key::LeftCtrl, true).Swipe(0, {50, 0}));
    EXPECT_EQ(Read(), nothing);

    InputCapture inner = input->Capture();
    // The outer one goes first: captures need not be released in the reverse of the order they
    // were taken.
    capture.Release();
    EXPECT_TRUE(input->IsCaptured()) << "captures nest";
    inner.Release();
    EXPECT_FALSE(input->IsCaptured());
    ui.loop->RunFrame();
    EXPECT_EQ(Read(), nothing) << "still held, but pressed under the capture";
    Frame(InputScript().Release(0, "Fire1").Keyboard(0, Key::LeftCtrl, false));
    EXPECT_EQ(Read(), nothing) << "their release is no up edge";

    Frame(InputScript().Press(0, "Fire1").Keyboard(0, Key::LeftCtrl, true).Swipe(0, {50, 0}));
    // The read below sees the release frame: up edges in both sources, nothing held, and the swipe
    // of the frame before no longer on the axis.
    Frame(InputScript().Release(0, "Fire1").Keyboard(0, Key::LeftCtrl, false));
    EXPECT_EQ(Read(), (Seen{false, true, false, true, true, false})) << "new presses are seen";
}

TEST_F(InputCaptureTest, ThisFramesEdgesGoWithTheCaptureAndTheHolderStillSeesTheBackKey) {
    InputCapture capture = input->Capture();
    Frame(InputScript().Keyboard(0, Key::Escape, true).Press(0, "Fire1").Release(0, "Fire1"));
    EXPECT_TRUE(capture.BackKeyDown());
    EXPECT_FALSE(ui.world->Service<Input>()->GetBackKeyDown());
    // The edges of this frame stay hidden even now; otherwise an Escape that closed a dialog would
    // reach the game too.
    capture.Release();  // mid-frame, as a close button's click does
    EXPECT_FALSE(ui.world->Service<Input>()->GetBackKeyDown());
    EXPECT_FALSE(ui.world->Service<Controls>()->GetButtonUp("Fire1"));
    EXPECT_FALSE(capture.BackKeyDown()) << "released";
}

TEST(InputCapture, OneOutlivingItsSystemIsInert) {
    test::UiWorld ui{[](TypeRegistry& t) { RegisterInputComponents(t); }};
    // Kept out of the world so that the test can destroy it while the capture is still alive.
    auto system = std::make_unique<InputSystem>(*ui.world);
    InputCapture capture = system->Capture();
    system.reset();
    EXPECT_FALSE(capture.IsHeld());
    EXPECT_FALSE(capture.BackKeyDown());
    capture.Release();
}

}  // namespace
}  // namespace engine
