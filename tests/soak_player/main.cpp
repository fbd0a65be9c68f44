// soak_player DATA_DIR FRAMES SEED: plays the game headless in DATA_DIR for FRAMES frames
// (negative: until killed) and writes its journal to file descriptor 3 (standard output when
// 3 is not open). Started by the soak tests.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <fmt/core.h>

#include "app/shatter/GameApp.h"
#include "engine/loop/StopSignal.h"
#include "tests/soak_player/SoakPlayer.h"

int main(int argc, char** argv) {
    engine::StopSignal::Install();
    if (argc != 4) {
        fmt::print(stderr, "usage: soak_player DATA_DIR FRAMES SEED\n");
        return 2;
    }
    const int journalFd = ::fcntl(3, F_GETFD) != -1 ? 3 : STDOUT_FILENO;
    shatter::AppOptions options;
    options.headless = true;
    options.scene = "Game";
    options.assetsDir = SHATTER_ASSETS_DIR;
    options.dataDir = argv[1];
    options.seed = std::strtoull(argv[3], nullptr, 10);
    soak::SoakPlayer player(journalFd, std::strtoll(argv[2], nullptr, 10));
    return shatter::RunGame(options, &player);
}
