// A settings file that crashes the game's start is set aside so the next start succeeds; a
// start killed from outside sets nothing aside, so no progress is lost to a kill.

#include "engine/store/StartGuard.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "engine/core/LogCapture.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/TempDir.h"

namespace engine {
namespace {

using Start = SettingsStore::Start;

// A main file holding level 4 and a backup holding level 3.
void WriteTwoSaves(const std::filesystem::path& file) {
    SettingsStore store(file);
    store.SetInt("level", 3);
    store.Flush();
    store.SetInt("level", 4);
    store.Flush();
}

// A guarded start in a child process that dies by `signal` before its first frame.
void DieDuringStart(const std::filesystem::path& file, int signal) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SettingsStore store(file, Start::Guarded);
        ::raise(signal);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child was meant to die";
}

std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

TEST(StartGuardTest, OnlyACrashedStartSetsItsFileAside) {
    struct Case {
        int signal;
        bool setAside;
    };
    for (const Case& c : {Case{SIGABRT, true}, Case{SIGSEGV, true}, Case{SIGKILL, false}}) {
        SCOPED_TRACE(strsignal(c.signal));
        test::TempDir dir;
        const auto file = dir.File();
        WriteTwoSaves(file);
        DieDuringStart(file, c.signal);

        LogCapture log;
        SettingsStore store(file, Start::Guarded);
        EXPECT_EQ(store.GetInt("level"), c.setAside ? 3 : 4) << "the backup after a crash";
        EXPECT_EQ(std::filesystem::exists(WithSuffix(file, ".corrupt")), c.setAside);
        EXPECT_EQ(log.Count("kept as"), c.setAside ? 1 : 0);
        store.EndFrame();
        EXPECT_FALSE(std::filesystem::exists(WithSuffix(file, ".starting")))
            << "a start that reached its first frame leaves no marker";
    }
}

TEST(StartGuardTest, EachCrashedStartSetsAsideTheFileItLoaded) {
    test::TempDir dir;
    const auto file = dir.File();
    WriteTwoSaves(file);
    LogCapture log;
    DieDuringStart(file, SIGABRT);  // crashed on the main file: the next start loads the backup
    DieDuringStart(file, SIGABRT);  // crashed on the backup too: the next start has defaults

    SettingsStore store(file, Start::Guarded);
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_EQ(log.Count("kept as"), 1) << "the first was set aside, and logged, by the second";
    EXPECT_EQ(SettingsStore(WithSuffix(file, ".corrupt")).GetInt("level"), 3)
        << "the newest suspect is kept";
    store.SetInt("level", 1);
    store.EndFrame();
    store.Flush();
    SettingsStore again(file, Start::Guarded);
    EXPECT_EQ(again.GetInt("level"), 1) << "the store keeps working after both were set aside";
}

TEST(StartGuardTest, UnguardedStoresLeaveNoMarker) {
    test::TempDir dir;
    const auto file = dir.File();
    SettingsStore store(file);
    EXPECT_FALSE(std::filesystem::exists(WithSuffix(file, ".starting")));
    EXPECT_FALSE(StartGuard::SetAsideAfterCrash(file));
}

}  // namespace
}  // namespace engine
