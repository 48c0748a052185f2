// PanelTest.cpp — a screen's panels: binding by name, show/hide, the start's hide list and the dump.
#include "platform/Panel.h"

#include "platform/DumpWriter.h"
#include "platform/Log.h"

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
