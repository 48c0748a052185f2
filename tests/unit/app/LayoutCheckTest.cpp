// LayoutCheckTest.cpp — every shipped layout builds cleanly, names only known controllers, gives every
// controller each node it binds, and every button and toggle names an operation that a controller
// above it binds.
#include "app/Application.h"
#include "app/Game.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/store/MemoryPreferenceStore.h"
#include "engine/Engine.h"
#include "engine/LayoutLoader.h"
#include "game/core/Behaviour.h"
#include "game/core/FileResourceStore.h"
#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"
#include "game/core/Platform.h"
#include "game/core/Settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Creates every controller the layout names, shown or not, as the game would once each is shown.
void CreateAll(ui::Node& node, std::vector<std::string>& problems, const std::string& screen)
{
    if (!node.pendingBehaviour.empty()) {
        auto b = platform::BehaviourRegistry::Create(node.pendingBehaviour);
        if (!b)
            problems.push_back(screen + ": '" + node.Name() + "' names an unknown controller '"
                + node.pendingBehaviour + "'");
        else
            node.AddBehaviour(std::move(b))->Awake();
        node.pendingBehaviour.clear();
    }
    for (auto& c : node.Children())
        CreateAll(*c, problems, screen);
}

bool Resolves(ui::Node& from, const std::string& op)
{
    // The search starts at the node itself and climbs to the root, so a controller on the button's
    // own node counts, while one on a sibling or child does not.
    for (ui::Node* n = &from; n; n = n->Parent())
        for (auto& b : n->Behaviours())
            if (b->FindOperation(op))
                return true;
    return false;
}

void CheckOperations(ui::Node& node, std::vector<std::string>& problems, const std::string& screen)
{
    std::string op = node.button ? node.button->onTap : node.toggle ? node.toggle->onChange : std::string();
    if (!op.empty() && !Resolves(node, op))
        problems.push_back(
            screen + ": '" + node.Name() + "' calls '" + op + "', which no controller above it binds");
    for (auto& c : node.Children())
        CheckOperations(*c, problems, screen);
}

// Every binding problem the controllers of the tree recorded (each line names its screen).
void CheckBindings(ui::Node& node, std::vector<std::string>& problems)
{
    for (auto& b : node.Behaviours())
        for (auto& p : b->Bindings().problems)
            problems.push_back(p.line);
    for (auto& c : node.Children())
        CheckBindings(*c, problems);
}

// Every designer node name the controllers of the tree looked for, once each, in first-bound order.
void BoundNames(ui::Node& node, std::vector<std::string>& names)
{
    for (auto& b : node.Behaviours())
        for (auto& n : b->Bindings().nodes)
            if (std::find(names.begin(), names.end(), n) == names.end())
                names.push_back(n);
    for (auto& c : node.Children())
        BoundNames(*c, names);
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The layout text with every node called `name` renamed (the shipped layouts write `"name": "X"`).
std::string Renamed(std::string text, const std::string& name)
{
    const std::string from = "\"name\": \"" + name + "\"";
    const std::string to = "\"name\": \"" + name + "Renamed\"";
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The shipped screens with the services their controllers reach for on creation.
class ShippedLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::SetTheEngine(&engine);
        ASSERT_TRUE(mkdtemp(dir));
        app::ServiceOptions options;
        options.dataDir = dir;
        app::BackendServices game = backend.CreateServices(options, engine);
        platform::Services s;
        s.resources = &resources;
        s.prefs = &prefs;
        s.settings = &settings;
        s.screens = &engine;
        s.audio = game.audio;
        s.network = game.network;
        s.ads = game.ads;
        s.analytics = game.analytics;
        s.android = game.android;
        s.system = game.system;
        platform::Install(s);
        app::RegisterGameBehaviours();
        std::error_code ec;
        for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(assets) / "screens", ec))
            if (entry.path().extension() == ".json")
                screens.push_back(entry.path());
        std::sort(screens.begin(), screens.end());
    }

    void TearDown() override
    {
        engine.Shutdown();
        platform::DiscardPostedWork();
        backend.DestroyServices();
        platform::Install({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Creates the controllers of a built screen and gives every problem: unknown controllers, unbound
    // operations and every node a controller could not bind.
    static std::vector<std::string> Check(ui::Node& root, const std::string& screen)
    {
        std::vector<std::string> problems;
        CreateAll(root, problems, screen);
        CheckOperations(root, problems, screen);
        CheckBindings(root, problems);
        return problems;
    }

    std::string assets = app::PackagedAssetsDir();
    platform::FileResourceStore resources { { assets } };
    platform::MemoryPreferenceStore prefs;
    platform::Settings settings;
    app::Engine engine;
    char dir[31] = "/tmp/letterloom-layouts-XXXXXX";
    headless::HeadlessBackend backend;
    std::vector<std::filesystem::path> screens;
};

} // namespace

TEST_F(ShippedLayouts, BuildAndBindCleanly)
{
    std::vector<std::string> problems;
    int sink = platform::Log::AddSink([&](std::string_view line) {
        if (line.rfind("Layout", 0) == 0) // The loader's own problems: unknown keys, bad values.
            problems.emplace_back(line);
    });
    for (auto& path : screens) {
        std::string name = path.stem().string();
        auto root = app::LoadScreenLayout(name);
        if (!root) {
            problems.push_back(name + ": does not load");
            continue;
        }
        for (auto& p : Check(*root, name))
            problems.push_back(p);
        root.reset();
        ui::Node::FlushDestroyed();
    }
    platform::Log::RemoveSink(sink);
    for (auto& p : problems)
        ADD_FAILURE() << p;
    EXPECT_FALSE(screens.empty());
    RecordProperty("screens", static_cast<int>(screens.size()));
}

// A designer who renames any node a controller binds, in any shipped layout, is stopped by the check.
// Each name the controllers looked for (read from their own binding records, so the list cannot
// drift) is renamed in a copy of the layout, one at a time, and the check must then name it.
TEST_F(ShippedLayouts, RenamingAnyBoundNodeFailsTheCheck)
{
    int bound = 0;
    for (auto& path : screens) {
        const std::string screen = path.stem().string();
        const std::string text = ReadText(path);
        std::vector<std::string> names;
        {
            auto root = app::BuildLayout(text, screen);
            ASSERT_TRUE(root) << screen;
            std::vector<std::string> ignored;
            CreateAll(*root, ignored, screen);
            BoundNames(*root, names);
            root.reset();
            ui::Node::FlushDestroyed();
        }
        for (const std::string& name : names) {
            SCOPED_TRACE(screen + ": " + name);
            ++bound;
            const std::string renamed = Renamed(text, name);
            ASSERT_NE(renamed, text) << "a bound name that no node of the layout has";
            auto root = app::BuildLayout(renamed, screen);
            ASSERT_TRUE(root);
            const std::vector<std::string> problems = Check(*root, screen);
            const std::string quoted = "'" + name + "'";
            EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
                return p.find(quoted) != std::string::npos;
            })) << "the check passes with the node renamed";
            root.reset();
            ui::Node::FlushDestroyed();
        }
    }
    EXPECT_GT(bound, 0) << "no controller recorded a binding";
    RecordProperty("boundNodes", bound);
}

