// Reading outside files whole: what is refused and why, and that no open ever waits on a
// pipe.

#include "engine/core/WholeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace engine {
namespace {

using Status = WholeFile::Status;
using Kinds = WholeFile::Kinds;

TEST(WholeFile, ReadsRegularFilesAndRefusesTheRestWithoutWaiting) {
    test::TempDir dir;
    std::ofstream(dir.File("small")) << "hello";
    std::ofstream(dir.File("big")) << std::string(101, 'x');
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
    struct Case {
        const char* name;
        Kinds kinds;
        Status status;
        const char* text;
    };
    const Case cases[] = {
        {"small", Kinds::RegularOnly, Status::Read, "hello"},
        {"missing", Kinds::RegularOnly, Status::Missing, ""},
        {"big", Kinds::RegularOnly, Status::TooLarge, ""},
        {"", Kinds::Any, Status::NotRegular, ""},  // the folder itself
        {"pipe", Kinds::RegularOnly, Status::NotRegular, ""},
        // Nobody writes to the pipe: it reads as empty rather than hanging.
        {"pipe", Kinds::Any, Status::Read, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WholeFile::Contents read = WholeFile::Read(dir.File(c.name), 100, c.kinds);
        EXPECT_EQ(read.status, c.status) << WholeFile::Problem(read, 100);
        EXPECT_EQ(read.text, c.text);
    }
}

TEST(WholeFile, ReadsAPipeToItsEnd) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string text(70'000, 'p');  // more than one pipe buffer, read while it is written
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(ends[0]);
        const ssize_t n = ::write(ends[1], text.data(), text.size());
        ::_exit(n == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(ends[1]);
    const auto path = "/proc/self/fd/" + std::to_string(ends[0]);
    const WholeFile::Contents read = WholeFile::Read(path, 1 << 20, Kinds::Any);
    ::close(ends[0]);
    EXPECT_EQ(read.status, Status::Read);
    EXPECT_EQ(read.text, text);
}

}  // namespace
}  // namespace engine
