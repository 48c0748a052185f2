// TextFitTest.cpp — the game's labels break into the same lines in every window size players use.
#include "backends/desktop/Letterbox.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SdlRenderer.h"
#include "engine/LayoutLoader.h"
#include "game/content/LevelRecord.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace desktop;

namespace {

struct Size {
    int w, h;
};

// The smallest window, the default one, the sizes of common phones' pages and monitors' full screens.
const Size WindowSizes[] = { { 180, 320 }, { 360, 640 }, { 450, 800 }, { 540, 960 }, { 720, 1280 },
    { 1080, 1920 }, { 1280, 1024 }, { 1920, 1080 }, { 1440, 2560 } };

// A software renderer with no window, and the text cache the window's renderer would have.
class TextFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseHeadlessDrivers();
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGB888));
        ASSERT_TRUE(surface);
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_TRUE(renderer);
        texts = std::make_unique<TextCache>(renderer.get(), assets);
    }
    void TearDown() override { texts.reset(); }

    static std::unique_ptr<ui::Node> Screen(const std::string& name)
    {
        std::ifstream in(std::filesystem::path(LETTERLOOM_ASSETS_DIR) / "screens" / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        auto root = app::BuildLayout(text.str(), name);
        if (root)
            ui::LayoutTree(*root, { 0, 0, 720, 1280 });
        return root;
    }

    // The lines `node`'s label is drawn in, in a window of `size`; 0 when it draws nothing there.
    int Lines(const ui::Node& node, Size size)
    {
        Letterbox box = Letterbox::Fit(float(size.w), float(size.h));
        // The label's rectangle on the output, rounded edge by edge as the renderer rounds it.
        const ui::Rect& r = node.worldRect;
        int drawnWidth = int(std::lround(box.offsetX + (r.x + r.w) * box.scale))
            - int(std::lround(box.offsetX + r.x * box.scale));
        LabelText request = LabelTextFor(node, box.scale, drawnWidth);
        const auto* text = texts->Get(node.label->text, request.pixelSize,
            node.label->style == ui::FontStyle::Bold, request.fit, LineAlign::Centre, Rgba {});
        return text ? text->lines : 0;
    }

    AssetLocator assets { { LETTERLOOM_ASSETS_DIR } };
    SurfacePtr surface;
    RendererPtr renderer;
    std::unique_ptr<TextCache> texts;
};

TEST_F(TextFit, EveryLabelBreaksAsAtTheReferenceSize)
{
    // The texts the game puts into fixed boxes, at their widest: a level won.
    const progress::CountLabels won = progress::SetPercentageCounter(12, 0);
    const std::pair<const char*, std::string> shown[] = {
        { "completedPercent", won.completedPercent }, // "100%" in the words-found pill.
        { "counterText", won.counterText }, { "completeGame", won.completeGame },
        { "completedGame", won.completedGame }, { "percentNum", "100%" }, // A level button's own figure.
    };
    bool sawThePill = false;
    for (const char* name : { "Splash", "MainMenu", "GamePlay" }) {
        auto root = Screen(name);
        ASSERT_TRUE(root) << name;
        for (const auto& [node, text] : shown)
            if (ui::Node* n = root->Find(node); n && n->label)
                n->label->text = text;
        std::vector<const ui::Node*> todo { root.get() };
        while (!todo.empty()) {
            const ui::Node& n = *todo.back();
            todo.pop_back();
            for (const auto& c : n.Children())
                todo.push_back(c.get());
            if (!n.label || n.label->text.empty() || n.worldRect.w <= 0)
                continue;
            sawThePill = sawThePill || n.Name() == "completedPercent";
            int atReference = Lines(n, { 720, 1280 });
            for (Size size : WindowSizes)
                EXPECT_EQ(Lines(n, size), atReference) << name << ": " << n.Name() << " \"" << n.label->text
                                                       << "\" in " << size.w << " x " << size.h;
        }
    }
    EXPECT_TRUE(sawThePill);
}

} // namespace
