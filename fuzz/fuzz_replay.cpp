// Replay files from outside (`shatter --replay`): any bytes read through the real file path
// give a refusal naming the file or a recording whose start keys can be written to a store,
// and which saves and reads back to the same recording; every problem line names the file.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/core.h>

#include "app/shatter/ReplayFile.h"
#include "app/shatter/SettingsCommands.h"
#include "engine/store/SettingsStore.h"
#include "fuzz/FuzzLogCheck.h"
#include "fuzz/FuzzRequire.h"

using fuzz::Require;

namespace {

// Files of this fuzzing process, in memory where the system has a memory file system.
std::filesystem::path ScratchPath(const char* what) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm", ec)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    return folder / fmt::format("shatter-fuzz-replay-{}-{}", getpid(), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path input = ScratchPath("input.json");
    static const std::filesystem::path saved = ScratchPath("saved.json");
    // One store for the process (its writer thread is not started per input); nothing in it
    // is ever flushed to a file that matters.
    static engine::SettingsStore* store = new engine::SettingsStore(ScratchPath("settings.dat"));
    std::FILE* out = std::fopen(input.c_str(), "wb");
    if (!out) {
        return 0;
    }
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    fuzz::FuzzLogCheck log(input.string());
    const auto replay = shatter::ReplayFile::Load(input);
    if (!replay) {
        Require(replay.Error().rfind(log.Label(), 0) == 0);
        return 0;
    }
    store->DeleteAll();
    if (const engine::Status written = shatter::WriteSettingsJson(replay->startSettings, *store);
        !written) {
        Require(!written.Error().empty());
    }
    Require(replay->Save(saved).Ok());
    const auto again = shatter::ReplayFile::Load(saved);
    Require(again.Ok());
    Require(again->seed == replay->seed && again->scene == replay->scene);
    Require(again->screenPixels == replay->screenPixels);
    Require(again->startSettings == replay->startSettings);
    Require(again->frameSeconds == replay->frameSeconds);
    Require(again->input.ToJson() == replay->input.ToJson());
    Require(again->end.DifferencesFrom(replay->end).empty());
    return 0;
}
