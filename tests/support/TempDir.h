#pragma once
// A fresh, uniquely named folder under the system temp folder for one store test; removed
// with everything in it when the test is done.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fmt/core.h>

namespace engine::test {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                fmt::format("shatter-store-{}-{}-{}", ::getpid(), counter++, now);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// A path inside the folder (not created).
    std::filesystem::path File(std::string_view name = "settings.dat") const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

}  // namespace engine::test
