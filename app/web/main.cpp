// shatter-web: the game in a browser page. The page's script (shell.js) has loaded the data
// folder from IndexedDB before main runs; each animation frame of the browser runs one frame
// of the game, and the run ends the orderly way (quit hooks, the final save) when the game
// quits or the page goes away.

#include <emscripten.h>

#include <memory>
#include <string>

#include "app/shatter/AppOptions.h"
#include "app/shatter/GameSession.h"
#include "engine/core/Log.h"

// The page's side (index.html).
EM_JS(void, PageFirstFrame, (), { Module.shatterFirstFrame(); });
EM_JS(void, PageFailed, (), { Module.shatterFailed(); });
EM_JS(void, PageEnded, (int exitCode), { Module.shatterEnded(exitCode); });

namespace {

std::unique_ptr<shatter::GameSession> gSession;

// Ends the run once and tells the page, which offers to play again.
void EndRun() {
    if (!gSession) {
        return;
    }
    const int exitCode = gSession->Finish();
    gSession.reset();
    emscripten_cancel_main_loop();
    PageEnded(exitCode);
}

void RunFrame() {
    static bool shownAny = false;
    if (!gSession->RunFrame()) {
        EndRun();
        return;
    }
    if (!shownAny) {
        shownAny = true;
        PageFirstFrame();
    }
}

}  // namespace

/// Called by the page on pagehide: the quit hooks and the final save run now, as at a quit.
extern "C" EMSCRIPTEN_KEEPALIVE void shatter_quit() {
    EndRun();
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
    // One game frame per animation frame of the browser; main returns and the page lives on.
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
