#pragma once
// Drives a SettingsStore from the frame loop: the frame's changes go to the writer at the end
// of every frame, and the last ones are made durable at shutdown. Owned by the World; the
// store itself is owned by the application and outlives the world.

#include "engine/loop/Subsystem.h"
#include "engine/store/SettingsStore.h"

namespace engine {

class SettingsStoreSystem final : public Subsystem {
public:
    explicit SettingsStoreSystem(SettingsStore& store) : store_(store) {}

    void OnFrameEnd() override { store_.EndFrame(); }
    void OnShutdown() override { store_.Flush(); }

private:
    SettingsStore& store_;
};

}  // namespace engine
