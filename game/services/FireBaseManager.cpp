/*
 * Sends the game's analytics events and quits the app on the back key. At start it asks the SDK to
 * check its dependencies and, when the answer is good, turns data collection on. The event methods
 * do not wait for that check: each writes a log line, looks up the SDK service and sends if it is
 * there. Other code finds the manager through Instance, which may return null.
 */
#include "game/services/FireBaseManager.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsNames.h"

namespace game {

using platform::AnalyticsNames;

// A weak reference, so a destroyed manager reads as null and does not have to clear it.
engine::WeakRef<FireBaseManager> FireBaseManager::instance_;

void FireBaseManager::Reflect(engine::TypeBuilder<FireBaseManager>& t) {
    t.Operation("AnalyticsLevelStart", &FireBaseManager::AnalyticsLevelStart);
    t.Operation("AnalyticsLevelComplete", &FireBaseManager::AnalyticsLevelComplete);
    t.Operation("AnalyticsLevelFail", &FireBaseManager::AnalyticsLevelFail);
    t.Operation("AnalyticsSessionStart", &FireBaseManager::AnalyticsSessionStart);
    t.Operation("AnalyticsProgress", &FireBaseManager::AnalyticsProgress);
    t.Operation("AnalyticsScore", &FireBaseManager::AnalyticsScore);
    t.Operation("ResetAnalyticsData", &FireBaseManager::ResetAnalyticsData);
    t.Operation("DebugLog", &FireBaseManager::DebugLog);
}

FireBaseManager* FireBaseManager::Instance() {
    return instance_.Get();
}

platform::Analytics* FireBaseManager::Sdk() const {
    // Looked up afresh for each use; null means the world has no such service, and callers must
    // test for it.
    return World().Service<platform::Analytics>();
}

void FireBaseManager::OnCreate() {
    // Overwrites whatever was there, so after a reload the new scene's manager is the one found.
    instance_.Reset(this);
}

void FireBaseManager::OnStart() {
    platform::Analytics* sdk = Sdk();
    if (sdk == nullptr) {
        return;
    }
    // A Retry or Home reload may destroy this component before the check comes back; the
    // reloaded scene's own manager then runs its own check.
    sdk->CheckAndFixDependenciesAsync(
        [self = engine::WeakRef<FireBaseManager>(this)](platform::DependencyStatus status) {
            FireBaseManager* manager = self.Get();
            if (manager == nullptr) {
                return;
            }
            // Kept for failure as well as success; on failure collection is not enabled here and
            // only an error is logged.
            manager->dependencyStatus_ = status;
            if (status == platform::DependencyStatus::Available) {
                manager->InitializeFirebase();
            } else {
                engine::Log::ErrorF("Could not resolve all Firebase dependencies: {}",
                                    platform::DependencyStatusName(status));
            }
        });
}

void FireBaseManager::InitializeFirebase() {
    engine::Log::Info("Enabling data collection.");
    if (platform::Analytics* sdk = Sdk()) {
        sdk->SetAnalyticsCollectionEnabled(true);
    }
    engine::Log::Info("Set user properties.");
    firebaseInitialized_ = true;
}

void FireBaseManager::OnFrame() {
    // The back key is the game's own: it quits from anywhere, whatever dialog is open. A
    // full-screen ad holds the input while it is up (the back key closes the ad instead), so
    // it never quits from under one.
    const engine::Input* input = World().Service<engine::Input>();
    // Acts on the frame the key goes down; without an input service the key does nothing here.
    if (input != nullptr && input->GetBackKeyDown()) {
        World().Quit();
    }
}

void FireBaseManager::LogLevelEvent(std::string_view event, int levelnum) {
    engine::Log::Info("Logging a level up event.");
    if (platform::Analytics* sdk = Sdk()) {
        // The level number is widened to 64 bits and sent as the event's single parameter; the
        // array lives until LogEvent returns.
        const std::array<platform::AnalyticsParameter, 1> parameters{platform::AnalyticsParameter{
            std::string(AnalyticsNames::kParameterLevel), int64_t{levelnum}}};
        sdk->LogEvent(event, parameters);
    }
}

void FireBaseManager::AnalyticsLevelStart(int levelnum) {
    LogLevelEvent(AnalyticsNames::kEventLevelStart, levelnum);
}

void FireBaseManager::AnalyticsLevelComplete(int levelnum) {
    // Completion goes out under the level-up name and failure, below, under level-end; reports
    // keyed on these names depend on it.
    LogLevelEvent(AnalyticsNames::kEventLevelUp, levelnum);
}

void FireBaseManager::AnalyticsLevelFail(int levelnum) {
    LogLevelEvent(AnalyticsNames::kEventLevelEnd, levelnum);
}

void FireBaseManager::AnalyticsSessionStart() {
    engine::Log::Info("Logging a level up event.");
    if (platform::Analytics* sdk = Sdk()) {
        sdk->LogEvent(AnalyticsNames::kEventAppOpen);
    }
}

void FireBaseManager::AnalyticsProgress() {
    engine::Log::Info("Logging a progress event.");
    if (platform::Analytics* sdk = Sdk()) {
        // Single-precision 0.4 widened: the double 0.4000000059604645, on purpose.
        sdk->LogEvent("progress", "percent", static_cast<double>(0.4f));
    }
}

void FireBaseManager::AnalyticsScore(float score) {
    engine::Log::Info("Logging a post-score event.");
    if (platform::Analytics* sdk = Sdk()) {
        // Widening keeps the single-precision value exactly, so a score of 0.1 is sent as
        // 0.10000000149011612.
        sdk->LogEvent(AnalyticsNames::kEventPostScore, AnalyticsNames::kParameterScore,
                      static_cast<double>(score));
    }
}

void FireBaseManager::ResetAnalyticsData() {
    engine::Log::Info("Reset analytics data.");
    if (platform::Analytics* sdk = Sdk()) {
        sdk->ResetAnalyticsData();
    }
}

// Registered as an operation above, so scene wiring can write any text to the log.
void FireBaseManager::DebugLog(const std::string& s) {
    engine::Log::Info(s);
}

}  // namespace game
