// Loading damaged settings files: every kind of damage falls back to the backup when it is
// good, else to defaults, with exactly one warning naming the file and the damage.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/store/SettingsCodec.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using Image = std::vector<std::uint8_t>;

void WriteFile(const std::filesystem::path& path, const Image& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Image ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Image(std::istreambuf_iterator<char>(in), {});
}

// Lowest byte first: PutU32(f, 4, 2) leaves 02 00 00 00 at offsets 4 to 7. The image must already
// hold at + 4 bytes, since nothing grows it here.
void PutU32(Image& image, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        image[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// Main file and backup share a layout, so one damage applies to either.
const SettingsMap kMainValues = {{"level", {SettingsValueType::Int, 3, {}}},
                                 {"name", {SettingsValueType::String, 0, "Ana"}}};
// The keys and the lengths of the strings match the main values, which keeps the offsets below
// right for both images. The values differ, so 9 and Bob can only have come from the backup.
const SettingsMap kBackupValues = {{"level", {SettingsValueType::Int, 9, {}}},
                                   {"name", {SettingsValueType::String, 0, "Bob"}}};

// The count follows the header, and an image with no entries ends after it, so the empty size is
// where the first entry begins.
constexpr std::size_t kCountAt = SettingsCodec::kHeaderBytes;
constexpr std::size_t kFirstEntryAt = SettingsCodec::kEmptyImageBytes;
// Offsets inside the "name" entry, which follows the "level" entry.
const std::size_t kNameEntryAt =
    kFirstEntryAt + SettingsCodec::EntryBytes(5, SettingsValueType::Int, 0);
// An entry starts with a type byte and a four-byte key length, then the key itself, then for a
// string its four-byte length. "name" is four bytes long, hence the + 4 on the next line.
const std::size_t kNameKeyAt = kNameEntryAt + 1 + 4;
const std::size_t kNameLengthAt = kNameKeyAt + 4;

struct Damage {
    const char* name;
    std::function<void(Image&)> apply;  // nullptr: the file is missing
    const char* reason;                 // must appear in the warning
};

const Damage kDamages[] = {
    {"missing", nullptr, "is missing"},
    {"empty", [](Image& f) { f.clear(); }, "empty"},
    {"truncated header", [](Image& f) { f.resize(10); }, "truncated"},
    {"truncated payload", [](Image& f) { f.erase(f.end() - 3, f.end()); }, "truncated"},
    {"random garbage",
     [](Image& f) {
         std::mt19937 rng(7);
         f.resize(300);
         for (auto& b : f) {
             b = static_cast<std::uint8_t>(rng());
         }
     },
     "not a settings file"},
    {"wrong magic", [](Image& f) { f[0] ^= 0xff; }, "not a settings file"},
    {"wrong version", [](Image& f) { PutU32(f, 4, 2); }, "unsupported version 2"},
    {"bad checksum", [](Image& f) { f.back() ^= 0x01; }, "bad checksum"},
    {"trailing byte", [](Image& f) { f.push_back(0); }, "trailing bytes"},
    {"payload length past the end", [](Image& f) { PutU32(f, 8, 0xfffffff0u); }, "truncated"},
    {"oversize file", [](Image& f) { f.resize(SettingsCodec::kMaxFileBytes + 1); }, "too large"},
    // Damage behind a valid checksum: only the content checks can catch these.
    {"unknown type tag",
     [](Image& f) {
         f[kFirstEntryAt] = 7;
         SettingsCodec::Seal(f);
     },
     "unknown value type 7"},
    {"huge entry count",
     [](Image& f) {
         PutU32(f, kCountAt, 0xffffffffu);
         SettingsCodec::Seal(f);
     },
     "too many entries"},
    {"huge key length",
     [](Image& f) {
         // The reason expects the number in decimal: 0xffffffff is 4294967295, and the 0x7fffffff
         // further down is 2147483647.
         PutU32(f, kFirstEntryAt + 1, 0xffffffffu);
         SettingsCodec::Seal(f);
     },
     "key of 4294967295 bytes"},
    {"huge string length",
     [](Image& f) {
         PutU32(f, kNameLengthAt, 0x7fffffffu);
         SettingsCodec::Seal(f);
     },
     "string of 2147483647 bytes"},
    {"string length past the end",
     [](Image& f) {
         // A length that looks plausible but runs past the end, as only the three letters of the
         // value follow. Entries count from 0, so "name", after "level", is entry 1.
         PutU32(f, kNameLengthAt, 1000);
         SettingsCodec::Seal(f);
     },
     "truncated entry 1"},
    {"keys out of order",
     [](Image& f) {
         // "abcd" is as long as "name", so the layout stays whole, but it sorts before "level",
         // and keys must rise.
         std::copy_n("abcd", 4, f.begin() + static_cast<std::ptrdiff_t>(kNameKeyAt));
         SettingsCodec::Seal(f);
     },
     "out of order"},
};

enum class Backup { Good, Missing, Damaged };

TEST(SettingsLoad, DamagedFilesFallBackWithOneWarning) {
    for (const Damage& damage : kDamages) {
        for (const Backup backup : {Backup::Good, Backup::Missing, Backup::Damaged}) {
            SCOPED_TRACE(fmt::format("{}, backup {}", damage.name, static_cast<int>(backup)));
            test::TempDir dir;
            const auto file = dir.File();
            auto backupFile = file;
            backupFile += ".bak";
            if (damage.apply) {
                Image main = SettingsCodec::SealedImage(kMainValues);
                damage.apply(main);
                WriteFile(file, main);
            }
            if (backup != Backup::Missing) {
                Image old = SettingsCodec::SealedImage(kBackupValues);
                if (backup == Backup::Damaged) {
                    // "missing" has nothing to apply, so its damaged backup gets one flipped bit
                    // in the last byte, which spoils the checksum. The cast to void gives both
                    // arms of the conditional the same type.
                    damage.apply ? damage.apply(old) : void(old.back() ^= 0x01);
                }
                WriteFile(backupFile, old);
            }
            const bool backupUsable = backup == Backup::Good;

            // The capture must exist before the store, which loads and warns in its constructor.
            LogCapture cap;
            SettingsStore store(file);
            const auto warnings = cap.Texts(LogLevel::Warning);
            // Neither file exists, which is a first run and not damage: no line at any level and
            // an empty store.
            if (!damage.apply && backup == Backup::Missing) {
                EXPECT_TRUE(cap.Lines().empty()) << "a first run is silent";
                EXPECT_EQ(store.Size(), 0u);
                continue;
            }
            // The next check makes this warning the only line at any level, so a bad backup must
            // not add a second one. ASSERT stops the test here because warnings[0] is read next.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(cap.Lines().size(), 1u);
            const std::string& line = warnings[0];
            EXPECT_NE(line.find(file.string()), std::string::npos) << line;
            EXPECT_NE(line.find(damage.reason), std::string::npos) << line;
            if (backupUsable) {
                EXPECT_NE(line.find("loaded the backup"), std::string::npos) << line;
                EXPECT_EQ(store.GetInt("level"), 9);
                EXPECT_EQ(store.GetString("name"), "Bob");
                EXPECT_EQ(store.Size(), 2u);
                // The first save after this must not make the damaged file the backup.
                store.SetInt("fresh", 1);
                store.Flush();
                // A damaged image decodes to an empty map, so this fails both when the main file
                // replaced the backup and when the backup was spoiled.
                EXPECT_EQ(SettingsCodec::Decode(ReadFile(backupFile)).values, kBackupValues);
            } else {
                EXPECT_NE(line.find("starting with defaults"), std::string::npos) << line;
                EXPECT_EQ(store.Size(), 0u);
            }
        }
    }
}

// A folder or a named pipe under one of the store's names: the start neither hangs nor fails,
// it warns once and falls back.
TEST(SettingsLoad, SpecialFilesFallBackWithoutHanging) {
    ::alarm(60);  // a start that hangs on a pipe ends the test here rather than never
    struct Case {
        const char* label;
        const char* special;  // the suffix of the name that is not a regular file
        const char* warning;  // nullptr: none
        // 5 is from the main file, 9 from the backup, and 0 is what GetInt gives when no level was
        // loaded.
        int level;            // loaded
    };
    const Case cases[] = {
        {"folder as the file", "", "is not a regular file; loaded the backup", 9},
        {"pipe as the file", "", "is not a regular file; loaded the backup", 9},
        {"pipe as the backup of a missing file", ".bak",
         "is not a regular file; starting with defaults", 0},
        {"pipe as the start marker", ".starting", nullptr, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        const auto file = dir.File();
        auto backupFile = file;
        backupFile += ".bak";
        // The ".bak" case leaves the main file out, so that the start has to turn to the backup
        // and meets the pipe there.
        if (std::string_view(c.special) != ".bak") {
            WriteFile(file,
                      SettingsCodec::SealedImage({{"level", {SettingsValueType::Int, 5, {}}}}));
        }
        WriteFile(backupFile, SettingsCodec::SealedImage(kBackupValues));
        auto special = file;
        special += c.special;
        // Frees the name for the pipe or folder. For ".starting" there is nothing to remove, which
        // returns false and is no error.
        std::filesystem::remove(special);
        if (std::string_view(c.label).starts_with("folder")) {
            std::filesystem::create_directory(special);
        } else {
            // Opening a pipe for reading normally blocks until someone opens it for writing, and
            // nobody does here, so a plain open would hang until the alarm.
            ASSERT_EQ(::mkfifo(special.c_str(), 0644), 0);
        }
        LogCapture cap;
        SettingsStore store(file, SettingsStore::Start::Guarded);
        EXPECT_EQ(store.GetInt("level"), c.level);
        if (c.warning == nullptr) {
            EXPECT_TRUE(cap.Lines().empty()) << cap.Lines()[0].text;
        } else {
            EXPECT_EQ(cap.Count(c.warning), 1);
        }
        // Runs while the special file is still in place and the alarm is still set, so ending the
        // frame must not hang on it either.
        store.EndFrame();
    }
    ::alarm(0);
}

}  // namespace
}  // namespace engine
