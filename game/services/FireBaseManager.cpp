#include "game/services/FireBaseManager.h"

#include "engine/core/Log.h"

namespace game {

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

void FireBaseManager::OnCreate() {
    instance_.Reset(this);
}

void FireBaseManager::OnStart() {}

void FireBaseManager::OnFrame() {}

void FireBaseManager::AnalyticsLevelStart(int levelnum) {
    engine::Log::Info("Logging a level up event.");
    (void)levelnum;
}

void FireBaseManager::AnalyticsLevelComplete(int levelnum) {
    engine::Log::Info("Logging a level up event.");
    (void)levelnum;
}

void FireBaseManager::AnalyticsLevelFail(int levelnum) {
    engine::Log::Info("Logging a level up event.");
    (void)levelnum;
}

void FireBaseManager::AnalyticsSessionStart() {
    engine::Log::Info("Logging a level up event.");
}

void FireBaseManager::AnalyticsProgress() {
    engine::Log::Info("Logging a progress event.");
}

void FireBaseManager::AnalyticsScore(float score) {
    engine::Log::Info("Logging a post-score event.");
    (void)score;
}

void FireBaseManager::ResetAnalyticsData() {
    engine::Log::Info("Reset analytics data.");
}

void FireBaseManager::DebugLog(const std::string& s) {
    engine::Log::Info(s);
}

}  // namespace game
