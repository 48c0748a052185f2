// InspectorTest.cpp — the engine's inspector without the driver: where it says a tap lands is where a
// finger there reaches the control (the web page's test touches tiles through it), and its dump.
#include "engine/Inspector.h"

#include "../TestWorld.h"
#include "game/core/Journal.h"

namespace {

class InspectorTest : public testworld::TestWorld { };

TEST_F(InspectorTest, ATouchAtTheRectangleReachesTheNamedControl)
{
    NewGameManager& m = OpenPlay("tea", 3);
    Frames(60);
    app::Inspector inspector(engine, {});
    for (int i = 0; i < 3; ++i) {
        auto r = inspector.Where("question " + std::to_string(i));
        ASSERT_TRUE(r) << "question " << i;
        EXPECT_GT(r->w, 0);
        engine.PointerDown(r->Centre());
        engine.PointerUp(r->Centre());
        Frames(1);
        ASSERT_TRUE(m.currentQnsSlot) << "question " << i;
        EXPECT_EQ(&m.currentQnsSlot->GetNode(), m.questionContent->Child(std::size_t(i))) << "question " << i;
    }
    // The other forms of a tap's words: an operation, a name, a path.
    auto byOperation = inspector.Where("@Shuffle");
    auto byName = inspector.Where("shuffleButton");
    ASSERT_TRUE(byOperation);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byOperation->x, byName->x);
    EXPECT_EQ(byOperation->y, byName->y);
}

TEST_F(InspectorTest, NothingForWhatATapCouldNotReach)
{
    OpenPlay("tea", 3);
    Frames(60);
    app::Inspector inspector(engine, {});
    for (const char* words : { "", "question", "question 99", "question -1", "question x", "nosuchnode",
             "@NoSuchOperation", "WellDonePanel", "tile 0", "question 0 extra" })
        EXPECT_FALSE(inspector.Where(words)) << '"' << words << '"';
}

TEST_F(InspectorTest, DumpsTheScreenTheBackendsFieldsAndTheJournalOnce)
{
    OpenPlay("tea", 3);
    Frames(1);
    app::InspectorHooks hooks;
    hooks.isAndroid = [] { return true; };
    hooks.netName = [] { return std::string("wifi"); };
    hooks.dumpGame = [](platform::DumpWriter& w) { w.Field("gameSection", 7); };
    app::Inspector inspector(engine, std::move(hooks));
    platform::TheJournal().toasts.push_back("hello");
    const std::string first = inspector.Dump();
    EXPECT_NE(first.find("\"screen\":\"" + std::string(engine.CurrentName()) + "\""), std::string::npos)
        << first;
    EXPECT_NE(first.find("\"android\":true,\"net\":\"wifi\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"shuffleButton\":{\"active\":true"), std::string::npos) << first;
    EXPECT_NE(first.find("\"gameSection\":7"), std::string::npos) << first;
    EXPECT_NE(first.find("\"toasts\":[\"hello\"]"), std::string::npos) << first;
    // What happened is told once: the next dump starts from an empty journal.
    const std::string second = inspector.Dump();
    EXPECT_NE(second.find("\"toasts\":[]"), std::string::npos) << second;
    // Without hooks the backend's fields keep their plain values.
    EXPECT_NE(
        app::Inspector(engine, {}).Dump().find("\"android\":false,\"net\":\"none\""), std::string::npos);
}

} // namespace
