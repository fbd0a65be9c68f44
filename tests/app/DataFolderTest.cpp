// One data folder, one copy of the game: a second copy (or --set) meanwhile exits 1 with one
// line and writes nothing; and a SIGTERM or SIGINT at any moment of a run, the first
// milliseconds included, is an orderly quit that exits 0 and loses nothing. The game is
// started with the two signals blocked, as a launcher may, so that one sent while the system
// still loads its libraries waits for its handlers.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/PipedChild.h"
#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

namespace {

using shatter::test::PipedChild;
using shatter::test::RunBinary;

// The game running headless on `data` until stopped, its log collected.
class Game {
public:
    explicit Game(const std::filesystem::path& data)
        : child_(
              {std::string(SHATTER_BIN_DIR) + "/shatter", "--headless", "--data-dir",
               data.string()},
              STDERR_FILENO, [this](std::string& unread) { log_ += std::exchange(unread, {}); }, {},
              /*blockStops=*/true) {}
    PipedChild& Child() { return child_; }
    const std::string& Log() const { return log_; }

private:
    std::string log_;
    PipedChild child_;  // last: its reader writes log_
};

int StoredLevel(const std::filesystem::path& data) {
    const auto run = RunBinary("shatter", "--dump-settings --data-dir " + data.string());
    const auto json = nlohmann::json::parse(run.output, nullptr, false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return json.is_object() && json.contains("CurrentLevel")
               ? json["CurrentLevel"]["value"].get<int>()
               : -1;
}

// A player's progress at `level`, past the first run's defaults.
void SeedProgress(const std::filesystem::path& data, int level) {
    for (const std::string& key :
         {std::string("preferancesSet=1"), "CurrentLevel=" + std::to_string(level)}) {
        ASSERT_EQ(RunBinary("shatter", "--set " + key + " --data-dir " + data.string()).exitCode,
                  0);
    }
}

// Whether process `pid` holds an flock on `file`, as /proc/locks lists it ("1: FLOCK
// ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF"). Looking takes no lock: a probe that
// locked the file itself could make the game starting meanwhile find it busy and quit.
bool HoldsFlock(pid_t pid, const std::filesystem::path& file) {
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0) {
        return false;
    }
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, device;
        pid_t holder = 0;
        if (fields >> number >> kind >> advisory >> access >> holder >> device && kind == "FLOCK" &&
            holder == pid && device.ends_with(":" + std::to_string(named.st_ino))) {
            return true;
        }
    }
    return false;
}

// Waits until the running game holds the data folder's lock.
void WaitForLock(Game& game, const std::filesystem::path& data) {
    const pid_t pid = game.Child().Pid();
    const auto held = [&] { return HoldsFlock(pid, data / "shatter.lock"); };
    // Looked at again at least every 20 ms: the game need not write anything once it holds it.
    const auto until = PipedChild::Clock::now() + std::chrono::seconds(60);
    while (!held() && PipedChild::Clock::now() < until) {
        ASSERT_TRUE(
            game.Child().ReadUntil(PipedChild::Clock::now() + std::chrono::milliseconds(20), held))
            << "the game ended before taking the lock:\n"
            << game.Log();
    }
    ASSERT_TRUE(held()) << "the game did not take the lock within a minute\n" << game.Log();
}

TEST(DataFolder, ASecondCopyExitsWithOneLineAndWritesNothing) {
    engine::test::TempDir dir;
    const auto data = dir.Path() / "data";
    SeedProgress(data, 3);
    Game first(data);
    WaitForLock(first, data);

    for (const std::string args :
         {"--headless --frames 30 --set CurrentLevel=0", "--headless --frames 30"}) {
        SCOPED_TRACE(args);
        const auto second = RunBinary("shatter", args + " --data-dir " + data.string());
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_EQ(second.output, "[error] another copy of the game uses the data folder " +
                                     data.string() +
                                     "; quit it first (or pass another --data-dir)\n");
    }
    EXPECT_EQ(StoredLevel(data), 3) << "reading works while the game runs";

    const int status = first.Child().SignalAndWait(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << first.Log();
    EXPECT_EQ(StoredLevel(data), 3);
    EXPECT_EQ(RunBinary("shatter", "--set CurrentLevel=4 --data-dir " + data.string()).exitCode, 0)
        << "the lock went with the first copy";
}

TEST(DataFolder, ASignalAtAnyMomentIsAnOrderlyQuit) {
    engine::test::TempDir dir;
    const auto data = dir.Path() / "data";
    SeedProgress(data, 2);
    int run = 0;
    for (const int millis : {0, 1, 3, 10, 30, 100, 300, 1000}) {
        for (const int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(::testing::Message() << strsignal(signal) << " after " << millis << " ms");
            Game game(data);
            game.Child().ReadUntil(PipedChild::Clock::now() + std::chrono::milliseconds(millis),
                                   [] { return false; });
            const int status = game.Child().SignalAndWait(signal);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << game.Log();
            EXPECT_EQ(game.Log().find("[error]"), std::string::npos) << game.Log();
            EXPECT_FALSE(std::filesystem::exists(data / "settings.dat.starting"))
                << "an orderly quit is not a crash";
            EXPECT_EQ(StoredLevel(data), 2);
            ++run;
        }
    }
    EXPECT_EQ(run, 16);
}

}  // namespace
