// The whole game killed at random while the bot plays on in one data folder, stopped by
// SIGTERM or SIGINT at random, started twice on one folder, and played for a long stretch:
// after every kill the next start loads the stored progress, which is never behind a
// completion the game had seen become durable, and the game plays on; every stop signal is an
// orderly quit that saves everything; of two copies one plays and the other never starts; a
// long play keeps its memory flat and logs no error.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "tests/soak/SoakChild.h"
#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

namespace soak::test {
namespace {

using Clock = SoakChild::Clock;

struct Progress {
    int level = 0;
    int coins = 0;
};

// The stored level and coins as support reads them, with `shatter --dump-settings`. Any line
// besides the JSON (a warning about a damaged file) fails the read.
engine::Result<Progress> ReadStored(const std::filesystem::path& dataDir) {
    const auto run =
        shatter::test::RunBinary("shatter", "--dump-settings --data-dir " + dataDir.string());
    const auto json = nlohmann::json::parse(run.output, nullptr, false);
    if (run.exitCode != 0 || json.is_discarded() || !json.is_object()) {
        return engine::Error{
            fmt::format("--dump-settings exited {}: {}", run.exitCode, run.output)};
    }
    const auto value = [&](const char* key) {
        return json.contains(key) ? json[key]["value"].get<int>() : 0;
    };
    return Progress{value("CurrentLevel"), value("totalCoins")};
}

// A journal line "<word> <a> <b>" as its two numbers; nullopt for another word.
std::optional<Progress> Numbers(const std::string& line, std::string_view word) {
    if (line.rfind(word, 0) != 0 || line.size() <= word.size() || line[word.size()] != ' ') {
        return std::nullopt;
    }
    std::istringstream in(line.substr(word.size()));
    Progress p;
    in >> p.level >> p.coins;
    return p;
}

// The last lines of a player's log, where a sanitizer's report or a fatal error would be.
std::string LogTail(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::move(line));
    }
    std::string tail;
    for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) {
        tail += lines[i] + "\n";
    }
    return tail;
}

bool Started(const SoakChild& child) {
    const auto& lines = child.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& l) { return l.rfind("start ", 0) == 0; });
}

void RunKills(int kills, uint32_t seed) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    ASSERT_TRUE(std::filesystem::exists(std::string(SHATTER_BIN_DIR) + "/soak_player"));
    engine::test::TempDir dir;
    const auto data = dir.Path() / "data";
    const auto log = dir.Path() / "player.log";
    std::mt19937 rng(seed);
    Progress stored;   // what the last check read from the disk
    Progress durable;  // the furthest completion any run saw become durable
    int completions = 0;
    int durables = 0;
    const auto start = Clock::now();

    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill));
        SoakChild child(data, log, -1, seed + static_cast<uint32_t>(kill));
        ASSERT_TRUE(child.Running()) << std::system_category().message(child.SpawnError());
        // One kill in five lands anywhere in the start (loading the scene and the store); the
        // rest wait for the start and then let a few levels go by.
        const bool early = rng() % 5 == 0;
        if (!early) {
            ASSERT_TRUE(child.ReadUntil(Clock::now() + std::chrono::seconds(60),
                                        [&] { return Started(child); }))
                << "the game ended on its own before it started:\n"
                << LogTail(log);
            ASSERT_TRUE(Started(child)) << "the game did not start within a minute";
        }
        const auto delay = std::chrono::milliseconds(early ? rng() % 300 : rng() % 1500);
        ASSERT_TRUE(child.ReadUntil(Clock::now() + delay, [] { return false; }))
            << "the game ended on its own:\n"
            << LogTail(log);
        const int status = child.KillAndDrain();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        for (const std::string& line : child.Lines()) {
            if (const auto loaded = Numbers(line, "start")) {
                ASSERT_TRUE(loaded->level == stored.level && loaded->coins == stored.coins)
                    << "the start loaded level " << loaded->level << ", coins " << loaded->coins
                    << " but the disk held level " << stored.level << ", coins " << stored.coins;
            } else if (const auto done = Numbers(line, "durable")) {
                durable.level = std::max(durable.level, done->level);
                durable.coins = std::max(durable.coins, done->coins);
                ++durables;
            }
            completions += line.rfind("completed", 0) == 0 ? 1 : 0;
            EXPECT_NE(line.rfind("error", 0), 0u) << line;
        }
        const engine::Result<Progress> now = ReadStored(data);
        ASSERT_TRUE(now.Ok()) << now.Error();
        ASSERT_GE(now->level, durable.level) << "a completed level's advance was lost";
        ASSERT_GE(now->coins, durable.coins) << "a completed level's coins were lost";
        // The bot never spends coins, so neither number may ever go back.
        ASSERT_GE(now->level, stored.level);
        ASSERT_GE(now->coins, stored.coins);
        stored = *now;
    }

    // And the game plays on from there.
    SoakChild last(data, log, 60 * 30, seed + static_cast<uint32_t>(kills));
    const int status = last.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                               << LogTail(log);
    ASSERT_FALSE(last.Lines().empty());
    const auto loaded = Numbers(last.Lines().front(), "start");
    ASSERT_TRUE(loaded && loaded->level == stored.level && loaded->coins == stored.coins)
        << last.Lines().front();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "%d kills in %.1f s: %d levels completed, %d seen durable, none lost; "
        "level %d, %d coins at the end\n",
        kills, seconds, completions, durables, stored.level, stored.coins);
    // Most kills come after a few levels' play; with hardly any completion the kills were not
    // landing on the moments that matter.
    EXPECT_GT(durables, kills / 4);
}

