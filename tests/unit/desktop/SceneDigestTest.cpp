// SceneDigestTest.cpp — every drawn change shows in the digest that lets the window skip a redraw.
#include "backends/desktop/SceneDigest.h"

#include "FixtureScreen.h"

#include <functional>
#include <gtest/gtest.h>

using namespace desktop;

namespace {

TEST(SceneDigest, ChangesWithWhatIsDrawnOnly)
{
    // Each change gets its own new screen, so cases cannot affect one another; drawn tells whether
    // the digest must differ from the unchanged one.
    struct Case {
        const char* what;
        std::function<void(ui::Node&)> change;
        bool drawn;
    };
    // A change must really differ from what the fixture sets, or the digest rightly stays the
    // same: the slider goes from 0.6 to 0.2, the scroll offset from 130 to 10. The last row is the
    // opposite check, a change that nobody sees.
    const Case cases[] = {
        { "label text", [](ui::Node& s) { s.Find("title")->label->text = "Letterlooms"; }, true },
        { "label colour", [](ui::Node& s) { s.Find("title")->label->color.a = 0.5f; }, true },
        { "image colour", [](ui::Node& s) { s.Find("playButton")->image->color.g = 0; }, true },
        { "picture", [](ui::Node& s) { s.Find("star")->image->picture = "fixture_check"; }, true },
        { "hidden node", [](ui::Node& s) { s.Find("wrong")->SetActive(false); }, true },
        { "toggle state", [](ui::Node& s) { s.Find("toggleOff")->toggle->isOn = true; }, true },
        { "interactable", [](ui::Node& s) { s.Find("playButton")->button->interactable = false; }, true },
        { "slider value", [](ui::Node& s) { s.Find("volume")->slider->value = 0.2f; }, true },
        { "scroll position", [](ui::Node& s) { s.Find("list")->scrollView->offset.y = 10; }, true },
        { "a tap operation", [](ui::Node& s) { s.Find("playButton")->button->onTap = "Other"; }, false },
    };
    auto fresh = [] {
        auto s = fixture::BuildFixtureScreen();
        ui::LayoutTree(*s, { 0, 0, 720, 1280 });
        return s;
    };
    ui::Node overlay("overlays");
    auto base = fresh();
    std::uint64_t before = SceneDigest(base.get(), overlay);
    // The first tree is still alive, so this one has other node addresses; a digest that took in
    // pointers would fail here. The temporary lasts until the call has returned.
    EXPECT_EQ(SceneDigest(fresh().get(), overlay), before); // The same scene, built again.
    EXPECT_NE(SceneDigest(nullptr, overlay), before);
    for (const auto& c : cases) {
        auto s = fresh();
        c.change(*s);
        // The layout made by fresh() predates the change, so it is done again before comparing.
        ui::LayoutTree(*s, { 0, 0, 720, 1280 });
        EXPECT_EQ(SceneDigest(s.get(), overlay) != before, c.drawn) << c.what;
    }
    // Hidden content changing under a hidden node leaves the digest alone.
    auto a = fresh(), b = fresh();
    // Both trees hide the node, so the text under it is the only difference left.
    a->Find("wrong")->SetActive(false);
    b->Find("wrong")->SetActive(false);
    // Goes through "wrong" because "right" has a child called "mark" too. Find must still reach
    // nodes that are hidden.
    b->Find("wrong")->Find("mark")->label->text.assign(1, '?'); // assign: g++ 12 warns on = "?"
    EXPECT_EQ(SceneDigest(a.get(), overlay), SceneDigest(b.get(), overlay));
}

} // namespace
