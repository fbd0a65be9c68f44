// What the game relies on from its settings store: values come back exactly after a restart,
// unchanged values cost no write, limits keep every saved file loadable, write failures are
// survived and reported once.

#include "engine/store/SettingsStore.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWorker.h"
#include "engine/core/LogCapture.h"
#include "engine/store/SettingsCodec.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using test::TempDir;
using Type = SettingsStore::ValueType;

// Entries() as comparable tuples; floats as bit patterns so NaN compares by its bits.
struct Row {
    std::string key;
    Type type;
    // The value fields that the type does not use are expected to be zero or empty, so a retyped
    // entry that kept its old number would fail the comparison.
    int intValue;
    std::uint32_t floatBits;
    std::string stringValue;
    bool operator==(const Row&) const = default;
};

// Writes past a few bytes fail (EFBIG), as on a full disk, until lifted.
void LimitFileSize(bool limited) {
    // By default SIGXFSZ ends the process when a write crosses the limit. Ignoring it makes the
    // write return EFBIG instead, which is the error the store has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit moves. The hard limit stays as it was, so an unprivileged process can
    // raise the soft one again. The limit covers the whole process, writer thread included, so a
    // test must lift it before it ends.
    limit.rlim_cur = limited ? 16u : limit.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// Keeps the order in which Entries() yields them, so a comparison with an expected list checks
// that order too.
std::vector<Row> Rows(const SettingsStore& store) {
    std::vector<Row> rows;
    for (const auto& e : store.Entries()) {
        rows.push_back(
            {e.key, e.type, e.intValue, std::bit_cast<std::uint32_t>(e.floatValue), e.stringValue});
    }
    return rows;
}

TEST(SettingsStore, EveryTypeSurvivesARestart) {
    TempDir dir;
    {
        // The inner block ends this store before the next one opens the same file, so the values
        // checked below can only have come from disk.
        SettingsStore store(dir.File());
        store.SetInt("progress.level", 7);
        store.SetInt("progress.min", INT_MIN);
        store.SetInt("progress.max", INT_MAX);
        store.SetFloat("audio.volume", 0.8f);
        store.SetString("player.name", "Ana");
        store.SetString("player.motto", "");
        // Both calls fall in one frame. The string must replace the int under the same key,
        // leaving a single row of type String whose intValue is 0.
        store.SetInt("retyped", 3);
        store.SetString("retyped", "now a string");
        store.EndFrame();
    }
    SettingsStore store(dir.File());
    // Listed in key order, not in the order of the calls: audio.volume comes first although it was
    // set fourth.
    const std::vector<Row> expected = {
        {"audio.volume", Type::Float, 0, std::bit_cast<std::uint32_t>(0.8f), ""},
        {"player.motto", Type::String, 0, 0, ""},
        {"player.name", Type::String, 0, 0, "Ana"},
        {"progress.level", Type::Int, 7, 0, ""},
        {"progress.max", Type::Int, INT_MAX, 0, ""},
        {"progress.min", Type::Int, INT_MIN, 0, ""},
        {"retyped", Type::String, 0, 0, "now a string"},
    };
    EXPECT_EQ(Rows(store), expected);
    EXPECT_EQ(store.GetInt("progress.level"), 7);
    EXPECT_EQ(store.GetFloat("audio.volume"), 0.8f);
    EXPECT_EQ(store.GetString("player.name"), "Ana");
}

TEST(SettingsStore, MissingKeysAndOtherTypesReadAsZeroOrEmpty) {
    TempDir dir;
    SettingsStore store(dir.File());
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    // The text would parse as a number, so GetInt("s") returning 0 shows that a getter does not
    // convert between types.
    store.SetString("s", "7");
    for (const char* key : {"i", "f", "s", "missing"}) {
        SCOPED_TRACE(key);
        // Comparing the const char* itself with a literal would compare addresses; the std::string
        // makes the checks below compare text.
        const std::string k = key;
        EXPECT_EQ(store.HasKey(key), k != "missing");
        EXPECT_EQ(store.GetInt(key), k == "i" ? 5 : 0);
        EXPECT_EQ(store.GetFloat(key), k == "f" ? 2.5f : 0.0f);
        EXPECT_EQ(store.GetString(key), k == "s" ? "7" : "");
    }
}

TEST(SettingsStore, FloatsComeBackBitForBit) {
    const std::uint32_t patterns[] = {
        std::bit_cast<std::uint32_t>(1.0f),
        std::bit_cast<std::uint32_t>(0.05f),
        0x80000000u,  // -0.0f
        0x7fc0abcdu,  // quiet NaN with a payload
        0x7f800001u,  // signalling NaN
        0xffc00001u,  // negative NaN
        0x00000001u,  // smallest denormal
        0x807fffffu,  // largest negative denormal
        0x7f800000u,  // +inf
    };
    TempDir dir;
    {
        // Neither EndFrame nor Flush is called in this block, so the destructor has to save the
        // pending values.
        SettingsStore store(dir.File());
        for (std::size_t i = 0; i < std::size(patterns); ++i) {
            store.SetFloat(fmt::format("f{}", i), std::bit_cast<float>(patterns[i]));
        }
    }
    SettingsStore store(dir.File());
    for (std::size_t i = 0; i < std::size(patterns); ++i) {
        // Compared as bits because a float comparison would fail for a correct NaN, which is
        // unequal to itself, and would pass for -0.0 read back as 0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(fmt::format("f{}", i))), patterns[i])
            << "pattern " << i;
    }
    EXPECT_TRUE(store.GetFloat("f0") == 1.0f);
}

TEST(SettingsStore, AnyBytesInKeysAndStringsSurvive) {
    std::string everyByte;
    for (int i = 0; i < 256; ++i) {
        everyByte.push_back(static_cast<char>(i));
    }
    std::string longest;
    while (longest.size() < SettingsCodec::kMaxStringBytes) {
        longest += everyByte;
    }
    // The loop adds 256 bytes at a time and may overshoot, so the string is cut to exactly the
    // largest accepted size.
    longest.resize(SettingsCodec::kMaxStringBytes);
    // Strings with an embedded NUL are given an explicit length, since construction from a plain
    // literal stops at the first NUL: "a\0b" would become "a". The keys must stay distinct,
    // because the size check below expects one entry for each case.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("a\0b", 3), std::string("x\0y\0", 4)},
        {"a", "prefix of the next key"},
        {std::string("a\0", 2), "a key that differs only by a trailing NUL"},
        {"", "the empty key"},
        {"\xff\xfe\xc0\x80 not UTF-8", "\xed\xa0\x80 lone surrogate"},
        {"line\nbreak\r\n", "tab\there\n"},
        {everyByte, everyByte},
        {std::string(SettingsCodec::kMaxKeyBytes, 'k'), longest},
    };
    TempDir dir;
    {
        SettingsStore store(dir.File());
        for (const auto& [key, value] : cases) {
            store.SetString(key, value);
        }
    }
    SettingsStore store(dir.File());
    // Catches keys that merge: if "a" and "a\0" were cut at the NUL, they would share one entry
    // and the count would be 7 instead of 8.
    ASSERT_EQ(store.Size(), cases.size());
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(store.GetString(key), value) << "key of " << key.size() << " bytes";
    }
}

