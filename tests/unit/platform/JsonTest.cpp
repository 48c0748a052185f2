// JsonTest.cpp — the JSON reader: values, decoding, numbers, and where bad documents fail.
#include "game/core/Json.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the JSON reader on good documents, which must give the right values, and on bad ones,
// which must name the place and the fault. The tests parse a short text, check Ok and then walk
// from Root by key or index. A lookup that finds nothing gives a missing value that can itself be
// looked up in, and a typed read of the wrong kind gives no value, so chains need no checks in
// between. After a failed parse the root is missing, so no half-read content can be reached. The
// last test covers the way back, from raw text to a quoted string.
TEST(Json, ReadsNestedValuesByKeyAndIndex)
{
    auto doc = json::Document::Parse(R"({"words":[{"id":1,"correct_options":["eat","tea"],"ok":true,"n":null},
        {"id":2,"correct_options":[],"x":{"k":"v"}}],"id":7,"id":8})");
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    EXPECT_TRUE(doc.Error().empty());
    json::Value root = doc.Root();
    ASSERT_TRUE(root.IsObject());
    // Both members named "id" are kept, so the size is three and each can be reached by position,
    // though a lookup by key stops at the first.
    EXPECT_EQ(root.Size(), 3u);
    EXPECT_EQ(root.KeyAt(1), "id");
    EXPECT_EQ(root["id"].AsInt(), 7); // The first member wins when a key repeats.
    json::Value words = root["words"];
    ASSERT_EQ(words.Size(), 2u);
    EXPECT_EQ(words[0]["id"].AsInt(), 1);
    EXPECT_EQ(words[0]["correct_options"][1].AsString(), "tea");
    EXPECT_EQ(words[0]["ok"].AsBool(), true);
    EXPECT_TRUE(words[0]["n"].IsNull());
    EXPECT_EQ(words[1]["x"]["k"].AsString(), "v");
    EXPECT_EQ(words[1]["correct_options"].Size(), 0u);
    EXPECT_TRUE(words[1]["correct_options"].IsArray());
    // Positions count from 0 in document order: "id", "correct_options", then "x".
    EXPECT_EQ(words[1].ValueAt(2).KeyAt(0), "k");
}

TEST(Json, MissingLookupsStayMissing)
{
    auto doc = json::Document::Parse(R"({"a":[1,"s"]})");
    ASSERT_TRUE(doc.Ok());
    json::Value root = doc.Root();
    EXPECT_TRUE(root["b"].IsMissing());
    EXPECT_TRUE(root["b"]["c"][3].IsMissing());
    EXPECT_TRUE(root["a"][2].IsMissing());
    EXPECT_TRUE(root["a"]["x"].IsMissing()); // Key lookup on an array.
    EXPECT_TRUE(root[0].IsMissing()); // Index lookup on an object.
    EXPECT_FALSE(root["a"][1].AsInt());
    EXPECT_FALSE(root["a"][0].AsString());
    EXPECT_FALSE(root["a"][0].AsBool());
    // A number has size 0 and a position out of range has an empty key, so a loop over the wrong
    // kind of value simply does nothing.
    EXPECT_EQ(root["a"][0].Size(), 0u);
    EXPECT_EQ(root.KeyAt(5), "");
    EXPECT_TRUE(json::Value().IsMissing());
}

// An empty asInt means that AsInt must refuse the number; the text is still valid and AsDouble
// must read it.
struct NumberCase {
    const char* text;
    std::optional<std::int64_t> asInt;
    double asDouble;
};

TEST(Json, NumbersGiveIntegersOnlyWhenIntegralAndInRange)
{
    const NumberCase cases[] = {
        //  text                     AsInt                   AsDouble
        { "0", 0, 0.0 },
        { "-17", -17, -17.0 },
        { "3.0", 3, 3.0 },
        { "1e2", 100, 100.0 },
        { "2.5", std::nullopt, 2.5 },
        { "-0.5", std::nullopt, -0.5 },
        { "9223372036854775807", INT64_MAX, 9223372036854775807.0 },
        { "-9223372036854775808", INT64_MIN, -9223372036854775808.0 },
        { "9223372036854775808", std::nullopt, 9223372036854775808.0 }, // One past the signed range.
        { "18446744073709551615", std::nullopt, 18446744073709551615.0 },
        { "1e19", std::nullopt, 1e19 },
        { "1.5e300", std::nullopt, 1.5e300 },
    };
    for (const auto& c : cases) {
        auto doc = json::Document::Parse(c.text);
        ASSERT_TRUE(doc.Ok()) << c.text << ": " << doc.Error();
        EXPECT_TRUE(doc.Root().IsNumber()) << c.text;
        // Being whole is not enough: 1e19 is integral but above INT64_MAX, about 9.22e18, so AsInt
        // gives nothing instead of a wrapped or clamped value.
        EXPECT_EQ(doc.Root().AsInt(), c.asInt) << c.text;
        EXPECT_EQ(doc.Root().AsDouble(), c.asDouble) << c.text;
    }
}

