#pragma once
// A world that runs only the simulated ad networks, frame by frame on a fixed 1/60 s clock,
// for the SDK stand-ins' tests. Handlers are owned by plain engine objects the test keeps
// (or destroys, to see their callbacks dropped).

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "platform/sim/SimulatedAdNetworks.h"

namespace platform::test {

class AdNetworksHarness {
public:
    explicit AdNetworksHarness(const AdSimSettings& settings = {})
        : world_(types_, engine::WorldDesc{SHATTER_ASSETS_DIR}),
          loop_(world_, clock_),
          networks_(SimulatedAdNetworks::Install(world_, settings)) {}
    ~AdNetworksHarness() { loop_.Shutdown(); }

    admob::MobileAds& Admob() { return networks_.Admob(); }
    orvan::OrvanAds& Orvan() { return networks_.Orvan(); }
    SimulatedAdNetworks& Networks() { return networks_; }
    engine::World& World() { return world_; }
    /// Shuts down as the game does at quit (workers joined); the world stays.
    void Quit() { loop_.Shutdown(); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            loop_.RunFrame();
        }
    }
    /// Frames of 1/60 s until `seconds` of real time have passed.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    double Now() const { return world_.Time().RealTime(); }

private:
    engine::LogCapture quiet_;
    engine::TypeRegistry types_;
    engine::World world_;
    engine::FixedClock clock_;
    engine::FrameLoop loop_;
    SimulatedAdNetworks& networks_;
};

}  // namespace platform::test
