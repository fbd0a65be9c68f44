#pragma once
// Scene loading by name or by build index (assets/scenes/build.json). A load asked for
// during a frame happens at the end of that frame; a background load builds the new scene a
// slice per frame, with progress, and swaps it in at the end of the frame in which it is
// complete. Persistent objects survive; everything else is destroyed with its hooks. A scene
// file is parsed once and built again from that while the file stays as it was (Retry, Next).
// Owned by the World.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class World;
class SceneDocument;
class SceneBuilder;

/// Progress of a background load, shared with whoever asked for it.
class SceneLoadProgress {
public:
    float Progress() const { return progress_; }  ///< 0..1
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    static constexpr size_t kObjectsPerBackgroundSlice = 64;

    explicit SceneManager(World& world);
    ~SceneManager();

    /// Reads assets/scenes/build.json ({"scenes": ["Splash", "Game"]}). Errors are logged; a
    /// name that is not a plain file name (a folder, "..", an absolute path) refuses the list.
    bool LoadBuildList();
    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(std::string_view name) const;

    /// Loads at the end of this frame. An unknown name or index is logged and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    /// Builds over the next frames; the returned progress reaches IsDone() when swapped in.
    std::shared_ptr<const SceneLoadProgress> LoadSceneAsync(std::string_view name);
    std::shared_ptr<const SceneLoadProgress> LoadSceneAsync(int buildIndex);

    /// Loads right away (start-up, tests): returns false with the error logged when the name
    /// or the file is bad; content errors are logged and the load goes on.
    bool LoadSceneNow(std::string_view name);

    const std::string& ActiveSceneName() const { return activeName_; }
    /// The active scene's index in the build list, or -1.
    int ActiveSceneBuildIndex() const { return BuildIndexOf(activeName_); }

    /// World, end of frame: advances a background load by one slice and swaps in a load
    /// that is ready.
    void EndOfFrame();

private:
    struct PendingLoad;

    /// The scene file of a name; an error for a name that is not a plain file name, so no
    /// name from a file or a flag reaches outside assets/scenes.
    Result<std::unique_ptr<SceneDocument>> LoadDocument(std::string_view name) const;

    struct ParsedScene {
        std::filesystem::file_time_type time;
        uintmax_t size = 0;
        std::shared_ptr<const SceneDocument> document;
    };

    /// The scene file parsed, from the last parse when the file has the same size and time;
    /// an error when it cannot be read or parsed.
    Result<std::shared_ptr<const SceneDocument>> Parsed(std::string_view name);
    std::string NameForIndex(int buildIndex) const;
    void Request(std::string name, bool background, std::shared_ptr<SceneLoadProgress> progress);
    /// Unloads the old scene's objects, then makes the built ones live.
    void SwapIn(SceneBuilder& builder, const std::string& name);

    World& world_;
    std::vector<std::string> buildList_;
    std::string activeName_;
    std::unique_ptr<PendingLoad> pending_;
    std::map<std::string, ParsedScene, std::less<>> parsed_;
};

}  // namespace engine
