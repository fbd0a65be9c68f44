/*
 * Looks up and checks single fields of a JSON object. Each getter goes through Find, which also
 * notes the field's name, and writes to the caller's variable only after the value passes its
 * checks. The name getters leave parsing to an accept callback built by the header's templates.
 * ReportUnknownFields then compares the section's keys with the noted names.
 */
#include "platform/analytics/SimSectionReader.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"

namespace platform {

SimSectionReader::SimSectionReader(const nlohmann::json* section, std::string_view fileLabel,
                                   std::string_view sectionName)
    : section_(section), fileLabel_(fileLabel), sectionName_(sectionName) {}

const nlohmann::json* SimSectionReader::Find(std::string_view field) {
    // Noted even when the field is absent or malformed, so a bad value is not reported as an
    // unknown field too.
    asked_.emplace_back(field);
    if (section_ == nullptr) {
        return nullptr;
    }
    auto it = section_->find(field);
    return it == section_->end() ? nullptr : &*it;
}

void SimSectionReader::Bad(std::string_view field, std::string_view expected) const {
    engine::Log::ErrorF("{}: {}.{} must be {}; the default is used", fileLabel_, sectionName_,
                        field, expected);
}

void SimSectionReader::Number(std::string_view field, double& value, double minimum) {
    const nlohmann::json* found = Find(field);
    if (found == nullptr) {
        return;
    }
    // The type test comes first because get<double>() throws on a string or other non-number. With
    // a minimum of 0, both -1 and "5" keep the default.
    if (found->is_number() && std::isfinite(found->get<double>()) &&
        found->get<double>() >= minimum) {
        value = found->get<double>();
    } else {
        Bad(field, fmt::format("a number, {} or more", minimum));
    }
}

void SimSectionReader::Bool(std::string_view field, bool& value) {
    const nlohmann::json* found = Find(field);
    if (found == nullptr) {
        return;
    }
    if (found->is_boolean()) {
        value = found->get<bool>();
    } else {
        Bad(field, "true or false");
    }
}

void SimSectionReader::NameWith(std::string_view field, std::string_view expected,
                                const Accept& accept) {
    const nlohmann::json* found = Find(field);
    if (found == nullptr) {
        return;
    }
    // When accept returns true it has already stored the parsed value, so success needs no further
    // step here.
    if (!found->is_string() || !accept(found->get_ref<const std::string&>())) {
        Bad(field, expected);
    }
}

bool SimSectionReader::NameListWith(std::string_view field, std::string_view expected,
                                    const Accept& accept) {
    const nlohmann::json* found = Find(field);
    if (found == nullptr) {
        return false;
    }
    // Stops at the first bad element; NameList collects into a temporary list, so names accepted
    // before it are discarded. An empty array passes and replaces the default with an empty list.
    const bool good = found->is_array() && std::all_of(found->begin(), found->end(), [&](auto& e) {
                          return e.is_string() && accept(e.template get_ref<const std::string&>());
                      });
    if (!good) {
        Bad(field, fmt::format("a list of {}", expected));
    }
    return good;
}

// Call it after the last getter: a field asked for later would be logged as unknown.
void SimSectionReader::ReportUnknownFields() const {
    if (section_ == nullptr) {
        return;
    }
    for (auto it = section_->begin(); it != section_->end(); ++it) {
        if (std::find(asked_.begin(), asked_.end(), it.key()) == asked_.end()) {
            engine::Log::ErrorF("{}: {}: unknown field \"{}\"; ignored", fileLabel_, sectionName_,
                                engine::UntrustedJson::ExcerptText(it.key()));
        }
    }
}

}  // namespace platform