TEST(SettingsStore, DeletesSurviveARestart) {
    TempDir dir;
    {
        SettingsStore store(dir.File());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        store.EndFrame();
        // Deleted after the last EndFrame, so the closing store must notice a removal as a pending
        // change, just as it does a new value.
        store.DeleteKey("b");
    }
    {
        SettingsStore store(dir.File());
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_EQ(store.GetString("c"), "3");
        store.DeleteAll();
    }
    SettingsStore store(dir.File());
    EXPECT_EQ(store.Size(), 0u);
}

TEST(SettingsStore, OnlyRealChangesAreWritten) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> change;
        // True when the change, repeated over three frames, must cost exactly one write; false
        // when it must cost none.
        bool writes;
    };
    // A NaN is unequal to itself, so a store comparing floats by value would see a change in each
    // frame and keep writing.
    const float nan = std::bit_cast<float>(0x7fc01234u);
    // The key "z" starts as 0.0f, whose bits are all zero. Setting -0.0f changes only the sign
    // bit, and setting int 0 changes only the type, yet both count as changes. Storing 0 or ""
    // under a missing key reads the same as before but makes the key exist, so it must be written
    // too.
    const Case cases[] = {
        {"same int", [](SettingsStore& s) { s.SetInt("i", 5); }, false},
        {"same NaN", [&](SettingsStore& s) { s.SetFloat("f", nan); }, false},
        {"same string", [](SettingsStore& s) { s.SetString("s", "abc"); }, false},
        {"delete of a missing key", [](SettingsStore& s) { s.DeleteKey("nope"); }, false},
        {"-0.0 over 0.0", [](SettingsStore& s) { s.SetFloat("z", -0.0f); }, true},
        {"same bits, other type", [](SettingsStore& s) { s.SetInt("z", 0); }, true},
        {"0 into a missing key", [](SettingsStore& s) { s.SetInt("new", 0); }, true},
        {"\"\" into a missing key", [](SettingsStore& s) { s.SetString("new", ""); }, true},
        {"delete", [](SettingsStore& s) { s.DeleteKey("i"); }, true},
        {"delete all", [](SettingsStore& s) { s.DeleteAll(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SettingsStore store(dir.File());
        store.SetInt("i", 5);
        store.SetFloat("f", nan);
        store.SetFloat("z", 0.0f);
        store.SetString("s", "abc");
        // Puts the starting values on disk before the counter is read, so the difference below
        // counts only the writes caused by the case.
        store.Flush();
        const std::uint64_t before = store.DurableWrites();
        // The first frame may make a real change; the next two repeat it on a store that already
        // holds the result. "delete all", for example, empties the store once and then finds
        // nothing to remove, giving one write in total.
        for (int frame = 0; frame < 3; ++frame) {
            c.change(store);
            store.EndFrame();
        }
        store.Flush();
        EXPECT_EQ(store.DurableWrites() - before, c.writes ? 1u : 0u);
    }
}

TEST(SettingsStore, AnEmptyStoreNeverTouchesTheDisk) {
    TempDir dir;
    {
        SettingsStore store(dir.File());
        store.DeleteAll();
        store.DeleteKey("x");
        store.EndFrame();
        store.Flush();
        EXPECT_EQ(store.DurableWrites(), 0u);
    }
    // Checked after the destructor has run, so the final save must skip an untouched store as
    // well.
    EXPECT_FALSE(std::filesystem::exists(dir.File()));
}

// The web page's way (engine/core/BackgroundWorker.h): no writer thread, the frame loop's
// steps write, and the last change still reaches the disk at quit.
TEST(SettingsStore, WithoutThreadsTheFramesStepsWriteAndTheQuitStillSaves) {
    if (BackgroundWorker::DefaultMode() != BackgroundWorker::Mode::MainThread) {
        GTEST_SKIP() << "runs in the main-thread pass (ctest main-thread/*)";
    }
    TempDir dir;
    {
        SettingsStore store(dir.File());
        store.SetInt("a", 1);
        store.EndFrame();
        EXPECT_EQ(store.DurableWrites(), 0u) << "nothing is written before the frame's steps";
        // Even with a budget of zero the pending snapshot must be written, as the next line
        // expects sequence 1 to be durable.
        BackgroundWorker::RunSlices(std::chrono::microseconds(0));
        EXPECT_EQ(store.DurableSequence(), 1u);
        store.SetInt("a", 2);
        // No RunSlices follows this snapshot, so the value 2 reaches the file only if the
        // destructor writes it.
        store.EndFrame();
    }
    SettingsStore store(dir.File());
    EXPECT_EQ(store.GetInt("a"), 2);
}

TEST(SettingsStore, FramesPilingUpAreCoalescedAndTheNewestLands) {
    constexpr int kFrames = 2000;
    TempDir dir;
    {
        SettingsStore store(dir.File());
        for (int frame = 1; frame <= kFrames; ++frame) {
            store.SetInt("slider", frame);
            store.SetFloat("slider.f", static_cast<float>(frame));
            store.EndFrame();
        }
        // Waits for the newest snapshot, not just for a write already under way; the two sequence
        // numbers can be compared only after this.
        store.Flush();
        EXPECT_EQ(store.DurableSequence(), store.SnapshotSequence());
        EXPECT_GE(store.DurableWrites(), 1u);
        // Each write is several syscalls and an fsync; the main thread's 2000 frames take a
        // fraction of that, so writing every one would mean no coalescing happened.
        EXPECT_LT(store.DurableWrites(), kFrames / 2u);
    }
    SettingsStore store(dir.File());
    EXPECT_EQ(store.GetInt("slider"), kFrames);
    EXPECT_EQ(store.GetFloat("slider.f"), static_cast<float>(kFrames));
}

TEST(SettingsStore, BackupHoldsThePreviousState) {
    TempDir dir;
    {
        SettingsStore store(dir.File());
        store.SetInt("v", 1);
        // Without this flush the two values could be coalesced into one write, and no file holding
        // 1 would exist to become the backup.
        store.Flush();
        store.SetInt("v", 2);
        store.Flush();
    }
    std::filesystem::path backup = dir.File();
    // Appends to the file name itself, giving settings.dat.bak, where the / operator would add a
    // folder level.
    backup += ".bak";
    SettingsStore fromBackup(backup);
    EXPECT_EQ(fromBackup.GetInt("v"), 1);
    SettingsStore fromMain(dir.File());
    EXPECT_EQ(fromMain.GetInt("v"), 2);
}

// Whatever the store accepts must load again, so it refuses what the loader would reject.
TEST(SettingsStore, RefusesWhatCouldNotBeLoadedBack) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> fill;  // fills up to the limit
        std::function<void(SettingsStore&)> over;  // one step past it
        std::size_t keysKept;
    };
    const std::string mib(SettingsCodec::kMaxStringBytes, 'x');
    // Each pair stops at one limit and then crosses only that one. In the last case the sixteenth
    // string has an allowed size and the key count is tiny, so it is the total size that must be
    // refused.
    const Case cases[] = {
        {"key size", [](SettingsStore& s) { s.SetString("k", "old"); },
         [](SettingsStore& s) { s.SetInt(std::string(SettingsCodec::kMaxKeyBytes + 1, 'k'), 1); },
         1},
        {"string size", [](SettingsStore& s) { s.SetString("k", "old"); },
         [&](SettingsStore& s) { s.SetString("k", mib + "x"); }, 1},
        {"key count",
         [](SettingsStore& s) {
             for (std::size_t i = 0; i < SettingsCodec::kMaxEntries; ++i) {
                 s.SetInt(std::to_string(i), 1);
             }
         },
         [](SettingsStore& s) { s.SetInt("one more", 1); }, SettingsCodec::kMaxEntries},
        {"file size",
         [&](SettingsStore& s) {
             for (int i = 0; i < 15; ++i) {
                 s.SetString(std::to_string(i), mib);
             }
         },
         [&](SettingsStore& s) { s.SetString("15", mib); }, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            LogCapture cap;
            SettingsStore store(dir.File());
            c.fill(store);
            c.over(store);
            // One error for both steps together: filling up to the limit logs nothing and the
            // refused call logs once.
            EXPECT_EQ(cap.Texts(LogLevel::Error).size(), 1u);
        }
        LogCapture cap;
        SettingsStore store(dir.File());
        EXPECT_TRUE(cap.Lines().empty());
        EXPECT_EQ(store.Size(), c.keysKept);
        if (c.keysKept == 1) {
            // A refused call leaves the store as it was: the oversized string must not replace or
            // clear the old value of the same key.
            EXPECT_EQ(store.GetString("k"), "old");
        }
    }
}

