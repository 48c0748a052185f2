// DumpPositionsTest.cpp — the dump's positions: where a real finger must land to reach each control.
#include "../TestWorld.h"
#include "platform/Json.h"
#include "platform/headless/Driver.h"

#include <string>

namespace {

using testworld::TestWorld;

class DumpPositions : public TestWorld {
protected:
    json::Document Dump(bool positions = true)
    {
        headless::DriverHooks hooks;
        hooks.positions = positions;
        headless::Driver driver(engine, std::move(hooks));
        auto doc = json::Document::Parse(driver.Dump());
        EXPECT_TRUE(doc.Ok()) << doc.Error();
        return doc;
    }
    // A finger down and up at the centre of a dumped rectangle, as a player's touch arrives.
    void TouchCentre(json::Value rect)
    {
        ASSERT_TRUE(rect.IsArray());
        ui::Vec2 c { float(*rect[0].AsDouble() + *rect[2].AsDouble() / 2),
            float(*rect[1].AsDouble() + *rect[3].AsDouble() / 2) };
        engine.PointerDown(c);
        engine.PointerUp(c);
        Frame();
    }
    static std::string Text(json::Value v) { return std::string(v.AsString().value_or("?")); }
};

} // namespace

TEST_F(DumpPositions, TouchesAtTheSlotsPositionsSpellAWord)
{
    OpenPlay("baa", 1);
    EXPECT_TRUE(Dump(false).Root()["positions"].IsMissing()); // The driver's own dump stays as it was.

    auto doc = Dump();
    auto positions = doc.Root()["positions"];
    ASSERT_EQ(positions["question"].Size(), doc.Root()["question"].Size());
    ASSERT_EQ(positions["answer"].Size(), 3u);
    EXPECT_TRUE(positions["nodes"]["hintButton"].IsArray());
    EXPECT_TRUE(positions["nodes"]["WellDonePanel"].IsMissing()); // Hidden nodes have no place to touch.

    // "baa" from the row A A B: letter slot 2, then slots 0 and 1, each into the next answer slot.
    int answerSlot = 0;
    for (int slot : { 2, 0, 1 }) {
        auto before = Dump();
        TouchCentre(before.Root()["positions"]["question"][slot]);
        auto selected = Dump();
        EXPECT_EQ(Text(selected.Root()["question"][slot]["state"]), "selected") << "slot " << slot;
        TouchCentre(selected.Root()["positions"]["answer"][answerSlot++]);
    }
    EXPECT_TRUE(Logged("SavedMainGame UpdateGameDetails -- 1 -- 1/2|baa"));
}

TEST_F(DumpPositions, LevelButtonsAreKeyedByTheirLevel)
{
    OpenMenu("levels45");
    EXPECT_EQ(Dump().Root()["positions"]["level"].Size(), 0u); // No level page shown.
    TapOperation("LoadLevel");
    auto doc = Dump();
    auto levels = doc.Root()["positions"]["level"];
    EXPECT_EQ(levels.Size(), 20u); // The first page.
    EXPECT_TRUE(levels["20"].IsArray());
    TouchCentre(levels["1"]);
    Frames(2);
    EXPECT_EQ(engine.CurrentName(), "GamePlay");
    EXPECT_EQ(GlobalData::level, 1);
}
