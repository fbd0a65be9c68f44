#include "app/shatter/CommandLine.h"

#include <CLI/CLI.hpp>

namespace shatter {

CommandLine::Option& CommandLine::Option::NonNegative() {
    option_->check(CLI::NonNegativeNumber);
    return *this;
}

CommandLine::Option& CommandLine::Option::Positive() {
    option_->check(CLI::PositiveNumber);
    return *this;
}

CommandLine::Option& CommandLine::Option::Range(int min, int max) {
    option_->check(CLI::Range(min, max));
    return *this;
}

CommandLine::Option& CommandLine::Option::Range(float min, float max) {
    option_->check(CLI::Range(min, max));
    return *this;
}

CommandLine::Option& CommandLine::Option::OneOf(const std::vector<std::string>& values) {
    option_->check(CLI::IsMember(values));
    return *this;
}

CommandLine::Option& CommandLine::Option::Excludes(const Option& other) {
    option_->excludes(other.option_);
    return *this;
}

CommandLine::Option& CommandLine::Option::ShowDefault() {
    option_->capture_default_str();
    return *this;
}

CommandLine::CommandLine(const std::string& description)
    : app_(std::make_unique<CLI::App>(description)) {}

CommandLine::~CommandLine() = default;

CommandLine::Option CommandLine::Flag(const std::string& names, bool& value,
                                      const std::string& help) {
    return Option(app_->add_flag(names, value, help));
}

template <typename T>
CommandLine::Option CommandLine::AddOption(const std::string& names, T& value,
                                           const std::string& help) {
    return Option(app_->add_option(names, value, help));
}

CommandLine::Option CommandLine::Add(const std::string& names, std::string& value,
                                     const std::string& help) {
    return AddOption(names, value, help);
}

CommandLine::Option CommandLine::Add(const std::string& names, std::filesystem::path& value,
                                     const std::string& help) {
    return AddOption(names, value, help);
}

CommandLine::Option CommandLine::Add(const std::string& names, int& value,
                                     const std::string& help) {
    return AddOption(names, value, help);
}

CommandLine::Option CommandLine::Add(const std::string& names, int64_t& value,
                                     const std::string& help) {
    return AddOption(names, value, help);
}

CommandLine::Option CommandLine::Add(const std::string& names, uint64_t& value,
                                     const std::string& help) {
    return AddOption(names, value, help);
}

CommandLine::Option CommandLine::Add(const std::string& names, std::array<int, 2>& value,
                                     const std::string& help) {
    return AddOption(names, value, help);
}

CommandLine::Option CommandLine::Add(const std::string& names, std::array<float, 2>& value,
                                     const std::string& help) {
    return AddOption(names, value, help);
}

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    try {
        app_->parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app_->exit(error);
    }
    return std::nullopt;
}

}  // namespace shatter
