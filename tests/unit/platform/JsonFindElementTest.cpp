// JsonFindElementTest.cpp — the lookup of a record by an integer member agrees with reading every
// element through Get and AsInt, whatever the elements are.
#include "game/core/Json.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The walk FindElement stands for.
std::optional<std::size_t> WalkWithGet(
    json::Value array, std::string_view key, std::int64_t value, std::size_t from)
{
    for (std::size_t i = from; i < array.Size(); ++i)
        if (array[i][key].AsInt() == value)
            return i;
    return std::nullopt;
}

TEST(JsonFindElement, AgreesWithGetAndAsIntOnEveryKindOfElement)
{
    auto doc = json::Document::Parse(R"([
        {"id": 1, "x": 0},
        7,
        "id",
        [ {"id": 2} ],
        {"name": "no id"},
        {"id": "2"},
        {"id": 2.5},
        {"id": 2.0},
        {"id": 9223372036854775808},
        {"id": -3},
        {"x": 1, "id": 4, "id": 5},
        null,
        {"id": 2},
        {"i\u0064": 6}
    ])");
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    json::Value all = doc.Root();
    // Laid out beforehand or not, an element reads the same.
    EXPECT_EQ(all[10]["x"].AsInt(), 1);

    for (std::int64_t value : { 1, 2, 3, 4, 5, 6, -3, 0 })
        for (std::size_t from : { 0u, 1u, 7u, 8u, 12u, 13u, 14u, 99u })
            EXPECT_EQ(all.FindElement("id", value, from), WalkWithGet(all, "id", value, from))
                << "value " << value << " from " << from;
    EXPECT_EQ(all.FindElement("id", 2), 7u) << "2.0 is the integer 2, as AsInt reads it";
    EXPECT_EQ(all.FindElement("id", 4), 10u) << "the first of two equal keys counts";
    EXPECT_FALSE(all.FindElement("id", 5));
    EXPECT_EQ(all.FindElement("id", 6), 13u) << "keys are compared decoded";
}

TEST(JsonFindElement, GivesNoneOutsideAnArray)
{
    auto doc = json::Document::Parse(R"({"words": {"id": 1}, "n": 1})");
    ASSERT_TRUE(doc.Ok());
    EXPECT_FALSE(doc.Root().FindElement("id", 1));
    EXPECT_FALSE(doc.Root()["words"].FindElement("id", 1));
    EXPECT_FALSE(doc.Root()["n"].FindElement("id", 1));
    EXPECT_FALSE(doc.Root()["missing"].FindElement("id", 1));
    EXPECT_FALSE(json::Value().FindElement("id", 1));
}

} // namespace
