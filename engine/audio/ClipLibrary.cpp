#include "engine/audio/ClipLibrary.h"

#include <algorithm>

#include "engine/audio/SoundSynth.h"

namespace engine {

ClipLibrary::ClipLibrary(std::vector<SoundRecipe> recipes, float backgroundSeconds) {
    std::vector<SoundRecipe> longRecipes;
    for (SoundRecipe& recipe : recipes) {
        if (recipe.duration >= backgroundSeconds) {
            // The null entry makes the name known while its clip is rendering; it is set before
            // the recipe, name included, is moved away. At a threshold of 2 seconds a 1.5 second
            // recipe renders here and a 2 second one waits.
            entries_[recipe.name] = nullptr;
            longRecipes.push_back(std::move(recipe));
        } else {
            entries_[recipe.name] = SoundSynth::Render(recipe);
        }
    }
    // Short effects first: a shot in the first seconds needs its clip long before music.
    std::stable_sort(
        longRecipes.begin(), longRecipes.end(),
        [](const SoundRecipe& a, const SoundRecipe& b) { return a.duration < b.duration; });
    for (SoundRecipe& recipe : longRecipes) {
        // Held by a shared pointer because a job must be copyable.
        auto synth = std::make_shared<SoundSynth>(std::move(recipe));
        worker_.SubmitSteps([this, synth] {
            // One step per call, with false until the clip is complete, so the worker can be
            // stopped between steps.
            if (!synth->Step()) {
                return false;
            }
            std::shared_ptr<const AudioClip> clip = synth->TakeClip();
            std::lock_guard lock(finishedMutex_);
            finished_.push_back(std::move(clip));
            return true;
        });
    }
}

ClipLibrary::~ClipLibrary() = default;

const AudioClip* ClipLibrary::Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.get();
}

const std::string* ClipLibrary::StableName(std::string_view name) const {
    auto it = entries_.find(name);
    // Map keys stay put when other entries are added or clips are filled in, so the pointer can be
    // kept.
    return it == entries_.end() ? nullptr : &it->first;
}

int ClipLibrary::CollectFinished() {
    std::vector<std::shared_ptr<const AudioClip>> done;
    {
        std::lock_guard lock(finishedMutex_);
        if (finished_.empty()) {
            return 0;
        }
        // Taking the whole list at once keeps the lock short; the map is filled after it is
        // released.
        done.swap(finished_);
    }
    for (auto& clip : done) {
        entries_[clip->Name()] = std::move(clip);
    }
    return static_cast<int>(done.size());
}

void ClipLibrary::WaitUntilReady() {
    worker_.WaitIdle();
    CollectFinished();
}

}  // namespace engine
