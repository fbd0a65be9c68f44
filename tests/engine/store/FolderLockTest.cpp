// The data folder's lock: held by one owner at a time, let go with its owner, and never
// taken through a link planted as the lock file.

#include "engine/store/FolderLock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

namespace engine {
namespace {

// What Take gave: "locked", "busy", or the line it failed with.
std::string Take(FolderLock& lock, const std::filesystem::path& folder) {
    const Result<FolderLock::Outcome> taken = lock.Take(folder, "lock");
    if (!taken) {
        return taken.Error();
    }
    return *taken == FolderLock::Outcome::Locked ? "locked" : "busy";
}

TEST(FolderLock, OneOwnerAtATime) {
    test::TempDir dir;
    const auto folder = dir.Path() / "data";
    {
        FolderLock first;
        ASSERT_EQ(Take(first, folder), "locked");
        FolderLock second;
        EXPECT_EQ(Take(second, folder), "busy");
        EXPECT_FALSE(second.Held());
    }
    FolderLock again;
    EXPECT_EQ(Take(again, folder), "locked") << "the first let go";
}

TEST(FolderLock, ALinkAsTheLockFileIsReplaced) {
    test::TempDir dir;
    const auto victim = dir.File("victim");
    std::ofstream(victim) << "precious";
    std::filesystem::create_symlink(victim, dir.File("lock"));
    FolderLock lock;
    ASSERT_EQ(Take(lock, dir.Path()), "locked");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File("lock")));
    FolderLock second;
    EXPECT_EQ(Take(second, dir.Path()), "busy");
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

}  // namespace
}  // namespace engine
