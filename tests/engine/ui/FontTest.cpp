// Reading a face: the shipped one loads, and what is not a usable font file is refused
// without loading anything.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Font.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

TEST(FontTest, LoadsAFaceAndRefusesWhatIsNotOne) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("shatter-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "empty.ttf").flush();
    std::ofstream(dir / "text.ttf") << "not a font at all, only words";
    std::ofstream(dir / "huge.ttf").flush();
    std::filesystem::resize_file(dir / "huge.ttf", 33u << 20);  // sparse: costs no disk

    struct Case {
        std::filesystem::path path;
        bool loads;
    };
    const Case cases[] = {{UiFontFiles{}.regular, true}, {dir / "missing.ttf", false},
                          {dir / "empty.ttf", false},    {dir / "text.ttf", false},
                          {dir / "huge.ttf", false},     {dir, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        Font font;
        EXPECT_EQ(font.Load(c.path.string()), c.loads);
        EXPECT_EQ(font.IsLoaded(), c.loads);
        if (c.loads) {
            EXPECT_GT(font.Advance(font.GlyphIndex('W'), 40.0f), 10.0f);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
