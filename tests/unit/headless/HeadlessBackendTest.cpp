// HeadlessBackendTest.cpp — what the headless backend swaps in: recorded services, and a driver on the
// streams it is given whose ad and net commands reach its own stand-ins.
#include "backends/headless/HeadlessBackend.h"

#include "../TempDir.h"
#include "engine/Engine.h"
#include "game/core/Audio.h"
#include "game/core/Journal.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"
#include "game/core/Network.h"
#include "game/core/System.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Runs the headless backend on string streams in place of a console and looks at what its services
// leave behind. The fixture prepares the backend, then creates its services for an engine and a
// temporary data directory. One test calls the services directly and reads the global journal; the
// other feeds commands to Run and checks the output and the network's state. Since the journal and
// log sinks outlive a test, they are cleared on the way out.
class HeadlessBackendTest : public ::testing::Test {
protected:
    HeadlessBackendTest()
        : backend(in, out)
    {
    }
    void SetUp() override
    {
        platform::TheJournal().Clear();
        backend.Prepare();
        app::ServiceOptions options;
        options.dataDir = dir.path;
        services = backend.CreateServices(options, engine);
    }
    void TearDown() override
    {
        // The engine goes first and posted work is dropped next, so neither is still around when
        // the services are destroyed.
        engine.Shutdown();
        platform::DiscardPostedWork();
        backend.DestroyServices();
        platform::Log::RemoveAllSinks();
        platform::TheJournal().Clear();
        platform::TheJournal().recording = false;
    }

    testsupport::TempDir dir;
    // Both streams are declared before the backend, since members are built in that order and its
    // constructor is given them.
    std::istringstream in;
    std::ostringstream out;
    headless::HeadlessBackend backend;
    app::Engine engine;
    app::BackendServices services;
};

TEST_F(HeadlessBackendTest, RecordsLinksSoundsAndLogLinesInTheJournal)
{
    ASSERT_TRUE(services.system && services.audio && services.network && services.ads && services.analytics
        && services.android);
    services.system->OpenUrl("https://example.org/page");
    services.audio->ScreenSource().PlayOneShot("dropSound");
    platform::Log::Info("a line for the dump");

    const auto& journal = platform::TheJournal();
    EXPECT_EQ(journal.links, std::vector<std::string> { "https://example.org/page" });
    EXPECT_EQ(journal.sounds, std::vector<std::string> { "play dropSound" });
    // The log is searched, not compared whole, as other lines may stand beside this one; links and
    // sounds must match exactly.
    EXPECT_NE(std::find(journal.log.begin(), journal.log.end(), "a line for the dump"), journal.log.end());
}

TEST_F(HeadlessBackendTest, TheDriverReadsItsStreamsAndReachesItsStandIns)
{
    in.str("net none\nad fill maybe\nnet carrier\nquit\nnet wifi\n");
    EXPECT_EQ(backend.Run(engine, app::GameEntry(), app::StartScreen()), 0);

    // The line after quit is never read: the network keeps the last reachability set before it.
    EXPECT_EQ(services.network->GetReachability(), platform::Reachability::ViaCarrierData);
    EXPECT_EQ(out.str(), "error: line 2: ad fill takes on or off\n");
}

} // namespace
