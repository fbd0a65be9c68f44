// shatter-web: the game in a browser page. The page's script (shell.js) has loaded the data
// folder from IndexedDB before main runs; each animation frame of the browser runs one frame
// of the game, and the run ends the orderly way (quit hooks, the final save) when the game
// quits or the page goes away. Every durable settings write is copied to IndexedDB at once.

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/shatter/AppOptions.h"
#include "app/shatter/GameSession.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiRect.h"

// The page's side (index.html, shell.js).
EM_JS(void, PageFirstFrame, (), { Module.shatterFirstFrame(); });
EM_JS(void, PageFailed, (), { Module.shatterFailed(); });
EM_JS(void, PageEnded, (int exitCode), { Module.shatterEnded(exitCode); });
EM_JS(void, PagePersist, (), { Module.shatterPersist(); });

namespace {

std::unique_ptr<shatter::GameSession> gSession;
std::uint64_t gPersistedWrites = 0;

// Copies the data folder to IndexedDB when the store made a write durable since the last copy.
void PersistNewWrites() {
    const std::uint64_t writes = gSession->Store().DurableWrites();
    if (writes != gPersistedWrites) {
        gPersistedWrites = writes;
        PagePersist();
    }
}

// Ends the run once (the final save included) and tells the page, which offers to play again.
void EndRun() {
    if (!gSession) {
        return;
    }
    const int exitCode = gSession->Finish();
    gSession.reset();
    emscripten_cancel_main_loop();
    PagePersist();
    PageEnded(exitCode);
}

void RunFrame() {
    static bool shownAny = false;
    if (!gSession->RunFrame()) {
        EndRun();
        return;
    }
    PersistNewWrites();
    if (!shownAny) {
        shownAny = true;
        PageFirstFrame();
    }
}

void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

}  // namespace

/// Called by the page when it is hidden (1: another tab, the phone's home screen, a lost
/// picture) or shown again (0): the game goes to the background or comes back, as an app does
/// on a phone. Going away, the settings are made durable and copied to IndexedDB at once,
/// since a phone may discard a hidden page without another word.
extern "C" EMSCRIPTEN_KEEPALIVE void shatter_background(int hidden) {
    if (!gSession) {
        return;
    }
    gSession->World().NotifyApplicationPause(hidden != 0);
    if (hidden != 0) {
        gSession->Store().Flush();
        gPersistedWrites = gSession->Store().DurableWrites();
        PagePersist();  // the analytics log may have grown without a settings write
    }
}

/// Called by the page on pagehide: the quit hooks and the final save run now, as at a quit.
extern "C" EMSCRIPTEN_KEEPALIVE void shatter_quit() {
    EndRun();
}

/// Called by the page when the phone's back button or gesture went back in the page's history:
/// the game gets it as a phone's back key, at its next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void shatter_back() {
    if (gSession) {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
        PushKey(SDL_KEYUP, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
    }
}

/// For the browser test, which taps where a player would: the on-screen box of the UI object
/// at `path` in canvas pixels, as "x y width height"; "" while it is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shatter_ui_box(const char* path) {
    static std::string box;
    box.clear();
    if (!gSession) {
        return box.c_str();
    }
    const engine::GameObject* object = gSession->World().Find(path);
    const auto* rect = object ? object->GetComponent<engine::UiRect>() : nullptr;
    if (rect && object->ActiveInHierarchy() && rect->ScreenBox().Size().x > 0.0f) {
        const engine::UiBox& screen = rect->ScreenBox();
        box = std::to_string(screen.min.x) + " " + std::to_string(screen.min.y) + " " +
              std::to_string(screen.Size().x) + " " + std::to_string(screen.Size().y);
    }
    return box.c_str();
}

/// For the browser test: the stored integer `key`, 0 when absent; -1 once the run has ended.
extern "C" EMSCRIPTEN_KEEPALIVE int shatter_setting_int(const char* key) {
    return gSession ? gSession->Store().GetInt(key) : -1;
}

/// For the browser tests: the game's real time in seconds (what its waits count); -1 once the
/// run has ended.
extern "C" EMSCRIPTEN_KEEPALIVE double shatter_real_seconds() {
    return gSession ? gSession->World().Time().RealTime() : -1.0;
}

int main(int argc, char** argv) {
    shatter::AppOptions options;
    options.assetsDir = "/assets";
    options.dataDir = "/data";
    // The page passes ?sim=PATH as the one argument: a simulation file in the packed assets.
    if (argc > 1 && argv[1][0] != '\0') {
        options.simFile = options.assetsDir / argv[1];
    }
    int exitCode = 0;
    gSession = shatter::GameSession::Start(options, nullptr, &exitCode);
    if (!gSession) {
        PageFailed();
        return exitCode;
    }
    gPersistedWrites = gSession->Store().DurableWrites();
    // One game frame per animation frame of the browser; main returns and the page lives on.
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
