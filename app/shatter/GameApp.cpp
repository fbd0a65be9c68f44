/*
 * Picks the default data folder from the environment and drives one GameSession from start to
 * finish, passing on its exit code.
 */
#include "app/shatter/GameApp.h"

#include <cstdlib>
#include <memory>

#include "app/shatter/GameSession.h"

namespace shatter {

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "shatter-range";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "shatter-range";
    }
    return "shatter-data";
}

int RunGame(const AppOptions& options, FrameDriver* driver) {
    int exitCode = 0;
    std::unique_ptr<GameSession> session = GameSession::Start(options, driver, &exitCode);
    if (!session) {
        return exitCode;
    }
    while (session->RunFrame()) {
    }
    return session->Finish();
}

}  // namespace shatter
