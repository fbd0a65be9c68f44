#pragma once
// A metadata record handed to Orvan Ads: a category ("gdpr") and its key/value entries.

#include <map>
#include <string>

namespace platform::orvan {

class MetaData {
public:
    explicit MetaData(std::string category) : category_(std::move(category)) {}

    MetaData& Set(std::string key, std::string value) {
        entries_[std::move(key)] = std::move(value);
        return *this;
    }
    const std::string& Category() const { return category_; }
    const std::map<std::string, std::string>& Entries() const { return entries_; }

private:
    std::string category_;
    std::map<std::string, std::string> entries_;
};

}  // namespace platform::orvan
