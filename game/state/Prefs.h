#pragma once
// The game's way to the settings store: the world's store service. Keys are read at each use
// and never cached, so this is looked up, not kept.

#include "engine/scene/Component.h"
#include "engine/store/SettingsStore.h"

namespace game {

/// The store of the component's world; the application always provides one.
engine::SettingsStore& Prefs(const engine::Component& component);

/// True when a stored bonus meter is exactly full (a float compared exactly, as stored).
bool IsBonusMeterFull(const engine::SettingsStore& prefs);

}  // namespace game
