// The parse every loader of outside JSON uses: nesting bounded, errors as one line without
// exceptions, excerpts of values bounded.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/UntrustedJson.h"

namespace engine {
namespace {

// Drives the parse and the excerpts with input that is too deep, malformed or very large. Nested
// makes the deep texts: `open` repeated `depth` times, then `inner`, then `close` as often; an
// empty `close` leaves the text unclosed. The parse tests fill the sorted or the ordered JSON type
// and check the error line, which starts with the name they pass in. The excerpt checks build
// their values directly, so they do not lean on what the parse lets through.
std::string Nested(int depth, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

TEST(UntrustedJsonTest, NestingPastTheLimitIsRefusedWithOneLine) {
    const int limit = UntrustedJson::kMaxDepth;
    const struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"arrays one past the limit", Nested(limit + 1, "[", "]")},
        {"objects one past the limit", Nested(limit + 1, "{\"a\":", "}", "1")},
        {"100,000 arrays", Nested(100000, "[", "]")},
        {"a deep value followed by more keys", "{\"a\":" + Nested(5000, "[", "]") + ",\"b\":1}"},
        {"unclosed", Nested(100000, "[", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<nlohmann::json> json =
            UntrustedJson::Parse<nlohmann::json>(c.text, "deep.json");
        ASSERT_FALSE(json.Ok());
        EXPECT_EQ(json.Error(), "deep.json: nested deeper than 256 levels");
        const Result<nlohmann::ordered_json> ordered =
            UntrustedJson::Parse<nlohmann::ordered_json>(c.text, "deep.json");
        ASSERT_FALSE(ordered.Ok());
        EXPECT_EQ(ordered.Error(), json.Error());
    }
    const Result<nlohmann::json> json =
        UntrustedJson::Parse<nlohmann::json>(Nested(limit, "[", "]", "7"), "ok.json");
    ASSERT_TRUE(json.Ok()) << json.Error();
    const nlohmann::json* inner = &*json;
    for (int i = 0; i < limit; ++i) {
        ASSERT_TRUE(inner->is_array() && inner->size() == 1);
        inner = &(*inner)[0];
    }
    EXPECT_EQ(*inner, 7);
}

TEST(UntrustedJsonTest, ParsesWhatTheLibraryParses) {
    const char* text = R"({"b": [1, -2, 3.5, "x\u00e9", true, null, {}], "a": {"b": 2}, "b": 0})";
    const Result<nlohmann::json> json = UntrustedJson::Parse<nlohmann::json>(text, "f.json");
    const Result<nlohmann::ordered_json> ordered =
        UntrustedJson::Parse<nlohmann::ordered_json>(text, "f.json");
    ASSERT_TRUE(json.Ok()) << json.Error();
    ASSERT_TRUE(ordered.Ok()) << ordered.Error();
    EXPECT_EQ(*json, nlohmann::json::parse(text));
    EXPECT_EQ(ordered->dump(), nlohmann::ordered_json::parse(text).dump()) << "keys keep order";
}

TEST(UntrustedJsonTest, SyntaxErrorsAreOneBoundedLineWithLineAndColumn) {
    const std::string longString(1 << 20, 'x');
    const struct Case {
        const char* what;
        std::string text;
        std::string expected;  // the start of the error line
    } cases[] = {
        {"unclosed array", "[1, 2",
         "f.json: syntax error at line 1, column 6: while parsing array"},
        {"trailing comma", "{\"objects\": [\n  {\"name\": \"Level\",}\n]}",
         "f.json: syntax error at line 2, column 20: while parsing object key"},
        {"empty", "", "f.json: syntax error at line 1, column 1:"},
        {"more after the value", "{} x", "f.json: syntax error at line 1, column 4:"},
        {"number past a double", "[0,\n1e999]", "f.json: a number is too large to read at line 2"},
        {"a megabyte string with a raw line break", "[\"" + longString + "\n\"]",
         "f.json: syntax error at line 1, column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<nlohmann::json> json = UntrustedJson::Parse<nlohmann::json>(c.text, "f.json");
        ASSERT_FALSE(json.Ok());
        const std::string& error = json.Error();
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_LT(error.size(), 250u) << "the line is bounded, not the input: " << error;
    }
}

TEST(UntrustedJsonTest, ExcerptsAreShortWhateverTheValue) {
    using nlohmann::json;
    // Short values read as their compact JSON.
    for (const json& value :
         {json(1), json("text"), json::parse(R"({"a":[1,2.5,null],"b":true})")}) {
        EXPECT_EQ(UntrustedJson::Excerpt(value), value.dump());
    }
    json wide = json::array();
    for (int i = 0; i < 100000; ++i) {
        wide.push_back(i);
    }
    json deep = 1;
    for (int i = 0; i < 100000; ++i) {
        // Moved in at each level; a copy would duplicate all the levels built so far.
        deep = json::array({std::move(deep)});  // deeper than any parse gives: built here
    }
    json wideObject = json::object();
    for (int i = 0; i < 1000; ++i) {
        wideObject["key" + std::to_string(i)] = std::string(1000, 'v');
    }
    // The default size is 40 bytes, dots included: 37 of the JSON text, here cut inside the number
    // 15, then the dots.
    EXPECT_EQ(UntrustedJson::Excerpt(wide), "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,1...");
    EXPECT_EQ(UntrustedJson::Excerpt(deep), std::string(37, '[') + "...");
    EXPECT_EQ(UntrustedJson::Excerpt(wideObject).size(), UntrustedJson::kExcerptBytes);
    EXPECT_EQ(UntrustedJson::Excerpt(json(std::string(1 << 20, 'x'))),
              "\"" + std::string(36, 'x') + "...");
    EXPECT_EQ(UntrustedJson::Excerpt(wide, 10), "[0,1,2,...");

    // A cut never splits a UTF-8 sequence.
    std::string accents;
    for (int i = 0; i < 100; ++i) {
        accents += "\u00e9";
    }
    // Each letter is two bytes. Quoted, 37 bytes hold the quote and exactly 18 letters; bare, they
    // hold 18 letters and half of another, which has to go, so a cut may be shorter than the
    // limit.
    for (const std::string& cut :
         {UntrustedJson::Excerpt(json(accents)), UntrustedJson::ExcerptText(accents)}) {
        EXPECT_LE(cut.size(), UntrustedJson::kExcerptBytes);
        EXPECT_EQ(cut.substr(cut.size() - 3), "...");
        // dump throws on a string that is not valid UTF-8.
        EXPECT_NO_THROW(json(cut).dump()) << "valid UTF-8";
    }
    EXPECT_EQ(UntrustedJson::ExcerptText("short"), "short");
}

}  // namespace
}  // namespace engine