// The settings file's bytes, to show a run wrote nothing.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// SIGTERM or SIGINT at random moments of a run, from its first millisecond (the player is
// started with both blocked, so one sent while its libraries still load waits for its
// handlers): every run exits 0 through the orderly quit, the stored progress holds everything
// the run had reached, the start marker is gone, and a run stopped before its scene loaded
// wrote nothing.
void RunStops(int stops, uint32_t seed) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    engine::test::TempDir dir;
    const auto data = dir.Path() / "data";
    const auto log = dir.Path() / "player.log";
    std::mt19937 rng(seed);
    Progress stored;
    int beforeStart = 0;
    int reachedLevels = 0;
    const auto start = Clock::now();
    for (int stop = 0; stop < stops; ++stop) {
        SCOPED_TRACE(fmt::format("stop {}", stop));
        const std::string before = FileBytes(data / "settings.dat");
        SoakChild child(data, log, -1, seed + static_cast<uint32_t>(stop));
        ASSERT_TRUE(child.Running()) << std::system_category().message(child.SpawnError());
        // One stop in three lands in the first 300 ms (the start); the rest anywhere in the
        // first three seconds, a level or two in.
        const auto delay =
            std::chrono::microseconds(rng() % 3 == 0 ? rng() % 300'000 : rng() % 3'000'000);
        ASSERT_TRUE(child.ReadUntil(Clock::now() + delay, [] { return false; }))
            << "the game ended on its own:\n"
            << LogTail(log);
        const int signal = rng() % 2 == 0 ? SIGTERM : SIGINT;
        const int status = child.SignalAndWait(signal);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << strsignal(signal) << " after " << delay.count() << " us: status " << status << "\n"
            << LogTail(log);
        ASSERT_FALSE(std::filesystem::exists(data / "settings.dat.starting"))
            << "an orderly quit left the start marker";

        Progress reached = stored;
        bool started = false;
        for (const std::string& line : child.Lines()) {
            if (const auto loaded = Numbers(line, "start")) {
                started = true;
                ASSERT_TRUE(loaded->level == stored.level && loaded->coins == stored.coins)
                    << "the start loaded level " << loaded->level << ", coins " << loaded->coins
                    << " but the disk held level " << stored.level << ", coins " << stored.coins;
            } else if (const auto done = Numbers(line, "reached")) {
                reached.level = std::max(reached.level, done->level);
                reached.coins = std::max(reached.coins, done->coins);
                ++reachedLevels;
            }
            EXPECT_NE(line.rfind("error", 0), 0u) << line;
        }
        if (!started) {
            ++beforeStart;
            ASSERT_EQ(FileBytes(data / "settings.dat"), before)
                << "a run stopped before its scene loaded wrote its settings";
        }
        const engine::Result<Progress> now = ReadStored(data);
        ASSERT_TRUE(now.Ok()) << now.Error();
        ASSERT_GE(now->level, reached.level) << "the quit did not save the level reached";
        ASSERT_GE(now->coins, reached.coins) << "the quit did not save the coins earned";
        stored = *now;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "%d stop signals in %.1f s: every one exited 0; %d before the scene loaded (nothing "
        "written), %d levels completed, all stored; level %d, %d coins at the end\n",
        stops, seconds, beforeStart, reachedLevels, stored.level, stored.coins);
}