TEST(SettingsStore, SurvivesWriteFailuresAndLogsEachKindOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& file)> sabotage;
        std::function<void(const std::filesystem::path& file)> repair;
        const char* logged;  // nullptr: no error at all
    };
    auto temp = [](const std::filesystem::path& file) {
        std::filesystem::path p = file;
        p += ".tmp";
        return p;
    };
    const Case cases[] = {
        {"temp name taken by a folder",
         [&](const auto& file) { std::filesystem::create_directory(temp(file)); },
         [&](const auto& file) { std::filesystem::remove(temp(file)); }, "File exists"},
        // A file size limit fails the writes as a full disk does.
        {"disk full", [](const auto&) { LimitFileSize(true); },
         [](const auto&) { LimitFileSize(false); }, "File too large"},
        {"folder removed while running",
         [](const auto& file) { std::filesystem::remove_all(file.parent_path()); },
         [](const auto&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = dir.File("sub/settings.dat");
        LogCapture cap;
        {
            SettingsStore store(file);
            // Must follow the store's construction: create_directory does not create parents, so
            // the "sub" folder has to exist by now.
            c.sabotage(file);
            for (int frame = 1; frame <= 3; ++frame) {
                store.SetInt("k", frame);
                store.EndFrame();
                store.Flush();
            }
            EXPECT_EQ(store.GetInt("k"), 3);
            c.repair(file);
            // No EndFrame follows, so the save on closing must succeed after the earlier failures.
            // In the removed-folder case repair does nothing, and the store must recreate the
            // folder itself.
            store.SetInt("k", 4);
        }
        const auto errors = cap.Texts(LogLevel::Error);
        if (c.logged == nullptr) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        }
        SettingsStore store(file);
        EXPECT_EQ(store.GetInt("k"), 4);
    }
}

