#pragma once
// The clips of a world by name, made from sound recipes. Short clips are rendered when the
// library is made; long ones (music), or all of them when asked, on a background worker (a
// thread, or main-thread steps between frames in a build without threads), so they never
// hold the first frame, and become available when the main thread collects them. Owned by
// the AudioEngine; main thread, except the worker inside.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/BackgroundWorker.h"

namespace engine {

class ClipLibrary {
public:
    /// Recipes at least this long (seconds) are rendered on the worker by default.
    static constexpr float kBackgroundSeconds = 2.0f;

    /// Renders recipes shorter than backgroundSeconds now and the rest on the worker; 0
    /// sends every recipe to the worker.
    explicit ClipLibrary(std::vector<SoundRecipe> recipes,
                         float backgroundSeconds = kBackgroundSeconds);
    /// Stops the worker after the step it is on.
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    /// The clip, or null when no recipe has that name or it is still being rendered. The
    /// library owns it for its whole life.
    const AudioClip* Find(std::string_view name) const;
    /// The library's own copy of a recipe name, valid for the library's life; null when none.
    const std::string* StableName(std::string_view name) const;
    size_t Count() const { return entries_.size(); }

    /// Takes the clips the worker has finished since the last call; returns how many.
    int CollectFinished();
    /// Blocks until every long clip is rendered and collected (tests, tools); without threads
    /// they are rendered here.
    void WaitUntilReady();

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> entries_;
    std::mutex finishedMutex_;
    std::vector<std::shared_ptr<const AudioClip>> finished_;  // guarded by finishedMutex_
    BackgroundWorker worker_{"clip synthesis"};               // last: stopped first
};

}  // namespace engine
