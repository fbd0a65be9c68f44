#pragma once
// The clips of a world by name, made from sound recipes. Short clips are rendered when the
// library is made; long ones (music), or all of them when asked, on a worker thread, so they
// never hold the first frame, and become available when the main thread collects them. Owned
// by the AudioEngine; main thread, except the worker inside.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

class ClipLibrary {
public:
    /// Recipes at least this long (seconds) are rendered on the worker thread by default.
    static constexpr float kBackgroundSeconds = 2.0f;

    /// Renders recipes shorter than backgroundSeconds now and the rest on the worker; 0
    /// sends every recipe to the worker.
    explicit ClipLibrary(std::vector<SoundRecipe> recipes,
                         float backgroundSeconds = kBackgroundSeconds);
    /// Stops the worker after the clip it is rendering and joins it.
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    /// The clip, or null when no recipe has that name or it is still being rendered. The
    /// library owns it for its whole life.
    const AudioClip* Find(std::string_view name) const;
    /// A recipe of that name exists (its clip may still be rendering).
    bool Has(std::string_view name) const;
    /// The library's own copy of a recipe name, valid for the library's life; null when none.
    const std::string* StableName(std::string_view name) const;
    size_t Count() const { return entries_.size(); }

    /// Takes the clips the worker has finished since the last call; returns how many.
    int CollectFinished();
    /// Blocks until every long clip is rendered and collected (tests, tools).
    void WaitUntilReady();

private:
    void RenderInBackground(std::vector<SoundRecipe> recipes);

    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> entries_;
    std::mutex finishedMutex_;
    std::vector<std::shared_ptr<const AudioClip>> finished_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace engine
