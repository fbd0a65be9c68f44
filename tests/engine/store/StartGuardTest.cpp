// The crash-loop guard: a start that crashes after loading its settings never costs progress
// (a broken asset crashes every start the same way), a file that does crash the start is set
// aside only on evidence, set-aside files are never overwritten and are kept once per content,
// and a crash of any kind is seen, a stack overflow included.

#include "engine/store/StartGuard.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using Start = SettingsStore::Start;

// A main file holding `level` and a backup holding `level - 1`.
void WriteTwoSaves(const std::filesystem::path& file, int level) {
    SettingsStore store(file);
    store.SetInt("level", level - 1);
    store.Flush();
    store.SetInt("level", level);
    store.Flush();
}

// A guarded start in a child process, which dies by `signal` after loading when `dies` says
// so of the level it loaded, and otherwise runs its first frame. Returns whether it died.
bool StartInChild(const std::filesystem::path& file, const std::function<bool(int)>& dies,
                  int signal = SIGABRT) {
    const pid_t pid = ::fork();
    EXPECT_GE(pid, 0);
    if (pid == 0) {
        LogCapture quiet;  // the parent reads the guard's lines at its own start
        SettingsStore store(file, Start::Guarded);
        if (dies(store.GetInt("level"))) {
            ::raise(signal);
        }
        store.EndFrame();
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

// The levels held by the set-aside copies, in name order.
std::vector<int> SetAsideLevels(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".corrupt")) {
            copies.push_back(entry.path());
        }
    }
    std::sort(copies.begin(), copies.end());
    std::vector<int> levels;
    for (const auto& copy : copies) {
        levels.push_back(SettingsStore(copy).GetInt("level"));
    }
    return levels;
}

TEST(StartGuardTest, ACrashLoopNotCausedByTheSettingsLosesNothing) {
    test::TempDir dir;
    const auto file = dir.File();
    WriteTwoSaves(file, 10);
    for (int start = 0; start < 6; ++start) {
        ASSERT_TRUE(StartInChild(file, [](int) { return true; }));  // a broken asset, say
    }
    // The asset is mended: the newest progress is there, and nothing was set aside.
    LogCapture log;
    SettingsStore store(file, Start::Guarded);
    EXPECT_EQ(store.GetInt("level"), 10);
    store.EndFrame();
    EXPECT_EQ(log.Count("shown not to cause it"), 1)
        << "the last crashed start ran on cleared settings";
    EXPECT_TRUE(SetAsideLevels(file).empty());
    EXPECT_FALSE(std::filesystem::exists(WithSuffix(file, ".starting")));
}

TEST(StartGuardTest, OnlyAFileShownToCrashTheStartIsSetAside) {
    struct Case {
        const char* label;
        int crashesFrom;  // the settings crash every start that loads this level or above
        int loaded;       // by the first start that goes well
        std::vector<int> setAside;
        int crashedStarts;
    };
    const Case cases[] = {
        // Two crashes with the newest file, then a start with the backup goes well.
        {"the newest save", 10, 9, {10}, 2},
        // The backup crashes too: defaults go well, and both saves are kept aside.
        {"both saves", 9, 0, {10, 9}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        const auto file = dir.File();
        WriteTwoSaves(file, 10);
        const auto dies = [&](int level) { return level >= c.crashesFrom; };
        int crashed = 0;
        while (crashed < 10 && StartInChild(file, dies)) {
            ++crashed;
        }
        EXPECT_EQ(crashed, c.crashedStarts);
        SettingsStore store(file, Start::Guarded);
        EXPECT_EQ(store.GetInt("level"), c.loaded);
        std::vector<int> kept = SetAsideLevels(file);
        std::sort(kept.begin(), kept.end());
        std::vector<int> expected = c.setAside;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected);
    }
}

TEST(StartGuardTest, SetAsideFilesAreNeverOverwrittenAndKeptOncePerContent) {
    test::TempDir dir;
    const auto file = dir.File();
    const auto loopUntilItStarts = [&](int level) {
        WriteTwoSaves(file, level);
        int crashed = 0;
        while (crashed < 10 && StartInChild(file, [](int loaded) { return loaded >= 5; })) {
            ++crashed;
        }
        ASSERT_LT(crashed, 10);
    };
    loopUntilItStarts(6);  // sets aside levels 6 and 5
    loopUntilItStarts(6);  // the same two contents again
    EXPECT_EQ(SetAsideLevels(file).size(), 2u);
    loopUntilItStarts(7);  // level 7 is new; its backup holds level 6 again
    std::vector<int> kept = SetAsideLevels(file);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<int>{5, 6, 7}));
}

TEST(StartGuardTest, ACrashWhileReadingTheFileBlamesItAtOnce) {
    test::TempDir dir;
    const auto file = dir.File();
    WriteTwoSaves(file, 4);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        StartGuard guard;
        guard.Arm(file);
        guard.StartReading(StartGuard::Reading::Main, bytes);
        ::raise(SIGSEGV);  // as if decoding it crashed
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);  // (a sanitizer exits 1)

    LogCapture log;
    SettingsStore store(file, Start::Guarded);
    EXPECT_EQ(store.GetInt("level"), 3) << "the backup";
    EXPECT_EQ(log.Count("crashed while reading it"), 1);
    EXPECT_EQ(SetAsideLevels(file), (std::vector<int>{4}));
}

// Deep enough to overflow any stack; the buffer keeps each frame from being optimised away.
[[gnu::noinline]] int Overflow(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == INT32_MAX) {
        return 0;  // never reached: the stack ends long before
    }
    return Overflow(depth + 1) + frame[0];
}

TEST(StartGuardTest, EveryCrashIsSeenAndAKillOrAQuitIsNot) {
    struct Case {
        const char* label;
        std::function<void()> end;  // how the started child ends
        bool crash;
    };
    const Case cases[] = {
        {"abort", [] { ::raise(SIGABRT); }, true},
        {"segmentation fault", [] { ::raise(SIGSEGV); }, true},
        {"stack overflow", [] { ::_exit(Overflow(0)); }, true},
        {"kill", [] { ::raise(SIGKILL); }, false},
        {"orderly quit before the first frame", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        const auto file = dir.File();
        WriteTwoSaves(file, 4);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            {
                SettingsStore store(file, Start::Guarded);
                c.end();
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        LogCapture log;
        SettingsStore store(file, Start::Guarded);
        EXPECT_EQ(store.GetInt("level"), 4) << "one crash sets nothing aside";
        EXPECT_EQ(log.Count("crashed after loading"), c.crash ? 1 : 0);
        store.EndFrame();
        EXPECT_FALSE(std::filesystem::exists(WithSuffix(file, ".starting")))
            << "a start that reached its first frame leaves no record";
    }
}

TEST(StartGuardTest, UnguardedStoresLeaveNoRecord) {
    test::TempDir dir;
    const auto file = dir.File();
    SettingsStore store(file);
    EXPECT_FALSE(std::filesystem::exists(WithSuffix(file, ".starting")));
}

}  // namespace
}  // namespace engine