TEST(Json, StringsAreDecoded)
{
    auto doc = json::Document::Parse(
        R"(["a\"b\\c\/d", "\b\f\n\r\t", "\u00e9\u20ac", "\ud83d\ude00", "caf\u00E9", "raw é €", "nul\u0000x"])");
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    json::Value root = doc.Root();
    EXPECT_EQ(root[0].AsString(), "a\"b\\c/d");
    EXPECT_EQ(root[1].AsString(), "\b\f\n\r\t");
    // U+00E9 takes two bytes in UTF-8 and U+20AC three. The same characters typed directly, as in
    // element 5, must give the same bytes.
    EXPECT_EQ(root[2].AsString(), "\xC3\xA9\xE2\x82\xAC");
    // 0xD83D carries 0x3D and 0xDE00 carries 0x200, so the character is 0x10000 + 0x3D * 0x400 +
    // 0x200 = 0x1F600.
    EXPECT_EQ(root[3].AsString(), "\xF0\x9F\x98\x80"); // A surrogate pair becomes one 4-byte character.
    EXPECT_EQ(root[4].AsString(), "caf\xC3\xA9");
    EXPECT_EQ(root[5].AsString(), "raw \xC3\xA9 \xE2\x82\xAC");
    // The length is given because a plain literal would be read only up to the NUL; the decoded
    // string goes on past it to the x.
    EXPECT_EQ(root[6].AsString(), std::string_view("nul\0x", 5));
}

// The text is a std::string because one case holds a NUL in the middle, which a C string could not
// carry.
struct BadCase {
    std::string text;
    const char* error; // The whole Error() text.
};

TEST(Json, BadDocumentsSayWhereAndWhat)
{
    // Bad numbers, literals and unterminated strings are reported where they begin, bad escapes
    // and bytes at their own column within the string. A text cut short points just past its end:
    // six characters give column 7. A plain integer beyond 64 bits is refused, not rounded to a
    // double; 18446744073709551615 is the largest accepted.
    const BadCase cases[] = {
        //  text                                      error
        { "", "line 1, column 1: empty document" }, { " \n\t ", "line 2, column 3: empty document" },
        { "{\"a\":1", "line 1, column 7: unexpected end of text" },
        { "[1,2", "line 1, column 5: unexpected end of text" },
        { "{\"a\":1 \"b\":2}", "line 1, column 8: missing ',' or '}' in object" },
        { "[1 2]", "line 1, column 4: missing ',' or ']' in array" },
        { "{\"a\" 1}", "line 1, column 6: missing ':' after key" },
        { "{a:1}", "line 1, column 2: expected a string key" },
        { "{\"a\":1,}", "line 1, column 8: expected a string key" },
        { "[1,]", "line 1, column 4: expected a value" },
        { "{\n  \"words\": [\n    {\"id\": 1,}\n  ]\n}", "line 3, column 14: expected a string key" },
        { "[tru]", "line 1, column 2: invalid literal" }, { "[nul", "line 1, column 2: invalid literal" },
        { "[01]", "line 1, column 2: invalid number (leading zero)" },
        { "[1.]", "line 1, column 2: invalid number" }, { "[-]", "line 1, column 2: invalid number" },
        { "[1e+]", "line 1, column 2: invalid number" }, { "[.5]", "line 1, column 2: expected a value" },
        { "[1e400]", "line 1, column 2: number out of range" },
        { "[18446744073709551616]", "line 1, column 2: number out of range" },
        { "[-9223372036854775809]", "line 1, column 2: number out of range" },
        { "[\"abc", "line 1, column 2: unterminated string" },
        { "[\"a\tb\"]", "line 1, column 4: control character in string" },
        { "[\"a\\x\"]", "line 1, column 4: invalid escape" },
        { "[\"\\u12G4\"]", "line 1, column 3: invalid \\u escape" },
        { "[\"\\ud800\"]", "line 1, column 3: unpaired surrogate in \\u escape" },
        { "[\"\\udc00\"]", "line 1, column 3: unpaired surrogate in \\u escape" },
        { "[\"\\ud800\\u0041\"]", "line 1, column 3: unpaired surrogate in \\u escape" },
        { "[\"\xC3\xA9\xC0\x80\"]", "line 1, column 4: invalid UTF-8" }, // Overlong NUL after "é".
        { "[\"\xED\xA0\x80\"]", "line 1, column 3: invalid UTF-8" }, // An encoded surrogate.
        { "[\"\xE2\x82\"]", "line 1, column 3: invalid UTF-8" }, // Cut short.
        { "\xC3\xA9 [1] x", "line 1, column 1: expected a value" },
        { "[1] x", "line 1, column 5: unexpected text after the document" },
        { "{} {}", "line 1, column 4: unexpected text after the document" },
        { std::string("[1,\0 2]", 7), "line 1, column 4: expected a value" },
        { "[\"\xC3\xA9\xC3\xA9\", x]", "line 1, column 8: expected a value" }, // Columns count characters.
    };
    for (const auto& c : cases) {
        auto doc = json::Document::Parse(c.text);
        EXPECT_FALSE(doc.Ok()) << c.text;
        // In the last case the x is the eighth character but the tenth byte, as each é takes two
        // bytes; column 8 shows that characters are counted.
        EXPECT_EQ(doc.Error(), c.error) << c.text;
        EXPECT_TRUE(doc.Root().IsMissing()) << c.text;
    }
}

