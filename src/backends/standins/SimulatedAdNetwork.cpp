// SimulatedAdNetwork.cpp — timed loads, fill, full-screen house ads and the event queue of the ad stand-in.
#include "backends/standins/SimulatedAdNetwork.h"

#include "game/core/DumpWriter.h"
#include "game/core/GameTime.h"
#include "game/core/Journal.h"
#include "game/core/Json.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"
#include "game/core/Network.h"
#include "game/core/OverlayNodes.h"
#include "game/core/Platform.h"
#include "game/core/ResourceStore.h"
#include "game/core/Settings.h"
#include "game/core/System.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

namespace {
    constexpr double Epsilon = 1e-9; // The clock rule of every wait: over once time + 1e-9 reaches it.

    // The result indexes `newest` and `fillOverride`, which hold three entries each, so the three
    // formats must keep the values 0 to 2; a further format needs both arrays widened first.
    int Index(AdFormat f) { return static_cast<int>(f); }

    // The shortest decimal form of a double that reads back the same (10 for 10.0).
    std::string ShortDecimal(double v)
    {
        // 32 characters are enough for the shortest form of a double, which needs at most 24, so
        // the conversion cannot run out of room. to_chars writes no terminating zero, which is why
        // the string is built from the end pointer.
        char buf[32];
        auto result = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, result.ptr);
    }

    struct HouseGame {
        std::string name;
        std::string picture;
        std::string link;
        std::string tag; // "New", "Free" or empty: a ribbon on the picture.
    };

    // The maker's games from the packaged list; empty when it is missing or unreadable.
    std::vector<HouseGame> ReadHouseGames()
    {
        std::vector<HouseGame> games;
        ResourceStore* resources = Current().resources;
        if (!resources)
            return games;
        auto text = resources->GetText("Games/games.json");
        if (!text)
            return games;
        json::Document doc = json::Document::Parse(*text);
        if (!doc.Ok()) {
            Log::Warn(
                "Ads: Games/games.json cannot be read (" + doc.Error() + "); the house ad shows this game");
            return games;
        }
        json::Value list = doc.Root()["games"];
        for (std::size_t i = 0; i < list.Size(); ++i) {
            json::Value g = list[i];
            // An entry without a name is skipped, because the name is the card's headline.
            // Picture, link and tag may be missing and then stay empty.
            auto name = g["gameName"].AsString();
            if (!name || name->empty())
                continue;
            HouseGame game;
            game.name = std::string(*name);
            if (auto icon = g["gameIcon"].AsString(); icon && !icon->empty())
                game.picture = "Games/" + std::string(*icon);
            if (auto url = g["gameUrl"].AsString())
                game.link = std::string(*url);
            if (auto tag = g["gameTag"].AsString())
                game.tag = std::string(*tag);
            games.push_back(std::move(game));
        }
        return games;
    }

    // The menus' palette; a full-screen ad is opaque, so nothing of the game shows through it.
    ui::Color Hex(int rgb) { return ui::Color::FromBytes((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
    const ui::Color Ink = Hex(0xFFFFFF);
    const ui::Color Backdrop = Hex(0x1E2340);
    const ui::Color Card = Hex(0x27325C);
    const ui::Color Raised = Hex(0x3D4A80);
    const ui::Color Accent = Hex(0xFFB547);
    const ui::Color DarkInk = Hex(0x1E2340);
    const ui::Color Muted = Hex(0xC9D1F2);
    const ui::Color Ribbon = Hex(0xFF6B6B);

    // A rounded pill with one line of text in it.
    std::unique_ptr<ui::Node> Pill(
        std::string name, std::string text, float size, ui::Color fill, ui::Color ink)
    {
        // `name` is passed on without a move because the label's name is derived from it on the
        // next line. The label is stretched over the pill, so whoever places the pill sets only
        // one rectangle.
        auto pill = overlay::Panel(name, fill, false, 28);
        auto label = overlay::Text(name + "Text", std::move(text), size, ink);
        label->label->style = ui::FontStyle::Bold;
        label->label->wrap = false;
        overlay::Stretch(*label);
        pill->AddChild(std::move(label));
        return pill;
    }
}

const char* AdFormatName(AdFormat format)
{
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    }
    return "banner";
}

const char* AdStateName(AdState state)
{
    switch (state) {
    case AdState::None:
        return "none";
    case AdState::Loading:
        return "loading";
    case AdState::Loaded:
        return "loaded";
    case AdState::Failed:
        return "failed";
    case AdState::Showing:
        return "showing";
    }
    return "none";
}

// One event on its way to an ad object.
struct SimulatedAdNetwork::Delivery {
    // `message` has a meaning for the two failure kinds and `reward` for Earned; the other kinds
    // leave both empty.
    enum class Kind { Loaded, FailedToLoad, Opening, FailedToShow, Earned, Closed, Leaving } kind;
    std::string message;
    AdReward reward;

    // As the journal spells it: "loaded", "failed MESSAGE", "earned 10 coins", ...
    std::string Describe() const
    {
        switch (kind) {
        case Kind::Loaded:
            return "loaded";
        case Kind::FailedToLoad:
            return "failed " + message;
        case Kind::Opening:
            return "opening";
        case Kind::FailedToShow:
            return "failed-show " + message;
        case Kind::Earned:
            return "earned " + ShortDecimal(reward.amount) + " " + reward.type;
        case Kind::Closed:
            return "closed";
        case Kind::Leaving:
            return "leaving";
        }
        return "";
    }
};

// The network's side of every ad object. The object may outlive the network (its owner drops it
// later); it then does nothing.
class SimulatedAdNetwork::Ad {
public:
    Ad(SimulatedAdNetwork& network, AdFormat format, std::string_view unit)
        : network(&network)
        , networkLife(network.lifeToken)
        , format(format)
        , unit(unit)
    {
        // Registering comes last, once the fields are set: the network reads `format` and writes
        // `id` here.
        network.Register(*this);
    }
    virtual ~Ad()
    {
        // The derived part is already gone at this point, so Unregister may touch the fields of Ad
        // but must not call Deliver.
        if (auto* n = Network())
            n->Unregister(*this);
    }
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    virtual void Deliver(const Delivery& d) = 0;
    // Two guards cover the two stages of the network's end. While its destructor runs, the token
    // still exists but `network` has been nulled; afterwards the token has expired. Fetch the
    // pointer through here for each call instead of keeping it.
    SimulatedAdNetwork* Network() const { return networkLife.expired() ? nullptr : network; }

    // The calls every format forwards: the network acts on the object while it is there.
    void RequestLoad()
    {
        if (auto* n = Network())
            n->Load(*this);
    }
    void RequestShow()
    {
        if (auto* n = Network())
            n->ShowFullScreen(*this);
    }
    void RequestDestroy()
    {
        if (auto* n = Network())
            n->DestroyAd(*this);
    }
    // Raises a delivery on the format's event of that name. A format without one drops it: a banner
    // neither fails to show nor pays, an interstitial never pays, a rewarded video never leaves the game.
    template <class Format> static void Raise(Format& ad, const Delivery& d)
    {
        using K = Delivery::Kind;
        switch (d.kind) {
        case K::Loaded:
            ad.onAdLoaded.Raise(&ad);
            break;
        case K::FailedToLoad:
            ad.onAdFailedToLoad.Raise(d.message);
            break;
        case K::Opening:
            ad.onAdOpening.Raise(&ad);
            break;
        case K::FailedToShow:
            // The requires test is settled at compile time for each format, so a format lacking
            // the event compiles to an empty case instead of an error. The same goes for the
            // reward and leaving cases.
            if constexpr (requires { ad.onAdFailedToShow; })
                ad.onAdFailedToShow.Raise(d.message);
            break;
        case K::Earned:
            if constexpr (requires { ad.onUserEarnedReward; })
                ad.onUserEarnedReward.Raise(d.reward);
            break;
        case K::Closed:
            ad.onAdClosed.Raise(&ad);
            break;
        case K::Leaving:
            if constexpr (requires { ad.onAdLeavingApplication; })
                ad.onAdLeavingApplication.Raise(&ad);
            break;
        }
    }

    SimulatedAdNetwork* network;
    std::weak_ptr<char> networkLife;
    // Given by Register, counting from 1. Queued work and click handlers keep this number instead
    // of a pointer, since the object may be deleted before they run.
    std::uint64_t id = 0;
    AdFormat format;
    std::string unit;
    // A load moves this to Loading and then to Loaded or Failed; a successful show moves Loaded to
    // Showing, and closing returns it to None. It changes at once, while the matching event
    // arrives later through the main-thread queue.
    AdState state = AdState::None;
    double deadline = 0; // Unscaled time a load completes.
    // Set by DestroyAd and not cleared again. The object stays in `live` until it is deleted, so
    // code walking that list has to test this flag where it matters.
    bool destroyed = false;
    // Kept apart from `state`, so hiding a banner does not lose its load, and a banner hidden
    // before its load completes stays hidden afterwards.
    bool hidden = false; // Banner only.
};

class SimulatedAdNetwork::Banner final : public BannerView, public Ad {
public:
    Banner(SimulatedAdNetwork& n, std::string_view unit)
        : Ad(n, AdFormat::Banner, unit)
    {
    }
    void LoadAd(const AdRequest&) override { RequestLoad(); }
    void Show() override { SetHidden(false); }
    void Hide() override { SetHidden(true); }
    void Destroy() override { RequestDestroy(); }
    void Deliver(const Delivery& d) override { Raise(*this, d); }

private:
    void SetHidden(bool on)
    {
        // The flag is stored before the network is told, because the strip's visibility is worked
        // out afresh from the flags of all live banners.
        hidden = on;
        if (auto* n = Network())
            n->BannerVisibilityChanged();
    }
};

class SimulatedAdNetwork::Interstitial final : public InterstitialAd, public Ad {
public:
    Interstitial(SimulatedAdNetwork& n, std::string_view unit)
        : Ad(n, AdFormat::Interstitial, unit)
    {
    }
    void LoadAd(const AdRequest&) override { RequestLoad(); }
    // This turns true in the tick that completes the load, before onAdLoaded is raised, so a game
    // that polls may see it slightly earlier than one that listens.
    bool IsLoaded() const override { return state == AdState::Loaded && !destroyed; }
    void Show() override { RequestShow(); }
    void Destroy() override { RequestDestroy(); }
    void Deliver(const Delivery& d) override { Raise(*this, d); }
};

// There is no Destroy in this class: deleting the object is what takes it out of the network,
// through the Ad destructor.
class SimulatedAdNetwork::Rewarded final : public RewardedAd, public Ad {
public:
    Rewarded(SimulatedAdNetwork& n, std::string_view unit)
        : Ad(n, AdFormat::Rewarded, unit)
    {
    }
    void LoadAd(const AdRequest&) override { RequestLoad(); }
    bool IsLoaded() const override { return state == AdState::Loaded; }
    void Show() override { RequestShow(); }
    void Deliver(const Delivery& d) override { Raise(*this, d); }
};

SimulatedAdNetwork::SimulatedAdNetwork() = default;

SimulatedAdNetwork::~SimulatedAdNetwork()
{
    // Ad objects still held by the game find the network gone through the life token. The overlay
    // nodes stay to whoever owns the overlay root.
    for (Ad* ad : live)
        ad->network = nullptr;
}

void SimulatedAdNetwork::Record(std::string call)
{
    // Nothing is kept unless the journal is recording. The order of entries is the order of calls,
    // with events entered when they are delivered and not when they are posted.
    if (TheJournal().recording)
        TheJournal().adCalls.push_back(std::move(call));
}

void SimulatedAdNetwork::Initialise(std::function<void()> onComplete)
{
    Record("initialise");
    if (!onComplete)
        return;
    // The callback is posted, not called here, so Initialise returns before the game hears of
    // completion. The weak token drops the callback when the network goes first.
    std::weak_ptr<char> life = lifeToken;
    PostToMainThread([life, onComplete = std::move(onComplete)] {
        if (!life.expired())
            onComplete();
    });
}

void SimulatedAdNetwork::InitialiseMediation() { Record("initialise mediation"); }

std::unique_ptr<BannerView> SimulatedAdNetwork::CreateBanner(std::string_view unitId, AdSize, AdPosition)
{
    // Every banner sits at the bottom in its standard size: the only placement the game asks for.
    Record("create banner " + std::string(unitId));
    return std::make_unique<Banner>(*this, unitId);
}

std::unique_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(std::string_view unitId)
{
    Record("create interstitial " + std::string(unitId));
    return std::make_unique<Interstitial>(*this, unitId);
}

std::unique_ptr<RewardedAd> SimulatedAdNetwork::CreateRewarded(std::string_view unitId)
{
    Record("create rewarded " + std::string(unitId));
    return std::make_unique<Rewarded>(*this, unitId);
}

void SimulatedAdNetwork::Register(Ad& ad)
{
    ad.id = nextId++;
    live.push_back(&ad);
    // The id is kept, not the pointer, so State can look it up after the object has been deleted
    // and simply find nothing.
    newest[Index(ad.format)] = ad.id;
}

void SimulatedAdNetwork::Unregister(Ad& ad)
{
    // CloseShowing still posts a Closed event, but the object leaves `live` on the next step, so
    // the queued delivery finds no target and is dropped. Closing must come before the erase,
    // since CloseShowing looks the ad up in that list.
    if (showingId == ad.id)
        CloseShowing(); // Quietly: the object that would hear the event is gone.
    std::erase(live, &ad);
    if (ad.format == AdFormat::Banner)
        BannerVisibilityChanged();
}

SimulatedAdNetwork::Ad* SimulatedAdNetwork::FindAd(std::uint64_t id) const
{
    // An id of 0 matches nothing because numbering starts at 1. Callers can therefore pass
    // `showingId` without first testing whether an ad is up.
    for (Ad* ad : live)
        if (ad->id == id)
            return ad;
    return nullptr;
}

void SimulatedAdNetwork::Post(const Ad& ad, Delivery delivery)
{
    std::weak_ptr<char> life = lifeToken;
    // Only the id travels with the event. When it runs, the life token is tested before `this` is
    // touched, then the ad is looked up again; a deleted or destroyed ad gets no event and the
    // journal gets no entry.
    PostToMainThread([this, life, id = ad.id, delivery = std::move(delivery)] {
        if (life.expired())
            return;
        Ad* target = FindAd(id);
        if (!target || target->destroyed)
            return;
        Record("event " + std::string(AdFormatName(target->format)) + " " + delivery.Describe());
        // This is the last use of `target`: the game's handlers run inside it and may load, show
        // or drop ads.
        target->Deliver(delivery);
    });
}

double SimulatedAdNetwork::Latency() const
{
    // A driver's override wins over the settings, and 1 second applies when there is neither.
    // Negative, infinite and NaN values all end as 0, so a load cannot wait forever.
    double seconds = latencyOverride ? *latencyOverride : 1.0;
    if (!latencyOverride && Current().settings)
        seconds = Current().settings->adSimulation.latencySeconds;
    return std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

void SimulatedAdNetwork::Load(Ad& ad)
{
    Record("load " + std::string(AdFormatName(ad.format)));
    if (ad.destroyed) {
        Log::Warn(std::string("Ads: load of a destroyed ") + AdFormatName(ad.format) + " ignored");
        return;
    }
    if (ad.state == AdState::Showing) {
        Log::Warn(std::string("Ads: load of the showing ") + AdFormatName(ad.format) + " ignored");
        return;
    }
    // Loading again restarts the wait and gives up an ad that was already loaded. With a latency
    // of 1, a load at 10.0 repeated at 10.5 completes once, at 11.5. Even with no latency the load
    // completes in a later tick, not inside this call.
    ad.state = AdState::Loading;
    // The deadline is fixed here, so a later SetLatency affects new loads and leaves this one
    // alone.
    ad.deadline = GameTime::UnscaledTime() + Latency();
    if (ad.format == AdFormat::Banner)
        BannerVisibilityChanged();
}

bool SimulatedAdNetwork::Fills(AdFormat format)
{
    if (fillOverride[Index(format)])
        return *fillOverride[Index(format)];
    double rate = Current().settings ? Current().settings->adSimulation.fillRate : 1.0;
    // Written as a negated comparison so that NaN counts as no fill. Rates at or beyond either end
    // return without drawing a random number.
    if (!(rate > 0))
        return false;
    if (rate >= 1)
        return true;
    // The draw lies from 0 up to but not including 1, so a rate of 0.25 fills on a draw of 0.2 and
    // not on 0.25.
    return std::uniform_real_distribution<double>(0, 1)(random.Engine()) < rate;
}

bool SimulatedAdNetwork::ShowFails()
{
    // The flag serves one show and is cleared as it is used. ShowFullScreen asks only after its
    // busy and ready tests, so a show refused for those reasons leaves the flag set for the next
    // one.
    if (failNextShow) {
        failNextShow = false;
        return true;
    }
    double rate = Current().settings ? Current().settings->adSimulation.failShowRate : 0.0;
    if (!(rate > 0))
        return false;
    if (rate >= 1)
        return true;
    return std::uniform_real_distribution<double>(0, 1)(random.Engine()) < rate;
}

void SimulatedAdNetwork::CompleteLoad(Ad& ad)
{
    Network* network = Current().network;
    std::string failure;
    // The first matching reason wins: unit id, then reachability, then fill. The fill question
    // comes last so that a random number is drawn only for a load that could otherwise succeed.
    // With no Network object the internet counts as reachable.
    if (ad.unit.empty())
        failure = NoUnitMessage;
    else if (network && network->GetReachability() == Reachability::NotReachable)
        failure = NoNetworkMessage;
    else if (!Fills(ad.format))
        failure = NoFillMessage;
    if (failure.empty()) {
        // The state is set before the event is posted, so a handler that shows the ad straight
        // from onAdLoaded finds it ready.
        ad.state = AdState::Loaded;
        Post(ad, { Delivery::Kind::Loaded, {}, {} });
    } else {
        ad.state = AdState::Failed;
        Post(ad, { Delivery::Kind::FailedToLoad, failure, {} });
    }
    if (ad.format == AdFormat::Banner)
        BannerVisibilityChanged();
}

void SimulatedAdNetwork::ShowFullScreen(Ad& ad)
{
    Record("show " + std::string(AdFormatName(ad.format)));
    if (ad.destroyed)
        return;
    std::string failure;
    // Busy is tested before readiness and changes no state: a loaded ad refused because another is
    // up stays Loaded and can be shown later. Showing the ad that is already up also gets the busy
    // message.
    if (showingId != 0)
        failure = BusyMessage;
    else if (ad.state != AdState::Loaded)
        failure = NotReadyMessage;
    else if (ShowFails()) {
        failure = ShowFailedMessage;
        ad.state = AdState::Failed; // A load serves one show, whether it worked or not.
    }
    if (!failure.empty()) {
        Post(ad, { Delivery::Kind::FailedToShow, failure, {} });
        return;
    }
    // These fields must be set before BuildHouseAd, which ends by calling UpdateHouseAd. That
    // reads `shownAt` and `rewardPaid`; a flag left over from an earlier video would show this one
    // as already paid and suppress its reward.
    ad.state = AdState::Showing;
    showingId = ad.id;
    shownAt = GameTime::UnscaledTime();
    rewardPaid = false;
    BuildHouseAd(ad);
    Post(ad, { Delivery::Kind::Opening, {}, {} });
    KeepFramesRunning();
}

void SimulatedAdNetwork::DestroyAd(Ad& ad)
{
    Record("destroy " + std::string(AdFormatName(ad.format)));
    // The close posts a Closed event, but the flag set just below makes Post drop it on delivery,
    // so destroying a showing ad raises no onAdClosed.
    if (showingId == ad.id)
        CloseShowing();
    ad.destroyed = true;
    ad.state = AdState::None;
    if (ad.format == AdFormat::Banner)
        BannerVisibilityChanged();
}

void SimulatedAdNetwork::Start() { Tick(); }
void SimulatedAdNetwork::Update() { Tick(); }

void SimulatedAdNetwork::Tick()
{
    // The time is read once, so all loads in this pass are judged by the same clock value.
    double now = GameTime::UnscaledTime();
    // Completing a load only posts (it never calls the game back), so `live` does not change here.
    for (Ad* ad : live)
        if (ad->state == AdState::Loading && now + Epsilon >= ad->deadline)
            CompleteLoad(*ad);
    // Runs each tick while an ad is up; this is what moves the countdown, pays the reward and
    // frees the close button.
    if (Ad* showing = FindAd(showingId))
        UpdateHouseAd(*showing);
}

double SimulatedAdNetwork::NextWake() const
{
    // -1 stands for no pending load and also lets the first deadline found replace it. With loads
    // due at 12.5 and 11.0 the answer is 11.0. A showing ad is not counted here, as WaitWhileBusy
    // covers it.
    double best = -1;
    for (const Ad* ad : live)
        if (ad->state == AdState::Loading && (best < 0 || ad->deadline < best))
            best = ad->deadline;
    return best;
}

bool SimulatedAdNetwork::Busy() const { return showingId != 0; }

// The desktop loop sleeps until the next routine deadline or wake-up when nothing moves; a routine that
// waits for the house ad to close keeps frames (and so its countdown) coming while it is up.
void SimulatedAdNetwork::KeepFramesRunning()
{
    // One routine is enough, even across ads: if one closes and another opens before the routine
    // has checked again, it sees Busy still true and carries on. A new one starts only when the
    // last has ended.
    if (awakeRoutine == 0 || !IsRoutineRunning(awakeRoutine))
        awakeRoutine = StartRoutine(WaitWhileBusy());
}

TimedRoutine SimulatedAdNetwork::WaitWhileBusy()
{
    // The condition reads `showingId` afresh at each check, so clearing that field in CloseShowing
    // is what ends the wait.
    co_await WaitUntil([this] { return !Busy(); });
}

void SimulatedAdNetwork::SetFill(bool on, std::optional<AdFormat> format)
{
    // Fill is asked when a load completes, so this also decides loads already under way. An
    // override replaces the rate only; an empty unit id or an unreachable network still fails the
    // load.
    if (format)
        fillOverride[Index(*format)] = on;
    else
        for (auto& f : fillOverride)
            f = on;
}

void SimulatedAdNetwork::SetLatency(double seconds) { latencyOverride = seconds; }

void SimulatedAdNetwork::FailNextShow() { failNextShow = true; }

bool SimulatedAdNetwork::Finish()
{
    Ad* ad = FindAd(showingId);
    if (!ad || ad->format != AdFormat::Rewarded)
        return false;
    // Pays at once whatever time has passed, then refreshes the screen so it reads "Reward earned"
    // with a full bar. The ad stays up until it is closed. A second call returns true again but
    // pays nothing more.
    PayReward(*ad);
    UpdateHouseAd(*ad);
    return true;
}

bool SimulatedAdNetwork::Close()
{
    if (!FindAd(showingId))
        return false;
    // Goes past the close button's `interactable` flag, so an interstitial can be closed here
    // before its 3 seconds are over.
    CloseShowing();
    return true;
}

AdState SimulatedAdNetwork::State(AdFormat format) const
{
    // When the last object created for this format has been deleted, or there was none, the lookup
    // fails and the answer is None.
    Ad* ad = FindAd(newest[Index(format)]);
    return ad ? ad->state : AdState::None;
}

std::optional<AdFormat> SimulatedAdNetwork::Showing() const
{
    Ad* ad = FindAd(showingId);
    if (!ad)
        return std::nullopt;
    return ad->format;
}

void SimulatedAdNetwork::DumpStates(DumpWriter& out) const
{
    out.Field("banner", AdStateName(State(AdFormat::Banner)));
    out.Field("interstitial", AdStateName(State(AdFormat::Interstitial)));
    out.Field("rewarded", AdStateName(State(AdFormat::Rewarded)));
    out.Key("showing");
    if (auto f = Showing())
        out.String(AdFormatName(*f));
    else
        out.Null();
}

void SimulatedAdNetwork::PayReward(Ad& ad)
{
    // Both the countdown and Finish come here, and the countdown runs each tick, so the flag is
    // what keeps one show to one payment. It is set at posting time, before the game receives the
    // event.
    if (rewardPaid)
        return;
    rewardPaid = true;
    Post(ad, { Delivery::Kind::Earned, {}, { RewardAmount, RewardType } });
}

ui::Node* SimulatedAdNetwork::OverlayRoot() const { return overlay::Root(); }

void SimulatedAdNetwork::RemoveNode(ui::Node*& node)
{
    // The overlay may have lost the node by other means, so it is destroyed only while still
    // attached. The pointer is passed by reference and cleared either way, leaving the caller
    // nothing stale.
    if (overlay::Attached(node))
        node->Destroy();
    node = nullptr;
}

void SimulatedAdNetwork::CloseShowing()
{
    // The ad has to be looked up before `showingId` is cleared. It may be null, in which case the
    // screen is still taken down but there is nobody to notify.
    Ad* ad = FindAd(showingId);
    showingId = 0;
    RemoveNode(fullScreen);
    // Both nodes are children of `fullScreen` and go with it, so their pointers are only cleared,
    // not destroyed separately.
    countdown = closeButton = nullptr;
    if (!ad)
        return;
    ad->state = AdState::None; // Used up: the next show needs a new load.
    Post(*ad, { Delivery::Kind::Closed, {}, {} });
}

void SimulatedAdNetwork::BuildHouseAd(Ad& ad)
{
    ui::Node* root = OverlayRoot();
    // Without an overlay root nothing is drawn, yet the ad still counts as showing: its time runs,
    // a reward is paid when due, and Close can end it. UpdateHouseAd tolerates the missing nodes
    // for this reason.
    if (!root)
        return;
    RemoveNode(fullScreen);

    auto games = ReadHouseGames();
    HouseGame game;
    if (games.empty()) {
        // The plain house card: the game advertises itself.
        game.name = "Letterloom";
        game.picture = "Menu_Logo";
        game.link = Current().settings ? Current().settings->storePageLink : std::string();
    } else
        game = games[static_cast<std::size_t>(random.Range(0, static_cast<int>(games.size())))];
    // Copied to a member because `game` ends with this function while a tap on the ad comes later.
    houseLink = game.link;
    bool interstitial = ad.format == AdFormat::Interstitial;
    // Positions are centres in reference pixels from the screen's top left.
    auto place = [](ui::Node& node, ui::Vec2 centre, ui::Vec2 size) {
        node.rect.SetFixed({ 0, 0 }, centre, size);
    };

    auto screen = overlay::Panel("adFullScreen", Backdrop, true);
    overlay::Stretch(*screen);

    // The top bar, as on every full-screen ad: what it is, how long it runs, and the way out.
    auto badge = Pill("adBadge", "Ad", 28, Accent, DarkInk);
    place(*badge, { 78, 80 }, { 84, 56 });
    screen->AddChild(std::move(badge));

    auto countBadge = overlay::Panel("adCountdownBadge", Card, false, 32);
    place(*countBadge, { 290, 80 }, { 300, 64 });
    auto count = overlay::Text("adCountdown", "", 30, Ink);
    count->label->style = ui::FontStyle::Bold;
    count->label->wrap = false;
    overlay::Stretch(*count);
    countdown = countBadge->AddChild(std::move(count));
    screen->AddChild(std::move(countBadge));

    auto close = overlay::CaptionButton("adCloseButton", "Close", { 180, 96 }, Raised);
    // Anchored to the top right corner, so x counts leftwards: a centre at -110 with a width of
    // 180 leaves 20 pixels to the screen's edge.
    close->rect.SetFixed({ 1, 0 }, { -110, 80 }, { 180, 96 });
    std::uint64_t id = ad.id;
    // The handler keeps the ad's id, so a click belonging to an earlier ad cannot close the one
    // now showing.
    close->button->onClick.Subscribe([this, id](ui::Node*) {
        if (showingId == id)
            CloseShowing();
    });
    closeButton = screen->AddChild(std::move(close));

    if (!interstitial) {
        // The video's progress towards the reward.
        auto track = overlay::Panel("adProgress", Card, false, 6);
        place(*track, { 360, 156 }, { 640, 12 });
        auto fill = overlay::Panel("adProgressFill", Accent, false, 6);
        // With all offsets at zero the fill's width depends on its anchors alone. UpdateHouseAd
        // moves `anchorMax.x` from 0 to 1; after 2 of 5 seconds it is 0.4, which is 256 of the
        // track's 640 pixels.
        fill->rect.anchorMin = { 0, 0 };
        fill->rect.anchorMax = { 0, 1 };
        fill->rect.offsetMin = { 0, 0 };
        fill->rect.offsetMax = { 0, 0 };
        track->AddChild(std::move(fill));
        screen->AddChild(std::move(track));
    }

    // The advertised game on its card.
    auto card = overlay::Panel("adCard", Card, false, 48);
    place(*card, { 360, 650 }, { 624, 880 });
    // Added before the picture, ribbon and texts, which are its siblings and not its children, so
    // that they are drawn over it. Their positions are therefore measured from the screen and not
    // from the card.
    screen->AddChild(std::move(card));

    auto picture = overlay::Panel("adPicture", Ink, true, 48);
    place(*picture, { 360, 460 }, { 360, 360 });
    picture->image->picture = game.picture;
    // Shared by the picture and the call-to-action pill of an interstitial. The tap leaves the ad
    // on screen; the player still closes it with the button.
    auto openGame = [this, id](ui::Node*) {
        Ad* target = FindAd(id);
        if (!target || showingId != id)
            return;
        Post(*target, { Delivery::Kind::Leaving, {}, {} });
        if (System* system = Current().system; system && !houseLink.empty())
            system->OpenUrl(houseLink);
    };
    if (interstitial) {
        // Tapping the advertisement takes the player to the game's store page.
        picture->button.emplace();
        picture->button->onClick.Subscribe(openGame);
    }
    screen->AddChild(std::move(picture));

    if (!game.tag.empty()) {
        auto ribbon = Pill("adRibbon", game.tag, 28, Ribbon, Ink);
        // The picture spans x 180 to 540 and starts at y 280, so this ribbon, x 456 to 584 from y
        // 268, overhangs its top right corner by 44 and 12 pixels.
        place(*ribbon, { 520, 296 }, { 128, 56 });
        screen->AddChild(std::move(ribbon));
    }

    auto name = overlay::Text("adGameName", game.name, 60, Ink);
    place(*name, { 360, 710 }, { 580, 84 });
    name->label->style = ui::FontStyle::Bold;
    name->label->wrap = false;
    screen->AddChild(std::move(name));

    auto stars = std::make_unique<ui::Node>("adRating");
    place(*stars, { 360, 780 }, { 280, 44 });
    for (int i = 0; i < 5; ++i) {
        auto star = overlay::Panel("adStar", Ink, false);
        star->image->picture = "UI_Icon_Star";
        // Centres fall at 22, 81, 140, 199 and 258, so five stars of 44 pixels with gaps of 15
        // fill the row's 280 exactly.
        star->rect.SetFixed({ 0, 0.5f }, { 22 + 59.0f * static_cast<float>(i), 0 }, { 44, 44 });
        stars->AddChild(std::move(star));
    }
    screen->AddChild(std::move(stars));

    auto tagline
        = overlay::Text("adTagline", games.empty() ? "Thanks for playing!" : "Play it free today", 34, Muted);
    place(*tagline, { 360, 850 }, { 580, 60 });
    screen->AddChild(std::move(tagline));

    if (interstitial) {
        auto action = Pill("adCallToAction", "Get it free", 44, Accent, DarkInk);
        place(*action, { 360, 980 }, { 460, 120 });
        action->image->cornerRadius = 44;
        // Pill builds its panel to let touches through, as a mere label should. This one is a
        // button, so it has to take touches itself and drop its touch group.
        action->image->raycastTarget = true;
        action->touchGroup.reset();
        action->button.emplace();
        action->button->onClick.Subscribe(openGame);
        screen->AddChild(std::move(action));
    } else {
        auto offer = overlay::Text("adOffer",
            "Watch to the end for " + ShortDecimal(RewardAmount) + " " + std::string(RewardType), 32, Accent);
        offer->label->style = ui::FontStyle::Bold;
        place(*offer, { 360, 980 }, { 580, 60 });
        screen->AddChild(std::move(offer));
    }

    auto footer = overlay::Text("adFooter", "A game from the makers of Letterloom", 26, Muted);
    place(*footer, { 360, 1160 }, { 640, 44 });
    screen->AddChild(std::move(footer));

    // The member must be set before UpdateHouseAd, which searches it for the progress fill. That
    // first update gives the ad its opening text, such as "Reward in 5 s", and locks an
    // interstitial's close button before any frame shows it.
    fullScreen = root->AddChild(std::move(screen));
    UpdateHouseAd(ad);
}

void SimulatedAdNetwork::UpdateHouseAd(Ad& ad)
{
    // Adding the epsilon here applies the clock rule to all the comparisons below. It also keeps
    // rounding noise from lifting a countdown: at 1 second of 5, ceil gives 4 even if the
    // difference comes out a hair above 4.
    double elapsed = GameTime::UnscaledTime() - shownAt + Epsilon;
    std::string text;
    // Stays true for a rewarded video, which can be closed at any moment at the price of its
    // reward.
    bool mayClose = true;
    float progress = 1;
    if (ad.format == AdFormat::Rewarded) {
        // PayReward sets `rewardPaid` immediately, so the test below already shows the earned text
        // in the same pass.
        if (!rewardPaid && elapsed >= RewardedSeconds)
            PayReward(ad);
        if (rewardPaid)
            text = "Reward earned";
        else {
            text = "Reward in " + std::to_string(static_cast<int>(std::ceil(RewardedSeconds - elapsed)))
                + " s";
            progress = static_cast<float>(std::clamp(elapsed / RewardedSeconds, 0.0, 1.0));
        }
    } else {
        // At 1.2 seconds the text is "Close in 2 s", as ceil(3 - 1.2) is 2. From 3 seconds on the
        // text is empty and the button works.
        mayClose = elapsed >= InterstitialCloseSeconds;
        if (!mayClose)
            text = "Close in "
                + std::to_string(static_cast<int>(std::ceil(InterstitialCloseSeconds - elapsed))) + " s";
    }
    if (countdown && countdown->label) {
        countdown->label->text = text;
        // No empty pill once the ad may be closed; the text node itself stays as it was.
        if (ui::Node* badge = countdown->Parent(); badge && badge->image)
            badge->image->color = text.empty() ? ui::Color { 0, 0, 0, 0 } : Card;
    }
    if (closeButton && closeButton->button)
        closeButton->button->interactable = mayClose;
    // Looked up by name on each update, as no member holds it. An interstitial has no such node,
    // so the search finds nothing and the step is skipped.
    if (ui::Node* fill = fullScreen ? fullScreen->Find("adProgressFill") : nullptr)
        fill->rect.anchorMax.x = progress;
}

void SimulatedAdNetwork::BannerVisibilityChanged()
{
    ui::Node* root = OverlayRoot();
    bool shown = false;
    // All banner objects share one strip, which is up while at least one of them is loaded, not
    // hidden and not destroyed. Reloading a single visible banner therefore hides the strip until
    // the new load succeeds.
    for (Ad* ad : live)
        if (ad->format == AdFormat::Banner && !ad->destroyed && !ad->hidden && ad->state == AdState::Loaded)
            shown = true;
    // The strip is not built until a banner first has to be seen. A pointer to a strip the overlay
    // no longer holds is dropped here, and the next call that needs it builds a new one.
    if (!root || (!shown && !overlay::Attached(banner))) {
        banner = nullptr;
        return;
    }
    if (!overlay::Attached(banner)) {
        // A strip along the bottom that lets touches through to the screen under it: the game's layouts
        // do not keep room for it, and a banner must never hide a control from a tap.
        auto strip = overlay::Panel("adBanner", Hex(0xFFF8EC), false);
        // Both anchors lie on the bottom edge, from left to right, so the strip spans any screen
        // width and the offset of -100 alone makes its height.
        strip->rect.anchorMin = { 0, 1 };
        strip->rect.anchorMax = { 1, 1 };
        strip->rect.offsetMin = { 0, -100 };
        strip->rect.offsetMax = { 0, 0 };
        // One line, as a real banner: the maker's logo and the line of text (which says what it is).
        auto logo = overlay::Panel("adBannerLogo", Ink, false, 0);
        logo->image->picture = "Menu_Logo";
        logo->rect.SetFixed({ 0, 0.5f }, { 46, 0 }, { 60, 60 });
        strip->AddChild(std::move(logo));
        auto text
            = overlay::Text("adBannerText", "Advertisement: more word games from the maker", 24, DarkInk);
        text->rect.anchorMin = { 0, 0 };
        text->rect.anchorMax = { 1, 1 };
        // The logo, 60 wide around x 46, ends at 76, so the text starts 14 pixels after it.
        text->rect.offsetMin = { 90, 0 };
        text->rect.offsetMax = { -12, 0 };
        text->label->align = ui::Align::Left;
        text->label->wrap = false;
        strip->AddChild(std::move(text));
        banner = root->AddChild(std::move(strip), 0); // Under every other overlay.
    }
    // The strip is switched off, not destroyed, when no banner qualifies, so a later load or Show
    // can bring the same nodes back.
    banner->SetActive(shown);
}

} // namespace platform
