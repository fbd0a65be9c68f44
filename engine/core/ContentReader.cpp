#include "engine/core/ContentReader.h"

#include <cmath>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"

namespace engine {

using Json = nlohmann::json;

ContentReader::ContentReader(const Json& object, std::string where, std::string fieldPrefix)
    : object_(object), where_(std::move(where)), prefix_(std::move(fieldPrefix)) {}

bool ContentReader::ExpectObject(std::string_view what) {
    if (object_.is_object()) {
        return true;
    }
    Log::ErrorF("{}: {} must be an object, got {}", where_, what, UntrustedJson::Excerpt(object_));
    return false;
}

// Null also when the value is not an object at all. The getters then fall back without a log line,
// so ExpectObject is the call that reports that case.
const Json* ContentReader::Find(std::string_view key) const {
    if (!object_.is_object()) {
        return nullptr;
    }
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

bool ContentReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void ContentReader::Error(std::string_view key, std::string_view problem) {
    // Keys come from the file too: an unknown one may be of any length.
    Log::ErrorF("{}: field \"{}{}\": {}", where_, prefix_, UntrustedJson::ExcerptText(key),
                problem);
}

float ContentReader::Float(std::string_view key, float fallback, float min, float max) {
    const Json* value = Find(key);
    if (!value) {
        return fallback;
    }
    if (value->is_number()) {
        // Whole numbers pass is_number as well. The range is tested in double, before narrowing:
        // with a maximum of 1, 1.00000001 is refused although it would round to 1.0f.
        const double v = value->get<double>();
        if (std::isfinite(v) && v >= min && v <= max) {
            return static_cast<float>(v);
        }
    }
    Error(key, fmt::format("expected a number from {} to {}, got {}", min, max,
                           UntrustedJson::Excerpt(*value)));
    return fallback;
}

int ContentReader::Int(std::string_view key, int fallback, int min, int max) {
    const Json* value = Find(key);
    if (!value) {
        return fallback;
    }
    // A number written as 3.0 is not an integer to the JSON library and is refused.
    if (value->is_number_integer()) {
        // Read as 64 bits, so 3000000000 is compared at its full size before the cast to int.
        const int64_t v = value->get<int64_t>();
        if (v >= min && v <= max) {
            return static_cast<int>(v);
        }
    }
    Error(key, fmt::format("expected a whole number from {} to {}, got {}", min, max,
                           UntrustedJson::Excerpt(*value)));
    return fallback;
}

bool ContentReader::Bool(std::string_view key, bool fallback) {
    const Json* value = Find(key);
    if (!value) {
        return fallback;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    Error(key, fmt::format("expected true or false, got {}", UntrustedJson::Excerpt(*value)));
    return fallback;
}

std::string ContentReader::String(std::string_view key, std::string fallback, size_t maxLength) {
    const Json* value = Find(key);
    if (!value) {
        return fallback;
    }
    // get_ref checks the length without copying the text first. size() counts bytes, so an
    // accented letter in UTF-8 can use up two.
    if (value->is_string() && value->get_ref<const std::string&>().size() <= maxLength) {
        return value->get<std::string>();
    }
    Error(key, fmt::format("expected a text of at most {} characters, got {}", maxLength,
                           UntrustedJson::Excerpt(*value)));
    return fallback;
}

const Json* ContentReader::Array(std::string_view key, size_t maxCount) {
    const Json* value = Find(key);
    if (!value) {
        return nullptr;
    }
    // An empty array passes and is returned as a valid pointer, so callers can tell it from an
    // absent one.
    if (value->is_array() && value->size() <= maxCount) {
        return value;
    }
    Error(key, value->is_array()
                   ? fmt::format("more than {} entries", maxCount)
                   : fmt::format("expected an array, got {}", UntrustedJson::Excerpt(*value)));
    return nullptr;
}

const Json* ContentReader::Object(std::string_view key) {
    const Json* value = Find(key);
    if (!value) {
        return nullptr;
    }
    if (value->is_object()) {
        return value;
    }
    Error(key, fmt::format("expected an object, got {}", UntrustedJson::Excerpt(*value)));
    return nullptr;
}

const Json* ContentReader::FileTable(std::string_view key) {
    if (!ExpectObject("the file")) {
        return nullptr;
    }
    RejectUnknownKeys({key});
    return Object(key);
}

// Only reports: unknown fields stay in the object and reading goes on.
void ContentReader::RejectUnknownKeys(std::initializer_list<std::string_view> known) {
    if (!object_.is_object()) {
        return;
    }
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) {
            found = found || it.key() == k;
        }
        if (!found) {
            Error(it.key(), "unknown field");
        }
    }
}

ContentReader ContentReader::Nested(const Json& object, std::string fieldPrefix) const {
    // Prefixes add up: "layers[2]." with "clip." makes "layers[2].clip.", so an error on "name"
    // shows the whole path.
    return ContentReader(object, where_, prefix_ + std::move(fieldPrefix));
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        // Both slashes are refused on every platform. A string_view can hold a zero byte, at which
        // C path functions would cut the name short.
        if (c == '/' || c == '\\' || c == '\0') {
            return false;
        }
    }
    return true;
}

}  // namespace engine
