#include "platform/sim/SimulationFile.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"

namespace platform {
namespace {

// Every section some simulated backend reads; anything else is a typo worth a line.
constexpr std::array<std::string_view, 3> kSections = {"ads", "analytics", "review"};

}  // namespace

// These are defined here, where nlohmann::json is complete: the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
SimulationFile::SimulationFile() = default;
SimulationFile::~SimulationFile() = default;
SimulationFile::SimulationFile(SimulationFile&&) noexcept = default;
SimulationFile& SimulationFile::operator=(SimulationFile&&) noexcept = default;

SimulationFile SimulationFile::Load(const std::filesystem::path& path) {
    SimulationFile file;
    file.label_ = path.string();
    // A flag's file: a pipe (`--sim <(...)`) is read too.
    engine::Result<nlohmann::json> loaded = engine::UntrustedJson::LoadFile<nlohmann::json>(
        path, file.label_, kMaxBytes, engine::WholeFile::Kinds::Any);
    if (!loaded) {
        engine::Log::ErrorF("{}; the simulation runs with its defaults", loaded.Error());
        return file;
    }
    auto document = std::make_unique<nlohmann::json>(std::move(loaded).Value());
    if (!document->is_object()) {
        engine::Log::ErrorF(
            "{}: expected a JSON object of sections; the simulation runs with "
            "its defaults",
            file.label_);
        return file;
    }
    for (auto it = document->begin(); it != document->end(); ++it) {
        bool known = false;
        for (std::string_view section : kSections) {
            known = known || it.key() == section;
        }
        if (!known) {
            engine::Log::ErrorF("{}: unknown section \"{}\"; ignored", file.label_,
                                engine::UntrustedJson::ExcerptText(it.key()));
        } else if (!it->is_object()) {
            engine::Log::ErrorF("{}: section \"{}\" must be an object; its defaults are used",
                                file.label_, it.key());
        }
    }
    file.document_ = std::move(document);
    return file;
}

const nlohmann::json* SimulationFile::Section(std::string_view name) const {
    if (!document_) {
        return nullptr;
    }
    auto it = document_->find(name);
    // The pointer leads into document_, so it stays good only while this object, or the one it was
    // moved into, keeps that document.
    return it == document_->end() || !it->is_object() ? nullptr : &*it;
}

}  // namespace platform