// A bad value in a layout is reported with the screen and the node's path, and the field keeps its
// default: the screen still opens, and the designer learns where to look.
TEST(LayoutValues, BadValuesAreReportedWithTheNodePathAndKeepTheDefault)
{
    // A null problem marks a good value, which must be stored without any report. The checks
    // capture nothing, so they fit plain function pointers.
    struct Case {
        const char* member; // Member of node "cell" under "root".
        const char* problem; // The one problem reported, after "Layout t.json: root/cell: ".
        bool (*kept)(ui::Node&); // The field holds its default (or the good value given).
    };
    // Bad values differ in kind on purpose: columns is given a text, a negative number and a
    // fraction, and each must leave 0. Where the default is checked through a part such as
    // gridLayout or slider, that part must exist even though its value was refused; a slider given
    // as 1 still yields one with maxValue 1.
    const Case cases[] = {
        { R"("grid": { "columns": "three" })", "'columns' must be a whole number, 0 or more",
            [](ui::Node& n) { return n.gridLayout->columns == 0; } },
        { R"("grid": { "columns": -2 })", "'columns' must be a whole number, 0 or more",
            [](ui::Node& n) { return n.gridLayout->columns == 0; } },
        { R"("grid": { "columns": 2.5 })", "'columns' must be a whole number, 0 or more",
            [](ui::Node& n) { return n.gridLayout->columns == 0; } },
        { R"("grid": { "columns": 3 })", nullptr, [](ui::Node& n) { return n.gridLayout->columns == 3; } },
        { R"("pagedView": { "startingPage": true })", "'startingPage' must be a whole number, 0 or more",
            [](ui::Node& n) { return n.pagedView->startingPage == 0; } },
        { R"("pagedView": { "startingPage": 2 })", nullptr,
            [](ui::Node& n) { return n.pagedView->startingPage == 2; } },
        { R"("behaviour": 7)", "'behaviour' must be a text",
            [](ui::Node& n) { return n.pendingBehaviour.empty(); } },
        { R"("scrollView": { "content": 3 })", "'content' must be a text",
            [](ui::Node& n) { return n.scrollView->content == "content"; } },
        { R"("label": { "size": "big" })", "'size' must be a number",
            [](ui::Node& n) { return n.label->size == 40; } },
        { R"("label": { "bold": "yes" })", "'bold' must be true or false",
            [](ui::Node& n) { return n.label->style == ui::FontStyle::Regular; } },
        { R"("layout": { "padding": [1, 2] })", "'padding' must be [left, top, right, bottom]",
            [](ui::Node& n) { return n.layoutGroup->padLeft == 0 && n.layoutGroup->padBottom == 0; } },
        { R"("layout": { "padding": [1, 2, 3, 4] })", nullptr,
            [](ui::Node& n) { return n.layoutGroup->padTop == 2 && n.layoutGroup->padRight == 3; } },
        { R"("layout": { "direction": "diagonal" })", "layout direction must be horizontal or vertical",
            [](ui::Node& n) { return n.layoutGroup->direction == ui::LayoutGroup::Direction::Horizontal; } },
        { R"("image": { "shade": 1 })", "image: unknown key 'shade'",
            [](ui::Node& n) { return n.image.has_value(); } },
        { R"("slider": 1)", "'slider' must be an object",
            [](ui::Node& n) { return n.slider->maxValue == 1; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // The member is spliced in after the cell's name, and the closing "}]}}" ends the cell,
        // the children, the root and the document. This nesting gives the path root/cell in the
        // expected message.
        std::string text
            = R"({"root": {"name": "root", "children": [{"name": "cell", )" + std::string(c.member) + "}]}}";
        std::vector<std::string> problems;
        auto root = app::BuildLayout(text, "t.json", &problems);
        // A refused value must not fail the build, and the checks below need the tree.
        ASSERT_TRUE(root);
        // The full lists are compared, so a second report for the same mistake fails as well.
        if (c.problem)
            EXPECT_EQ(
                problems, std::vector<std::string> { "Layout t.json: root/cell: " + std::string(c.problem) });
        else
            EXPECT_EQ(problems, std::vector<std::string> {});
        ui::Node* cell = root->Find("cell");
        ASSERT_TRUE(cell);
        EXPECT_TRUE(c.kept(*cell));
    }
}