// After a full disk frees up, the state that failed to be written lands by itself, without
// a further change or the quit.
TEST(SettingsStore, AFailedWriteIsRetriedOnceTheDiskHasRoom) {
    TempDir dir;
    LogCapture cap;
    SettingsStore store(dir.File());
    LimitFileSize(true);
    store.SetInt("k", 1);
    store.EndFrame();
    store.Flush();
    // Lifted before the assertion, because a failing ASSERT leaves the test at once and the limit
    // would stay on for the tests after it.
    LimitFileSize(false);
    ASSERT_LT(store.DurableSequence(), store.SnapshotSequence()) << "the write was meant to fail";
    // A deadline turns a missing retry into a failed check instead of an endless loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (store.DurableSequence() < store.SnapshotSequence() &&
           std::chrono::steady_clock::now() < until) {
        store.EndFrame();  // frames go on, with no change
        BackgroundWorker::RunSlices();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(store.DurableSequence(), store.SnapshotSequence()) << "never retried";
    // Read through a second store while the first is still open, so the value cannot come from the
    // first one's save on closing.
    EXPECT_EQ(SettingsStore(dir.File()).GetInt("k"), 1);
    EXPECT_EQ(cap.Texts(LogLevel::Error).size(), 1u) << "the failure is logged once";
}

