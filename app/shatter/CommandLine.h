#pragma once
// The command line of the game's programs (shatter, shatter-bot): CLI11 behind a few calls.
// CLI11 is header-only and slow to compile; through this class it is compiled once, in
// CommandLine.cpp, instead of in every program's main.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace shatter {

class CommandLine {
public:
    /// A flag or option just added, to give its checks and exclusions.
    class Option {
    public:
        explicit Option(CLI::Option* option) : option_(option) {}

        Option& NonNegative();                ///< each value given is 0 or more
        Option& Positive();                   ///< each value given is more than 0
        Option& Range(int min, int max);      ///< each value given is in [min, max]
        Option& Range(float min, float max);  ///< each value given is in [min, max]
        Option& OneOf(const std::vector<std::string>& values);  ///< the value is one of these
        Option& Excludes(const Option& other);                  ///< an error when both are given
        Option& ShowDefault();  ///< the help shows the value held before parsing

    private:
        CLI::Option* option_;
    };

    explicit CommandLine(const std::string& description);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    /// A flag (no value) that sets `value` when given. `names`: "--name", or "--a,--b".
    Option Flag(const std::string& names, bool& value, const std::string& help);
    /// An option whose value is read into `value` when given (two values for the arrays).
    Option Add(const std::string& names, std::string& value, const std::string& help);
    Option Add(const std::string& names, std::filesystem::path& value, const std::string& help);
    Option Add(const std::string& names, int& value, const std::string& help);
    Option Add(const std::string& names, int64_t& value, const std::string& help);
    Option Add(const std::string& names, uint64_t& value, const std::string& help);
    Option Add(const std::string& names, std::array<int, 2>& value, const std::string& help);
    Option Add(const std::string& names, std::array<float, 2>& value, const std::string& help);

    /// Reads the arguments into the values. Empty when the program goes on; else the code it
    /// exits with, the help (0) or the error printed.
    std::optional<int> Parse(int argc, char** argv);

private:
    template <typename T>
    Option AddOption(const std::string& names, T& value, const std::string& help);

    std::unique_ptr<CLI::App> app_;
};

}  // namespace shatter