// Two copies started on one folder at random moments of each other's start: one plays, the
// other exits 1 with the one line and never starts, and the stored progress never goes back.
void RunTwoCopies(int rounds, uint32_t seed) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    engine::test::TempDir dir;
    const auto data = dir.Path() / "data";
    std::mt19937 rng(seed);
    Progress stored;
    int firstWon = 0;
    const auto start = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        SoakChild first(data, dir.Path() / "first.log", -1,
                        seed + 2 * static_cast<uint32_t>(round));
        const auto delay = std::chrono::microseconds(rng() % 2'000'000);
        ASSERT_TRUE(first.ReadUntil(Clock::now() + delay, [] { return false; }));
        SoakChild second(data, dir.Path() / "second.log", 600,
                         seed + 2 * static_cast<uint32_t>(round) + 1);
        const int secondStatus = second.Wait();
        const int firstStatus = first.SignalAndWait(SIGTERM);
        const bool secondLost = WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 1;
        SoakChild& loser = secondLost ? second : first;
        const int loserStatus = secondLost ? secondStatus : firstStatus;
        const int winnerStatus = secondLost ? firstStatus : secondStatus;
        const auto loserLog = dir.Path() / (secondLost ? "second.log" : "first.log");
        ASSERT_TRUE(WIFEXITED(winnerStatus) && WEXITSTATUS(winnerStatus) == 0)
            << "winner status " << winnerStatus;
        ASSERT_TRUE(WIFEXITED(loserStatus) && WEXITSTATUS(loserStatus) == 1)
            << "loser status " << loserStatus << "\n"
            << LogTail(loserLog);
        ASSERT_NE(LogTail(loserLog).find("another copy of the game uses the data folder " +
                                         data.string()),
                  std::string::npos)
            << LogTail(loserLog);
        for (const std::string& line : loser.Lines()) {
            ASSERT_NE(line.rfind("start", 0), 0u)
                << "the copy that lost the folder started: " << line;
        }
        firstWon += secondLost ? 1 : 0;
        const engine::Result<Progress> now = ReadStored(data);
        ASSERT_TRUE(now.Ok()) << now.Error();
        ASSERT_GE(now->level, stored.level) << "progress went back";
        ASSERT_GE(now->coins, stored.coins) << "coins went back";
        stored = *now;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "%d rounds of two copies in %.1f s: the first started won %d, the second %d; each time "
        "the other exited 1 without starting; level %d, %d coins at the end, never back\n",
        rounds, seconds, firstWon, rounds - firstWon, stored.level, stored.coins);
}

int EnvCount(const char* name) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : 0;
}

TEST(GameKill, ProgressSurvivesRandomKills) {
    RunKills(20, 4242u);
}

