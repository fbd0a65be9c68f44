#include "engine/core/UntrustedJson.h"

#include <utility>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Line and column (from 1) of a byte offset, for error lines.
std::pair<size_t, size_t> LineColumn(std::string_view text, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Where a cut of text to `bytes` bytes may end without splitting a UTF-8 sequence.
size_t CharBoundary(std::string_view text, size_t bytes) {
    while (bytes > 0 && bytes < text.size() &&
           (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
        --bytes;
    }
    return bytes;
}

// Builds the document as nlohmann's own DOM parser does, but refuses nesting past kMaxDepth
// and keeps the parse error instead of throwing it. The parser itself keeps no recursion:
// with this handler nothing on the way recurses with the input's depth.
template <class Json>
class BoundedBuilder {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    explicit BoundedBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(number_integer_t value) { return Put(value); }
    bool number_unsigned(number_unsigned_t value) { return Put(value); }
    bool number_float(number_float_t value, const string_t&) { return Put(value); }
    bool string(string_t& value) { return Put(std::move(value)); }
    bool binary(binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& key) {
        slot_ = &(*open_.back())[std::move(key)];  // a repeated key keeps its last value
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const typename Json::exception& e) {
        position_ = position;
        lastToken_ = lastToken;
        id_ = e.id;
        what_ = e.what();
        return false;
    }

    /// One error line for a failed parse of text.
    std::string Describe(std::string_view text, std::string_view fileLabel) const {
        if (tooDeep_) {
            return fmt::format("{}: nested deeper than {} levels", fileLabel,
                               UntrustedJson::kMaxDepth);
        }
        const auto [line, column] = LineColumn(text, position_ > 0 ? position_ - 1 : 0);
        if (id_ == 406) {  // a number past what a double holds, such as 1e999
            return fmt::format("{}: a number is too large to read at line {}, column {}", fileLabel,
                               line, column);
        }
        // nlohmann's message: "[json.exception.parse_error.101] parse error at line 1,
        // column 5: syntax error while parsing value - invalid literal; last read: 'tru'".
        std::string detail = what_;
        if (const size_t colon = detail.find(": ", detail.find("column"));
            colon != std::string::npos) {
            detail.erase(0, colon + 2);
        }
        if (detail.rfind("syntax error ", 0) == 0) {
            detail.erase(0, 13);
        }
        // The last token read can be a whole long string: keep its end, where the fault is.
        const std::string lastRead = "last read: '" + lastToken_ + "'";
        if (const size_t at = detail.find(lastRead);
            at != std::string::npos && lastToken_.size() > UntrustedJson::kExcerptBytes) {
            const size_t start =
                CharBoundary(lastToken_, lastToken_.size() - UntrustedJson::kExcerptBytes);
            detail.replace(at, lastRead.size(), "last read: '..." + lastToken_.substr(start) + "'");
        }
        return fmt::format("{}: syntax error at line {}, column {}: {}", fileLabel, line, column,
                           detail);
    }

private:
    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    // Places a value as the root, the next array element or the value of the last key.
    Json* Place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool Open(Json empty) {
        if (open_.size() >= static_cast<size_t>(UntrustedJson::kMaxDepth)) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back(Place(std::move(empty)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    // The arrays and objects being filled, outermost first. Each is the last element of its
    // parent, which grows no more while it is open, so the pointers stay valid.
    std::vector<Json*> open_;
    Json* slot_ = nullptr;
    bool tooDeep_ = false;
    size_t position_ = 0;
    std::string lastToken_;
    int id_ = 0;
    std::string what_;
};

template <class Json>
void AppendString(const typename Json::string_t& text, size_t limit, std::string* out) {
    // One byte past the limit is enough to show that the excerpt is cut.
    const size_t room = limit + 1 > out->size() ? limit + 1 - out->size() : 1;
    *out += Json(text.substr(0, room)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends the value's compact JSON until out holds more than limit bytes. Each level adds a
// byte before it descends, so the recursion is at most limit deep whatever the value.
template <class Json>
void AppendExcerpt(const Json& value, size_t limit, std::string* out) {
    if (out->size() > limit) {
        return;
    }
    if (value.is_object()) {
        out->push_back('{');
        for (auto it = value.begin(); it != value.end() && out->size() <= limit; ++it) {
            if (it != value.begin()) {
                out->push_back(',');
            }
            AppendString<Json>(it.key(), limit, out);
            out->push_back(':');
            AppendExcerpt(it.value(), limit, out);
        }
        out->push_back('}');
    } else if (value.is_array()) {
        out->push_back('[');
        for (auto it = value.begin(); it != value.end() && out->size() <= limit; ++it) {
            if (it != value.begin()) {
                out->push_back(',');
            }
            AppendExcerpt(*it, limit, out);
        }
        out->push_back(']');
    } else if (value.is_string()) {
        AppendString<Json>(value.template get_ref<const typename Json::string_t&>(), limit, out);
    } else if (value.is_binary()) {
        *out += "(binary)";
    } else {
        *out += value.dump();  // a number, true, false or null: a few bytes
    }
}

}  // namespace

template <class Json>
Result<Json> UntrustedJson::Parse(std::string_view text, std::string_view fileLabel) {
    Json root;
    BoundedBuilder<Json> builder(root);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
        return root;
    }
    return Error{builder.Describe(text, fileLabel)};
}

Result<std::string> UntrustedJson::ReadText(const std::filesystem::path& path,
                                            std::string_view fileLabel, size_t maxBytes,
                                            WholeFile::Kinds kinds) {
    WholeFile::Contents file = WholeFile::Read(path, maxBytes, kinds);
    if (file.status != WholeFile::Status::Read) {
        return Error{fmt::format("{}: {}", fileLabel, WholeFile::Problem(file, maxBytes))};
    }
    return std::move(file.text);
}

template <class Json>
Result<Json> UntrustedJson::LoadFile(const std::filesystem::path& path, std::string_view fileLabel,
                                     size_t maxBytes, WholeFile::Kinds kinds) {
    Result<std::string> text = ReadText(path, fileLabel, maxBytes, kinds);
    if (!text) {
        return Error{text.Error()};
    }
    return Parse<Json>(*text, fileLabel);
}

template <class Json>
std::string UntrustedJson::Excerpt(const Json& value, size_t maxBytes) {
    std::string out;
    AppendExcerpt(value, maxBytes, &out);
    return ExcerptText(out, maxBytes);
}

std::string UntrustedJson::ExcerptText(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    const size_t keep = CharBoundary(text, maxBytes > 3 ? maxBytes - 3 : 0);
    return std::string(text.substr(0, keep)) + "...";
}

template Result<nlohmann::json> UntrustedJson::Parse(std::string_view, std::string_view);
template Result<nlohmann::ordered_json> UntrustedJson::Parse(std::string_view, std::string_view);
template Result<nlohmann::json> UntrustedJson::LoadFile(const std::filesystem::path&,
                                                        std::string_view, size_t, WholeFile::Kinds);
template Result<nlohmann::ordered_json> UntrustedJson::LoadFile(const std::filesystem::path&,
                                                                std::string_view, size_t,
                                                                WholeFile::Kinds);
template std::string UntrustedJson::Excerpt(const nlohmann::json&, size_t);
template std::string UntrustedJson::Excerpt(const nlohmann::ordered_json&, size_t);

}  // namespace engine