TEST(Json, NestingIsCappedAt512)
{
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(json::Document::Parse(nested(512)).Ok());
    auto deep = json::Document::Parse(nested(513));
    EXPECT_FALSE(deep.Ok());
    // The column is that of the first bracket over the cap. The text of 200,000 brackets below
    // reports the same one, so its length makes no difference.
    EXPECT_EQ(deep.Error(), "line 1, column 513: nesting deeper than 512 levels");
    // Far deeper than the cap: still a plain error, no stack exhaustion.
    auto abyss = json::Document::Parse(std::string(200000, '[') + std::string(200000, ']'));
    EXPECT_FALSE(abyss.Ok());
    EXPECT_EQ(abyss.Error(), "line 1, column 513: nesting deeper than 512 levels");
    // A brace where a key must stand is an error by itself, so this text need not reach the cap,
    // and only the failure is checked.
    auto objects = json::Document::Parse(std::string(100000, '{'));
    EXPECT_FALSE(objects.Ok());
}

TEST(Json, EveryTruncationOfAGoodDocumentFailsCleanly)
{
    const std::string good
        = R"({"words":[{"id":12,"correct_options":["t\u00e9a","eat"],"meanings":["x\"y",-1.5e3]}]})";
    ASSERT_TRUE(json::Document::Parse(good).Ok());
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::string_view cut(good.data(), n);
        auto doc = json::Document::Parse(cut);
        // The length is tested first because back() on an empty view is undefined.
        if (n == 0 || cut.back() != '}') { // Only the full text ends in the closing brace here.
            EXPECT_FALSE(doc.Ok()) << cut;
            // Searching with rfind from position 0 can match only at the start, so this tests for
            // a prefix.
            EXPECT_EQ(doc.Error().rfind("line 1, column ", 0), 0u) << cut << " -> " << doc.Error();
        }
    }
}

TEST(Json, DocumentsMoveWithTheirValues)
{
    auto doc = json::Document::Parse(R"({"k":["v"]})");
    json::Value v = doc.Root()["k"][0];
    json::Document moved = std::move(doc);
    // A value taken before the move must still read correctly, so values may not depend on the
    // address of the Document object they came from.
    EXPECT_EQ(v.AsString(), "v");
    EXPECT_EQ(moved.Root()["k"][0].AsString(), "v");
    // A document that was never parsed behaves like a failed one: not Ok, with an error text and a
    // missing root.
    json::Document empty;
    EXPECT_FALSE(empty.Ok());
    EXPECT_FALSE(empty.Error().empty());
    EXPECT_TRUE(empty.Root().IsMissing());
}

TEST(Json, QuoteEscapesAndRoundTrips)
{
    // The count of 12 covers the bytes up to é, which takes two. The NUL is added separately, as a
    // string of one character.
    const std::string raw = std::string("a\"b\\c\n\t\x01\x1f/\xC3\xA9", 12) + std::string(1, '\0');
    std::string quoted = json::Quote(raw);
    EXPECT_EQ(quoted, std::string("\"a\\\"b\\\\c\\n\\t\\u0001\\u001f/\xC3\xA9\\u0000\""));
    auto doc = json::Document::Parse(quoted);
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    EXPECT_EQ(doc.Root().AsString(), raw);
    EXPECT_EQ(json::Quote(""), "\"\"");
}

} // namespace
