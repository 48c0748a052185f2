// JsonArrayReaderTest.cpp — reading one array of a document in batches agrees with parsing it whole,
// for valid and damaged texts, however the text is cut into reads and batches.
#include "game/core/Json.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A value written out again, so that two values compare as texts.
std::string Canon(json::Value v)
{
    // Missing has a mark that is no JSON text, so an absent value cannot compare equal to null or
    // to an empty string.
    switch (v.GetType()) {
    case json::Type::Missing:
        return "?";
    case json::Type::Null:
        return "null";
    case json::Type::Bool:
        return *v.AsBool() ? "true" : "false";
    case json::Type::Number:
        // AsInt is tried first, so a number is written by its value and not by its spelling:
        // -2.5e3 comes out as -2500.
        return v.AsInt() ? std::to_string(*v.AsInt()) : std::to_string(*v.AsDouble());
    case json::Type::String:
        return json::Quote(*v.AsString());
    case json::Type::Array: {
        std::string out = "[";
        for (std::size_t i = 0; i < v.Size(); ++i)
            out.append(i ? "," : "").append(Canon(v[i]));
        return out + "]";
    }
    case json::Type::Object: {
        std::string out = "{";
        // Members are written by position, repeated keys included, so a changed order or a dropped
        // duplicate shows up as a different text.
        for (std::size_t i = 0; i < v.Size(); ++i)
            out.append(i ? "," : "").append(json::Quote(v.KeyAt(i))).append(":").append(Canon(v.ValueAt(i)));
        return out + "}";
    }
    }
    // Reached only by a type value that has no case above; each case returns by itself.
    return "";
}

// The result of one batched read. The elements are gathered as batches arrive, so after a failure
// they may be only part of the list; they are compared only when ok is true.
struct Streamed {
    bool ok = false;
    std::vector<std::string> elements;
};

// Runs the batched reader over a text in memory. The first lambda plays the input and moves at
// forward; the second collects the elements as canonical texts, so nothing refers to a batch once
// its call is over.
Streamed Stream(const std::string& text, std::size_t readSize, std::size_t batchBytes)
{
    std::size_t at = 0;
    Streamed out;
    out.ok = json::ReadArrayInBatches(
        [&](char* into, std::size_t size) {
            // Limited by the room offered, the chosen read size and what is left. Ten bytes with a
            // readSize of 3 arrive as 3, 3, 3 and 1, and then 0, the only sign of the end this
            // callback gives.
            const std::size_t n = std::min({ size, readSize, text.size() - at });
            text.copy(into, n, at);
            at += n;
            return n;
        },
        "words",
        [&](json::Value batch, std::size_t first) {
            // The index given with a batch must equal the number of elements already collected,
            // which rules out gaps, overlaps and batches out of order.
            EXPECT_EQ(first, out.elements.size());
            for (std::size_t i = 0; i < batch.Size(); ++i)
                out.elements.push_back(Canon(batch[i]));
        },
        batchBytes);
    return out;
}

// Every way of cutting the text gives what the whole parse gives: the same elements when it succeeds,
// false when it fails (or when the reader cannot be sure, which must then be a text the whole parse
// reads differently from the raw bytes).
void ExpectSameAsWhole(const std::string& text, bool unsure = false)
{
    json::Document whole = json::Document::Parse(text);
    // A well-formed document without a list under "words" counts as a failure too, since the
    // batched reader has nothing to deliver from it.
    const bool wholeOk = whole.Ok() && whole.Root()["words"].IsArray();
    std::vector<std::string> expected;
    if (wholeOk)
        for (std::size_t i = 0; i < whole.Root()["words"].Size(); ++i)
            expected.push_back(Canon(whole.Root()["words"][i]));
    //  read size, batch bytes
    const std::pair<std::size_t, std::size_t> cuts[] = { { 1, 1 }, { 3, 8 }, { 7, 40 }, { 4096, 1 << 16 } };
    // The cuts run from single bytes, which split every longer token, up to 4096-byte reads with
    // 65,536-byte batches, which take in each of these texts whole.
    for (auto [readSize, batchBytes] : cuts) {
        SCOPED_TRACE("reads of " + std::to_string(readSize) + ", batches of " + std::to_string(batchBytes));
        Streamed got = Stream(text, readSize, batchBytes);
        if (unsure) {
            EXPECT_FALSE(got.ok);
            continue;
        }
        EXPECT_EQ(got.ok, wholeOk);
        if (got.ok) {
            EXPECT_EQ(got.elements, expected);
        }
    }
}

// One text for ExpectSameAsWhole. The name only labels a failure, and unsure is set for texts the
// batched reader must refuse although the whole parse may accept them.
struct Case {
    const char* name;
    const char* text;
    bool unsure = false;
};

