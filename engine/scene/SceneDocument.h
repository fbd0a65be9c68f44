#pragma once
// A parsed scene or template file, ready to be built into objects any number of times.
// The JSON stays inside the .cpp files of the scene loader; this header keeps it opaque.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class SceneDocument {
public:
    enum class Kind { Scene, Template };

    /// Parses file text. A syntax error or a malformed top level fails with one line naming
    /// the file and the place.
    static Result<std::unique_ptr<SceneDocument>> Parse(std::string_view text,
                                                        std::string fileLabel, Kind kind);
    /// Reads and parses a file (size-capped); errors as Parse.
    static Result<std::unique_ptr<SceneDocument>> Load(const std::string& path, Kind kind);

    ~SceneDocument();
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    const std::string& FileLabel() const { return fileLabel_; }
    Kind DocumentKind() const { return kind_; }

    struct Data;
    const Data& Contents() const { return *data_; }

private:
    SceneDocument(std::string fileLabel, Kind kind, std::unique_ptr<Data> data);

    std::string fileLabel_;
    Kind kind_;
    std::unique_ptr<Data> data_;
};

}  // namespace engine
