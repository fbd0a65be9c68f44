// Kills a process in the middle of saving settings, over and over, and checks what it left:
// the file always loads cleanly, holds one whole frame the process really wrote, and is never
// older than a frame the process had seen become durable.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "engine/core/LogCapture.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/CrashChildProcess.h"
#include "tests/support/CrashFrame.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using test::CrashChildProcess;
using Clock = CrashChildProcess::Clock;

void RunKills(int kills, std::uint32_t seed) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    const std::string program = std::string(SHATTER_BIN_DIR) + "/store_crash_child";
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    test::TempDir dir;
    const auto file = dir.File("profile/settings.dat");
    std::mt19937 rng(seed);
    int onDisk = 0;     // the frame the file held at the last check; 0 = empty
    int nextValue = 1;  // frame values only grow across children
    int progressed = 0;
    const auto start = Clock::now();

    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill));
        CrashChildProcess child(program, file, nextValue);
        ASSERT_TRUE(child.Running()) << "cannot start " << program << ": "
                                     << std::system_category().message(child.SpawnError());
        // One kill in five lands anywhere from the start (loading included); the rest wait for
        // the first frame, so a slow start (sanitizers) still leaves time for writes.
        const bool early = rng() % 5 == 0;
        const auto delay = std::chrono::microseconds(early ? rng() % 3000 : rng() % 15000);
        if (!early) {
            ASSERT_TRUE(child.ReadUntil(Clock::now() + std::chrono::seconds(30), [&] {
                return child.Seen().firstStarted != 0;
            })) << "the child died on its own";
            ASSERT_NE(child.Seen().firstStarted, 0) << "the child never started a frame";
        }
        ASSERT_TRUE(child.ReadUntil(Clock::now() + delay, [] { return false; }))
            << "the child died on its own";
        const int status = child.KillAndDrain();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended with status " << status;
        const CrashChildProcess::Reports& seen = child.Seen();

        LogCapture cap;
        SettingsStore store(file);
        ASSERT_TRUE(cap.Lines().empty()) << cap.Lines()[0].text;
        const Result<int> frame = test::CrashFrame::Read(store);
        ASSERT_TRUE(frame.Ok()) << "torn frame: " << frame.Error();
        const bool startedThisRun =
            seen.firstStarted != 0 && *frame >= seen.firstStarted && *frame <= seen.lastStarted;
        ASSERT_TRUE(*frame == onDisk || startedThisRun)
            << "frame " << *frame << " was never written";
        ASSERT_GE(*frame, seen.lastDurable) << "a frame reported durable was lost";
        progressed += *frame > onDisk ? 1 : 0;
        onDisk = *frame;
        nextValue = std::max(nextValue, seen.lastStarted + 1);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%d kills in %.1f s; %d found a newer frame on disk, last frame %d\n", kills,
                seconds, progressed, onDisk);
    // Most kills come after milliseconds of frames; if hardly any saw progress, the test was
    // not exercising writes at all.
    EXPECT_GT(progressed, kills / 4);
}

TEST(SettingsStoreCrash, SurvivesRandomKills) {
    RunKills(200, 20240611u);
}

// `make soak` sets SHATTER_SOAK_KILLS (10,000) for a long run with another seed.
TEST(SettingsStoreSoak, SurvivesManyRandomKills) {
    const char* kills = std::getenv("SHATTER_SOAK_KILLS");
    if (kills == nullptr) {
        GTEST_SKIP() << "set SHATTER_SOAK_KILLS to run";
    }
    RunKills(std::atoi(kills), 777u);
}

}  // namespace
}  // namespace engine
