// PanelTest.cpp — a screen's panels: binding by name, show/hide, the start's hide list and the dump.
#include "game/core/Panel.h"

#include "game/core/DumpWriter.h"
#include "game/core/Log.h"

#include <gtest/gtest.h>

using namespace ui;

// Panels bind by name (a missing one is logged and stays off), show and hide with their flag, obey
// the start's hide list and dump only the flags they mirror, in declaration order.
TEST(Panels, BindShowHideAndDumpFromOneDeclaration)
{
    Node root("root");
    root.AddChild(std::make_unique<Node>("WellDonePanel"));
    root.AddChild(std::make_unique<Node>("rateUsPanel"));
    PanelList panels;
    Panel missing { panels, "PausePanel", "the pause panel is not shown" };
    Panel wellDone { panels, "WellDonePanel", "a won level shows no panel", { "isWellDonePanelActive" } };
    Panel rateUs { panels, "rateUsPanel", "the review prompt is not shown", { .hiddenAtStart = false } };

    std::vector<std::string> lines;
    int sink = platform::Log::AddSink([&](std::string_view l) { lines.emplace_back(l); });
    BindPanels(panels, root, "GamePlay");
    platform::Log::RemoveSink(sink);
    EXPECT_EQ(lines,
        std::vector<std::string> { "GamePlay: layout has no 'PausePanel'; the pause panel is not shown" });
    EXPECT_EQ(static_cast<Node*>(wellDone), root.Find("WellDonePanel"));
    EXPECT_FALSE(missing);

    missing.Show(); // No node: only the flag moves.
    EXPECT_TRUE(missing.isActive);
    wellDone.Show();
    EXPECT_TRUE(wellDone->ActiveSelf());
    EXPECT_TRUE(wellDone.isActive);
    HidePanelsAtStart(panels);
    EXPECT_FALSE(wellDone->ActiveSelf());
    EXPECT_FALSE(wellDone.isActive);
    EXPECT_TRUE(rateUs->ActiveSelf()) << "left as the layout has it";

    wellDone.isActive = true; // Some flows set the flag alone.
    platform::DumpWriter out;
    DumpPanelFlags(panels, out);
    EXPECT_EQ(out.Finish(), R"({"isWellDonePanelActive":true})");
}

// The binder gives each node it finds, and for a missing node or one without the component the code
// needs it logs one line, gives null and records the problem on the controller, so the layout check
// can fail on it without reading the log.
TEST(Binder, FindsNodesAndRecordsEveryMissingOrMistypedOne)
{
    struct Owner : platform::Behaviour {
        std::string_view TypeName() const override { return "Owner"; }
    } owner;
    Node root("root");
    Node* title = root.AddChild(std::make_unique<Node>("title"));
    title->label.emplace();
    Node* hint = root.AddChild(std::make_unique<Node>("hintButton"));
    hint->AddChild(std::make_unique<Node>("badge"));

    std::vector<std::string> lines;
    int sink = platform::Log::AddSink([&](std::string_view l) { lines.emplace_back(l); });
    Binder bind(owner, root, "GamePlay");
    EXPECT_EQ(bind.Label("title", "no title"), &*title->label);
    EXPECT_EQ(bind.Node("badge", "no badge"), hint->Child(0)) << "found at any depth";
    EXPECT_EQ(bind.Node<Button>("hintButton", "hints are off"), nullptr) << "no button on it";
    EXPECT_EQ(bind.Label("hintButton", "no caption"), nullptr);
    EXPECT_EQ(bind.Node("pauseButton", "the pause is off"), nullptr);
    Binder(owner, *hint, "GamePlay", "the hint button").Node("counter", "no count");
    bind.Operation("OnHintButtonTap", [] {});
    platform::Log::RemoveSink(sink);

    const std::vector<std::string> expected = {
        "GamePlay: 'hintButton' has no button; hints are off",
        "GamePlay: 'hintButton' has no label; no caption",
        "GamePlay: layout has no 'pauseButton'; the pause is off",
        "GamePlay: the hint button has no 'counter'; no count",
    };
    EXPECT_EQ(lines, expected);
    std::vector<std::string> recorded, named;
    for (auto& p : owner.Bindings().problems) {
        recorded.push_back(p.line);
        named.push_back(p.node);
    }
    EXPECT_EQ(recorded, expected);
    EXPECT_EQ(named, (std::vector<std::string> { "hintButton", "hintButton", "pauseButton", "counter" }));
    EXPECT_EQ(owner.Bindings().nodes,
        (std::vector<std::string> {
            "title", "badge", "hintButton", "hintButton", "pauseButton", "counter" }));
    EXPECT_NE(owner.FindOperation("OnHintButtonTap"), nullptr);
}
