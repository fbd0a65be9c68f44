#pragma once
// Reads a whole outside file into memory without trusting it: the open never blocks (a named
// pipe nobody writes to cannot hang the caller), the buffer is sized to the file rather than to
// the limit, and a file over the limit is refused. A static helper for loaders; any thread.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class WholeFile {
public:
    enum class Status {
        Read,        ///< `text` holds the whole file
        Missing,     ///< there is no such file
        NotRegular,  ///< a folder, pipe, device or socket, refused when only regular files go
        TooLarge,    ///< over `maxBytes`
        Failed       ///< the open or a read failed; `error` holds errno
    };
    enum class Kinds { RegularOnly, Any };

    struct Contents {
        Status status = Status::Missing;
        int error = 0;  ///< errno when Failed
        std::string text;
    };

    /// Reads `path` to its end. `Any` also reads pipes and devices (a `<(...)` argument), which
    /// may then block on their writer, never on the open.
    static Contents Read(const std::filesystem::path& path, std::size_t maxBytes,
                         Kinds kinds = Kinds::RegularOnly);

    /// One line for an error message: "cannot be opened (...)", "is larger than N bytes", ...
    static std::string Problem(const Contents& result, std::size_t maxBytes);
};

}  // namespace engine
