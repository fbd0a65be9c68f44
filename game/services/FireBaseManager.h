#pragma once
// Reports the game's level events to analytics and quits the game on the back key. A
// component of the scene data (the game scene and the splash); the level flow reaches the
// most recently created one through Instance(). Talks to the world service
// platform::Analytics; without one (tests of other areas) it writes its lines and sends
// nothing.

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"
#include "platform/analytics/DependencyStatus.h"

namespace platform {
class Analytics;
}

namespace game {

class FireBaseManager final : public engine::Component {
public:
    static constexpr const char* kTypeName = "FireBaseManager";
    static void Reflect(engine::TypeBuilder<FireBaseManager>& t);

    /// The most recently created FireBaseManager, or null when none is alive: callers then
    /// make no report. Not owned.
    static FireBaseManager* Instance();

    void OnCreate() override;
    /// Starts the dependency check; collection is enabled when it reports the SDK available.
    void OnStart() override;
    /// Quits the application when the back key went down in this frame.
    void OnFrame() override;

    /// A level began; levelnum is the stored 0-based level plus 1.
    void AnalyticsLevelStart(int levelnum);
    /// A level's completion dialog opened; levelnum is the stored level after the advance.
    void AnalyticsLevelComplete(int levelnum);
    /// A level's failure dialog opened; levelnum is the number its start reported.
    void AnalyticsLevelFail(int levelnum);
    void AnalyticsSessionStart();
    /// Always reports a progress of single-precision 0.4.
    void AnalyticsProgress();
    void AnalyticsScore(float score);
    /// Asks analytics to forget the data it collected on this device.
    void ResetAnalyticsData();
    /// Writes s to the debug log.
    void DebugLog(const std::string& s);

    /// The dependency check's result; UnavailableOther until it arrives.
    platform::DependencyStatus DependencyStatus() const { return dependencyStatus_; }
    /// Data collection has been switched on.
    bool FirebaseInitialized() const { return firebaseInitialized_; }

private:
    void InitializeFirebase();
    void LogLevelEvent(std::string_view event, int levelnum);
    platform::Analytics* Sdk() const;

    static engine::WeakRef<FireBaseManager> instance_;

    platform::DependencyStatus dependencyStatus_ = platform::DependencyStatus::UnavailableOther;
    bool firebaseInitialized_ = false;
};

}  // namespace game