// `make soak` sets SHATTER_SOAK_GAME_KILLS (300) for a long run with another seed.
TEST(GameKillSoak, ProgressSurvivesManyRandomKills) {
    const int kills = EnvCount("SHATTER_SOAK_GAME_KILLS");
    if (kills <= 0) {
        GTEST_SKIP() << "set SHATTER_SOAK_GAME_KILLS to run";
    }
    RunKills(kills, 91u);
}

TEST(GameStop, StopSignalsAreOrderlyQuits) {
    RunStops(10, 777u);
}

// `make soak` sets SHATTER_SOAK_STOPS (300).
TEST(GameStopSoak, ManyStopSignalsAreOrderlyQuits) {
    const int stops = EnvCount("SHATTER_SOAK_STOPS");
    if (stops <= 0) {
        GTEST_SKIP() << "set SHATTER_SOAK_STOPS to run";
    }
    RunStops(stops, 31u);
}

TEST(GameTwoCopies, OneCopyPlaysAndTheOtherNeverStarts) {
    RunTwoCopies(4, 99u);
}

// `make soak` sets SHATTER_SOAK_TWO_COPIES (100).
TEST(GameTwoCopiesSoak, OneCopyPlaysAndTheOtherNeverStarts) {
    const int rounds = EnvCount("SHATTER_SOAK_TWO_COPIES");
    if (rounds <= 0) {
        GTEST_SKIP() << "set SHATTER_SOAK_TWO_COPIES to run";
    }
    RunTwoCopies(rounds, 123u);
}

// `make soak` sets SHATTER_SOAK_PLAY_SECONDS (3600): that much play at 1/60 s frames, run as
// fast as the machine goes.
TEST(GameLongPlaySoak, MemoryStaysFlatAndNoErrorIsLogged) {
    const int seconds = EnvCount("SHATTER_SOAK_PLAY_SECONDS");
    if (seconds <= 0) {
        GTEST_SKIP() << "set SHATTER_SOAK_PLAY_SECONDS to run";
    }
    engine::test::TempDir dir;
    const auto start = Clock::now();
    const auto log = dir.Path() / "player.log";
    SoakChild child(dir.Path() / "data", log, int64_t{60} * seconds, 5u);
    ASSERT_TRUE(child.Running()) << std::system_category().message(child.SpawnError());
    const int status = child.Wait();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                               << LogTail(log);

    struct Sample {
        long frame, rss, hwm;
    };
    std::vector<Sample> samples;
    int completions = 0;
    int failures = 0;
    for (const std::string& line : child.Lines()) {
        Sample s{};
        if (std::sscanf(line.c_str(), "memory %ld %ld %ld", &s.frame, &s.rss, &s.hwm) == 3) {
            samples.push_back(s);
        }
        completions += line.rfind("completed", 0) == 0 ? 1 : 0;
        failures += line.rfind("failed", 0) == 0 ? 1 : 0;
        EXPECT_NE(line.rfind("error", 0), 0u) << line;
    }
    ASSERT_GE(samples.size(), 3u) << "fewer than two minutes of play";
    std::printf("%d s of play in %.0f s: %d levels completed, %d failed\n", seconds, wall,
                completions, failures);
    const auto print = [](const Sample& s) {
        std::printf("  %6.0f s  VmRSS %6.1f MiB  VmHWM %6.1f MiB\n", s.frame / 60.0, s.rss / 1024.0,
                    s.hwm / 1024.0);
    };
    const size_t every = std::max<size_t>(1, samples.size() / 12);
    for (size_t i = 0; i < samples.size(); i += every) {
        print(samples[i]);
    }
    if ((samples.size() - 1) % every != 0) {
        print(samples.back());
    }
    // samples[1] is taken at the end of the first minute.
    const long firstMinute = samples[1].hwm;
    const long peak = samples.back().hwm;
    EXPECT_LE(peak, firstMinute + firstMinute / 10)
        << "peak " << peak << " KiB against " << firstMinute << " KiB in the first minute";
    EXPECT_GT(completions, 0);
}

}  // namespace
}  // namespace soak::test
