#pragma once
// Reads JSON that comes from outside the program (content files, --sim, --record/--replay,
// --input scripts): a bounded file read, a parse that never throws and refuses deep nesting,
// and short excerpts of values for error lines. Stateless; every loader of such data uses it,
// on whatever thread loads.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"
#include "engine/core/WholeFile.h"

namespace engine {

class UntrustedJson {
public:
    /// Deepest nesting of arrays and objects accepted. Content nests a few levels; anything
    /// deeper is hostile, and copying, printing or walking it would recurse without bound.
    static constexpr int kMaxDepth = 256;
    /// Longest excerpt of a value in an error line, in bytes.
    static constexpr size_t kExcerptBytes = 40;

    /// Parses text as one JSON value (Json is nlohmann::json or nlohmann::ordered_json).
    /// Never throws. A syntax error, a number beyond a double or nesting deeper than kMaxDepth
    /// fails with one line that starts with fileLabel and says where.
    template <class Json>
    static Result<Json> Parse(std::string_view text, std::string_view fileLabel);

    /// Reads a whole file of at most maxBytes (WholeFile: pipes only when kinds says Any). A
    /// failure is one line starting with fileLabel.
    static Result<std::string> ReadText(const std::filesystem::path& path,
                                        std::string_view fileLabel, size_t maxBytes,
                                        WholeFile::Kinds kinds = WholeFile::Kinds::RegularOnly);

    /// ReadText, then Parse; errors as theirs.
    template <class Json>
    static Result<Json> LoadFile(const std::filesystem::path& path, std::string_view fileLabel,
                                 size_t maxBytes,
                                 WholeFile::Kinds kinds = WholeFile::Kinds::RegularOnly);

    /// The value as compact JSON, cut to at most maxBytes (ending "..." when cut). Reads only
    /// as much of the value as it shows, so a huge or deep value costs no more than a small one.
    template <class Json>
    static std::string Excerpt(const Json& value, size_t maxBytes = kExcerptBytes);
    /// Text (a key, a name) cut the same way, never inside a UTF-8 sequence.
    static std::string ExcerptText(std::string_view text, size_t maxBytes = kExcerptBytes);
};

}  // namespace engine