// A link planted under any of the store's names is replaced, never written through (run as
// root, a link to a system file would destroy it); a data folder that is itself a link works.
TEST(SettingsStore, NeverWritesThroughALinkInItsFolder) {
    for (const char* name :
         {"settings.dat.tmp", "settings.dat.starting", "settings.dat.bak", "settings.dat"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const auto victim = dir.File("victim");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the store starts.
        std::ofstream(victim) << "precious";
        std::filesystem::create_directory(dir.File("real"));
        std::filesystem::create_directory_symlink(dir.File("real"), dir.File("data"));
        const auto file = dir.File("data/settings.dat");
        std::filesystem::create_symlink(victim, dir.File("data") / name);
        {
            // A guarded start also uses the .starting name, which an unguarded store would leave
            // alone, so that link is put to the test too.
            SettingsStore store(file, SettingsStore::Start::Guarded);
            for (int frame = 1; frame <= 3; ++frame) {
                store.SetInt("k", frame);
                store.EndFrame();
                store.Flush();
            }
        }
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
        LogCapture cap;
        EXPECT_EQ(SettingsStore(dir.File("real/settings.dat")).GetInt("k"), 3);
        // The message is built only when the check fails, so index 0 is not read from an empty
        // list.
        EXPECT_TRUE(cap.Lines().empty()) << cap.Lines()[0].text;
    }
}

}  // namespace
}  // namespace engine