TEST(JsonArrayReader, AgreesWithTheWholeParse)
{
    // Brackets, commas and whole records inside strings must not be taken for structure. Damage
    // outside the list counts as well: a bad array after "words" must fail the read even though
    // every element was good, so a caller can rely on the elements only once the final result is
    // true.
    const Case cases[] = {
        // Valid texts.
        { "records",
            R"({"words": [ {"id": 1, "a": ["x", "y"]}, {"id": 2}, {"id": 3, "m": {"k": [1, 2]}} ]})" },
        { "empty array", R"({"words": [ ]})" },
        { "empty array, no blanks", R"({"words":[]})" },
        { "scalars", R"({"words": [1, -2.5e3, "s", true, false, null, [], {}, [[1], {"a": []}]]})" },
        { "members around", R"({"a": [{"x": 1}, {"y": 2}], "b": "]}, {", "words": [{"id": 1}, {"id": 2}],
                                "c": [{"z": 1}, {"z": 2}], "d": "], [ ]"})" },
        { "records look alike in strings",
            R"({"words": [{"m": "}, {\"id\": 9}, {"}, {"m": "\\\" ] }, { ["}, {"m": "\\"}, {"id": 2}]})" },
        { "escapes and unicode",
            R"({"words": [{"m": "\u00e9\ud83d\ude00 \\\\ \/ \b\f\n\r\t"}, "caf\u00e9 é"]})" },
        { "a second words is not the list", R"({"words": [1, 2], "words": [3]})" },
        { "blanks everywhere", "\n\t{ \r\n\"words\"\t:\n[\n{ \"id\" : 1 }\n,\n\t{}\n ]\n}\n" },
        // Damaged texts.
        { "trailing comma", R"({"words": [{"id": 1}, ]})" },
        { "leading comma", R"({"words": [, {"id": 1}]})" },
        { "two commas", R"({"words": [{"id": 1},, {"id": 2}]})" },
        { "missing comma", R"({"words": [{"id": 1} {"id": 2}]})" },
        { "missing comma between scalars", R"({"words": [1 2]})" },
        { "damage inside a record", R"({"words": [{"id": 1}, {"id": 2,}, {"id": 3}]})" },
        { "damage after the list", R"({"words": [{"id": 1}, {"id": 2}], "x": [1,]})" },
        { "damage before the list", R"({"x": [1,], "words": [{"id": 1}]})" },
        { "text after the root", R"({"words": [{"id": 1}]} {})" },
        { "unterminated string", R"({"words": [{"id": 1}, {"m": "open}]})" },
        { "cut short in the list", R"({"words": [{"id": 1}, {"id": 2})" },
        { "cut short after the list", R"({"words": [{"id": 1}])" },
        { "mismatched brackets", R"({"words": [{"id": [1}], {"id": 2}]})" },
        { "control character in a string", "{\"words\": [{\"m\": \"a\x01b\"}]}" },
        { "invalid UTF-8 in a string", "{\"words\": [{\"m\": \"a\xC3\x28\"}]}" },
        { "invalid UTF-8 after the list", "{\"words\": [1], \"m\": \"\xFF\"}" },
        { "bad escape", R"({"words": [{"m": "\x"}]})" },
        { "not an object", R"([{"words": []}])" },
        { "no words", R"({"levels": [1]})" },
        { "words not a list", R"({"words": {"id": 1}})" },
        { "empty text", "" },
        // Texts the reader leaves to the whole parse.
        { "a key written with escapes", R"({"w\u006frds": [1], "words": [2]})", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsWhole(c.text, c.unsure);
    }
}

TEST(JsonArrayReader, JudgesNestingAsTheWholeParseDoes)
{
    // An element two levels below the root: the batch must allow it exactly as deep as the whole text.
    for (int depth = 505; depth <= 515; ++depth) {
        // The root object and the list use two of the 512 levels allowed, so elements 505 to 510
        // deep are accepted and 511 to 515 refused. A limit counted from the batch's own array
        // would let 511 through.
        SCOPED_TRACE("elements nested " + std::to_string(depth) + " deep");
        std::string text = R"({"words": [1, )" + std::string(static_cast<std::size_t>(depth), '[')
            + std::string(static_cast<std::size_t>(depth), ']') + "]}";
        ExpectSameAsWhole(text);
    }
}

TEST(JsonArrayReader, ABigListIsReadInSmallBatches)
{
    std::string text = R"({"words": [)";
    for (int id = 1; id <= 3000; ++id)
        text += (id > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(id)
            + R"(, "meanings": ["a meaning that is long enough to fill the batches a little"]})";
    text += "]}";
    std::size_t batches = 0, largest = 0, at = 0, count = 0;
    bool ok = json::ReadArrayInBatches(
        [&](char* into, std::size_t size) {
            const std::size_t n = std::min(size, text.size() - at);
            text.copy(into, n, at);
            at += n;
            return n;
        },
        "words",
        [&](json::Value batch, std::size_t first) {
            EXPECT_EQ(first, count);
            // Ids start at 1 and indexes at 0, so a batch whose first index is 40 must open with
            // id 41.
            EXPECT_EQ(batch[0]["id"].AsInt(), static_cast<std::int64_t>(first) + 1);
            count += batch.Size();
            largest = std::max(largest, batch.Size());
            ++batches;
        },
        4096);
    EXPECT_TRUE(ok);
    EXPECT_EQ(count, 3000u);
    // A record takes about 90 bytes, so 4096 bytes hold about 45 of them and 3000 records need
    // about 66 batches. Both bounds leave some slack around these figures.
    EXPECT_GT(batches, 50u); // Not held whole: about 4 KB of records at a time.
    EXPECT_LT(largest, 100u);
}

} // namespace
