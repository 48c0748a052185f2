// StandInWorld.h — a tiny installed platform for the stand-in tests: overlays, resources, settings, clock.
#pragma once

#include "platform/GameTime.h"
#include "platform/Journal.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/ResourceStore.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "platform/standins/SystemNetwork.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standintest {

// Screens without any scene: Load does nothing and Root is null, so code under test must do with
// the overlay root alone.
class FakeScreens final : public platform::Screens {
public:
    void Load(std::string_view) override { }
    std::string_view CurrentName() const override { return "Test"; }
    ui::Node* Root() override { return nullptr; }
    ui::Node& OverlayRoot() override { return overlays; }
    ui::Node overlays { "overlays" };
};

// Serves texts from a map that the test fills in. Locate and List find nothing, whatever the map
// holds.
class FakeResources final : public platform::ResourceStore {
public:
    std::optional<std::string_view> GetText(std::string_view path) override
    {
        // The map compares std::string keys only, so the view is copied for the search.
        auto it = texts.find(std::string(path));
        if (it == texts.end())
            return std::nullopt;
        // The view points into the map's own string; it is valid until the test changes or removes
        // that entry.
        return std::string_view(it->second);
    }
    std::optional<std::string> Locate(std::string_view) override { return std::nullopt; }
    std::vector<std::string> List(std::string_view) override { return {}; }
    std::map<std::string, std::string> texts;
};

// Installs the fakes, records the journal, captures the log and starts the clock at zero.
class StandInWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clock, posted work, destroyed nodes and journal are global and outlive a test, so
        // leftovers are cleared before anything is installed.
        platform::GameTime::Reset();
        platform::DiscardPostedWork();
        ui::Node::FlushDestroyed();
        platform::TheJournal().Clear();
        platform::TheJournal().recording = true;
        // Half a second equals 30 of the frames that Frames() runs.
        settings.adSimulation.latencySeconds = 0.5;
        settings.storePageLink = "https://store.example/letterloom";
        // Forces a connection, so results do not depend on the network of the machine that runs
        // the tests.
        network.Override(platform::Reachability::ViaLocalAreaNetwork);
        platform::Services services;
        // Services holds plain pointers to this fixture's members, so TearDown has to install an
        // empty set before those members are destroyed.
        services.screens = &screens;
        services.resources = &resources;
        services.settings = &settings;
        services.network = &network;
        platform::Install(services);
        // The sink gets only a view of each line, so the text is copied into log.
        logSink = platform::Log::AddSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override
    {
        // The sink captures this fixture; left in place, the next logged line would write to a
        // destroyed object.
        platform::Log::RemoveSink(logSink);
        // Work still waiting may refer to objects of the finished test, so it is dropped and not
        // run.
        platform::DiscardPostedWork();
        platform::Install({});
        platform::TheJournal().Clear();
        platform::TheJournal().recording = false;
        platform::GameTime::Reset();
    }

    // One frame in the frame loop's order: clocks, posted work (step 2), updates (4), routines (5).
    template <class... Objects> void Frames(int n, Objects&... objects)
    {
        for (int i = 0; i < n; ++i) {
            platform::GameTime::BeginFrame();
            // Adds a sixtieth of a second, so 60 frames make one second.
            platform::GameTime::AdvanceTick(60);
            // Runs before the updates, so what an object posts in its Update arrives in the next
            // frame. A load that completes in frame 30 is heard of in frame 31. All objects are
            // updated, in argument order, before the first routine resumes.
            platform::RunPostedWork();
            (objects.Update(), ...);
            (objects.ResumeRoutines(), ...);
            // Nodes destroyed during the frame go away here, so checks after Frames() no longer
            // find them.
            ui::Node::FlushDestroyed();
        }
    }

    ui::Node* Overlay(std::string_view name) { return screens.overlays.Find(name); }
    bool Shown(std::string_view name)
    {
        ui::Node* n = Overlay(name);
        // A missing node counts as not shown, and so does one under an inactive parent.
        return n && n->ActiveInHierarchy();
    }
    // A tap on a button as the frame loop delivers it.
    static void Tap(ui::Node* node)
    {
        // A failed ASSERT leaves only this function and the calling test goes on; the check still
        // keeps a null node from being used.
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->button.has_value());
        // A tap on a disabled button is silently ignored, as it would be in play.
        if (node->button->interactable)
            node->button->onClick.Raise(node);
    }
    bool LogHas(std::string_view part) const
    {
        for (auto& line : log)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    FakeScreens screens;
    FakeResources resources;
    platform::Settings settings;
    platform::SystemNetwork network;
    std::vector<std::string> log;
    int logSink = 0;
};

} // namespace standintest
