// DriverWhereTest.cpp — where the driver says a tap lands is where a finger there reaches the control:
// the web page's test touches tiles through it.
#include "../TestWorld.h"
#include "platform/headless/Driver.h"

namespace {

class DriverWhereTest : public testworld::TestWorld { };

TEST_F(DriverWhereTest, ATouchAtTheRectangleReachesTheNamedControl)
{
    NewGameManager& m = OpenPlay("tea", 3);
    Frames(60);
    headless::Driver driver(engine, {});
    for (int i = 0; i < 3; ++i) {
        auto r = driver.Where("question " + std::to_string(i));
        ASSERT_TRUE(r) << "question " << i;
        EXPECT_GT(r->w, 0);
        engine.PointerDown(r->Centre());
        engine.PointerUp(r->Centre());
        Frames(1);
        ASSERT_TRUE(m.currentQnsSlot) << "question " << i;
        EXPECT_EQ(&m.currentQnsSlot->GetNode(), m.questionContent->Child(std::size_t(i))) << "question " << i;
    }
    // The other forms of a tap's words: an operation, a name, a path.
    auto byOperation = driver.Where("@Shuffle");
    auto byName = driver.Where("shuffleButton");
    ASSERT_TRUE(byOperation);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byOperation->x, byName->x);
    EXPECT_EQ(byOperation->y, byName->y);
}

TEST_F(DriverWhereTest, NothingForWhatATapCouldNotReach)
{
    OpenPlay("tea", 3);
    Frames(60);
    headless::Driver driver(engine, {});
    for (const char* words : { "", "question", "question 99", "question -1", "question x", "nosuchnode",
             "@NoSuchOperation", "WellDonePanel", "tile 0", "question 0 extra" })
        EXPECT_FALSE(driver.Where(words)) << '"' << words << '"';
}

} // namespace
