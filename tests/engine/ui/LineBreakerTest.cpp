// Where text breaks into lines: at "\n", at the last space before the width is passed (the
// spaces dropped), between characters inside a word wider than the line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/LineBreaker.h"

namespace engine {
namespace {

struct BreakCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

// Every character one unit wide, except "W", which is two.
std::vector<LineBreaker::Line> Break(std::string_view text, float width) {
    std::vector<LineBreaker::Line> lines;
    LineBreaker breaker(text, width);
    LineBreaker::Line line;
    while (breaker.Next([](uint32_t cp) { return cp == 'W' ? 2.0f : 1.0f; }, &line)) {
        lines.push_back(line);
    }
    return lines;
}

class LineBreakerTest : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakerTest, BreaksWhereExpectedAndNoLineIsWiderThanAllowed) {
    const BreakCase& c = GetParam();
    const auto lines = Break(c.text, c.width);
    std::vector<std::string> texts;
    for (const LineBreaker::Line& line : lines) {
        texts.emplace_back(line.text);
        if (c.width > 0.0f) {
            EXPECT_LE(line.width, c.width) << "\"" << line.text << "\"";
        }
    }
    EXPECT_EQ(texts, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakerTest,
    testing::Values(
        BreakCase{"", 0, {""}}, BreakCase{"one\ntwo\n", 0, {"one", "two", ""}},
        BreakCase{"no wrap without a width", 0, {"no wrap without a width"}},
        BreakCase{"the quick brown", 9, {"the quick", "brown"}},
        BreakCase{"the quick brown", 8, {"the", "quick", "brown"}},
        BreakCase{"aa   bb", 3, {"aa", "bb"}}, BreakCase{"abcdefgh", 3, {"abc", "def", "gh"}},
        BreakCase{"ab cdefgh", 3, {"ab", "cde", "fgh"}},
        BreakCase{"hi\nthere you", 5, {"hi", "there", "you"}}, BreakCase{"aW aW", 3, {"aW", "aW"}},
        BreakCase{"h\xc3\xa9\xc3\xa9 h\xc3\xa9", 3, {"h\xc3\xa9\xc3\xa9", "h\xc3\xa9"}}));

TEST(LineBreakerWidth, ALineMeasuresItsCharactersWithoutTheSpacesItBrokeAt) {
    const auto lines = Break("aW   bb", 4);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, 3.0f);
    EXPECT_FLOAT_EQ(lines[1].width, 2.0f);
}

}  // namespace
}  // namespace engine
