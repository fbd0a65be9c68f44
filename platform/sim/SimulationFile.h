#pragma once
// The simulation file given with --sim (also --ads-sim): one JSON object whose sections
// ("ads", "analytics", "review") tune the simulated SDK backends. Read once at start-up by
// the app; each backend reads its own section. Owned by whoever loaded it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class SimulationFile {
public:
    /// Largest file accepted.
    static constexpr size_t kMaxBytes = 1 << 20;

    /// No file: every section is absent and each backend uses its defaults.
    SimulationFile();
    ~SimulationFile();
    SimulationFile(SimulationFile&&) noexcept;
    SimulationFile& operator=(SimulationFile&&) noexcept;

    /// Reads and parses `path`. A file that cannot be read, is not valid JSON or is not an
    /// object logs one error line naming the file and gives no sections; an unknown section
    /// name logs one line and is ignored.
    static SimulationFile Load(const std::filesystem::path& path);

    /// True when a file was read and parsed.
    bool IsLoaded() const { return document_ != nullptr; }
    /// The file's name for error lines ("--sim" defaults when none was given).
    const std::string& Label() const { return label_; }
    /// The object under `name`; null when absent or (logged once, at Load) not an object.
    const nlohmann::json* Section(std::string_view name) const;

private:
    std::string label_ = "(no simulation file)";
    std::unique_ptr<nlohmann::json> document_;
};

}  // namespace platform
