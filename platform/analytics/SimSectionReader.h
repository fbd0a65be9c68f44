#pragma once
// Reads the fields of one section of the simulation file for a simulated SDK: each getter
// keeps the caller's default when the field is missing, and logs one line naming the file,
// the section and the field when it is malformed. Fields nobody asked for are reported by
// ReportUnknownFields, so a typo in a test set-up does not pass unnoticed. Lives on the
// stack while one section is read.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class SimSectionReader {
public:
    /// section: the section's object, or null when absent (every getter then keeps defaults).
    SimSectionReader(const nlohmann::json* section, std::string_view fileLabel,
                     std::string_view sectionName);

    /// A number >= minimum.
    void Number(std::string_view field, double& value, double minimum);
    void Bool(std::string_view field, bool& value);
    /// A name that `parse` accepts; `expected` describes the accepted names for the error line.
    template <class E>
    void Name(std::string_view field, E& value, std::optional<E> (*parse)(std::string_view),
              std::string_view expected) {
        NameWith(field, expected, [&](std::string_view name) {
            const std::optional<E> parsed = parse(name);
            if (parsed) {
                value = *parsed;
            }
            return parsed.has_value();
        });
    }
    /// A list of such names; a malformed list keeps the default list whole.
    template <class E>
    void NameList(std::string_view field, std::vector<E>& values,
                  std::optional<E> (*parse)(std::string_view), std::string_view expected) {
        std::vector<E> parsedList;
        if (NameListWith(field, expected, [&](std::string_view name) {
                const std::optional<E> parsed = parse(name);
                if (parsed) {
                    parsedList.push_back(*parsed);
                }
                return parsed.has_value();
            })) {
            values = std::move(parsedList);
        }
    }

    /// Logs one line for each field of the section that no getter asked for.
    void ReportUnknownFields() const;

private:
    using Accept = std::function<bool(std::string_view)>;
    const nlohmann::json* Find(std::string_view field);
    void NameWith(std::string_view field, std::string_view expected, const Accept& accept);
    bool NameListWith(std::string_view field, std::string_view expected, const Accept& accept);
    void Bad(std::string_view field, std::string_view expected) const;

    const nlohmann::json* section_;
    std::string fileLabel_;
    std::string sectionName_;
    std::vector<std::string> asked_;
};

}  // namespace platform
