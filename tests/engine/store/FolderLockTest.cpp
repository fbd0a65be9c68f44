// The data folder's lock: held by one owner at a time, let go with its owner, and never
// taken through a link planted as the lock file.

#include "engine/store/FolderLock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/store/TempDir.h"

namespace engine {
namespace {

using Result = FolderLock::Result;

TEST(FolderLock, OneOwnerAtATime) {
    test::TempDir dir;
    const auto folder = dir.Path() / "data";
    std::string error;
    {
        FolderLock first;
        ASSERT_EQ(first.Take(folder, "lock", &error), Result::Locked) << error;
        FolderLock second;
        EXPECT_EQ(second.Take(folder, "lock", &error), Result::Busy);
        EXPECT_FALSE(second.Held());
    }
    FolderLock again;
    EXPECT_EQ(again.Take(folder, "lock", &error), Result::Locked) << "the first let go";
}

TEST(FolderLock, ALinkAsTheLockFileIsReplaced) {
    test::TempDir dir;
    const auto victim = dir.File("victim");
    std::ofstream(victim) << "precious";
    std::filesystem::create_symlink(victim, dir.File("lock"));
    std::string error;
    FolderLock lock;
    ASSERT_EQ(lock.Take(dir.Path(), "lock", &error), Result::Locked) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File("lock")));
    FolderLock second;
    EXPECT_EQ(second.Take(dir.Path(), "lock", &error), Result::Busy);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

}  // namespace
}  // namespace engine
