// Results.cpp — the right / wrong flash of the answer area and the end of a level.
#include "game/content/Catalogue.h"
#include "game/content/GlobalData.h"
#include "game/content/PrefKeys.h"
#include "game/content/WordsJson.h"
#include "game/core/GameTime.h"
#include "game/core/PreferenceStore.h"
#include "game/play/AnswerFlash.h"
#include "game/play/Motion.h"
#include "game/play/NewGameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

void Show(ui::Node* node, bool on)
{
    if (node)
        node->SetActive(on);
}

// The image that flashes: the answer row's parent carries it.
ui::Image* FlashImage(ui::Node* answerContent)
{
    if (!answerContent || !answerContent->Parent())
        return nullptr;
    return answerContent->Parent()->Get<ui::Image>();
}

// The tick or the cross beside the flash: the shape tells right from wrong without the colour.
void ShowMark(ui::Node* mark, bool right)
{
    if (!mark)
        return;
    if (mark->image)
        mark->image->picture = right ? "UI_Icon_Check" : "UI_Icon_Cross";
    mark->SetActive(true);
}

// A panel's card: the first child when the panel is a backdrop behind one; the panel itself otherwise.
ui::Node* CardOf(ui::Node& panel) { return panel.ChildCount() > 0 ? panel.Child(0) : &panel; }

// "3 words found · 1 hint used": what the player did on the board, under the well-done card.
std::string StatsLine(std::size_t words, int hints)
{
    std::string line = std::to_string(words) + (words == 1 ? " word found" : " words found");
    if (hints == 0)
        return line + " \u00b7 no hints";
    return line + " \u00b7 " + std::to_string(hints) + (hints == 1 ? " hint used" : " hints used");
}

// The paper's colours: the panels' amber, cream, navy and the tiles' blues, with the cross mark's red.
constexpr ui::Color BurstColours[] = { { 1.0f, 0.71f, 0.28f, 1 }, { 1.0f, 0.97f, 0.93f, 1 },
    { 0.15f, 0.2f, 0.36f, 1 }, { 0.35f, 0.4f, 0.6f, 1 }, { 1.0f, 0.42f, 0.42f, 1 } };

// A fixed little generator: the shower must not draw from the game's random numbers, which would
// change every later shuffle and pick.
struct Paper {
    std::uint32_t state = 0x9E3779B9u;
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

struct Piece {
    ui::Node* node;
    ui::Vec2 velocity; // Reference pixels a second.
    float spin; // Turns a second of the flutter.
    float phase;
};

// The card starts this much smaller and grows a touch past its size before it settles.
constexpr float CardStartScale = 0.86f;

} // namespace

void NewGameManager::EnableGreen()
{
    PlayCorrectWordSound();
    StartRoutine(BlinkColor(flash::Green));
    MoveAnswerTray(true);
}

void NewGameManager::EnableRed()
{
    PlayWrongWordSound();
    StartRoutine(BlinkColor(flash::Red));
    MoveAnswerTray(false);
}

platform::TimedRoutine NewGameManager::BlinkColor(ui::Color colorToBlink)
{
    ShowMark(resultMark, colorToBlink == flash::Green);
    const ui::Color drawn = flash::Drawn(colorToBlink);
    for (int cycle = 0; cycle < flash::Cycles; ++cycle) {
        isBlinking = true;
        lerpedColor = flash::Lerp(flash::Rest, colorToBlink, flash::Factor());
        if (ui::Image* image = FlashImage(answerContent))
            image->color = flash::Lerp(flash::Rest, drawn, flash::Factor());
        co_await platform::WaitSeconds(flash::HalfStepSeconds);
        lerpedColor = flash::Lerp(colorToBlink, flash::Rest, flash::Factor());
        if (ui::Image* image = FlashImage(answerContent))
            image->color = flash::Lerp(drawn, flash::Rest, flash::Factor());
        co_await platform::WaitSeconds(flash::HalfStepSeconds);
    }
    lerpedColor = flash::Rest;
    if (ui::Image* image = FlashImage(answerContent))
        image->color = flash::Rest;
    Show(resultMark, false);
    ShowFoundWords(); // A word entered again stops being pointed at with the flash.
    isBlinking = false;
}

platform::TimedRoutine NewGameManager::DelayWellDonePopup(std::string answerString)
{
    while (isBlinking)
        co_await platform::WaitSeconds(0.1);
    ShowWellDonePopup(answerString);
}

void NewGameManager::ShowWellDonePopup(const std::string& /*answerString*/)
{
    PlayWellDoneSound();
    Show(WellDonePanel, true);
    EaseInPanel(WellDonePanel);
    isWellDonePanelActive = true;
    moveOn = MoveOn::Continue; // The won level now waits for one continuation.
    Show(OhNoPanel, false);
    isOhNoPanelActive = false;
    if (wordObject)
        WordsJson::showedId.push_back(wordObject->id);
    if (ui::Node* stats = WellDonePanel ? WellDonePanel->Find("wellDoneStats") : nullptr;
        stats && stats->label)
        stats->label->text = StatsLine(answers.size(), levelHints);
    if (ui::Node* burst = WellDonePanel ? WellDonePanel->Find("wellDoneBurst") : nullptr)
        StartRoutine(Burst(burst, 36, 1.4));
    SetMeaningBlocks();
    RemoveBothSlots();
    if (GlobalData::nextLevel == GlobalData::level) {
        // A number the list skips is passed over, so the level page never waits on a level that is not
        // there; past the last level the number goes one beyond it.
        const int after = catalogue::LevelAfter(GlobalData::level);
        GlobalData::nextLevel = after != 0 ? after : GlobalData::level + 1;
        if (auto* prefs = Prefs()) {
            prefs->SetInt(prefs::NextLevel, GlobalData::nextLevel);
            prefs->Save();
        }
    }
}

void NewGameManager::ShowOhNoPopup()
{
    Show(OhNoPanel, true);
    EaseInPanel(OhNoPanel);
    isOhNoPanelActive = true;
    Show(WellDonePanel, false);
    isWellDonePanelActive = false;
    RemoveBothSlots();
}

void NewGameManager::ShowCongratsPopup()
{
    Show(CommingSoonPanel, true);
    EaseInPanel(CommingSoonPanel);
    isCommingSoonPanelActive = true;
    // The end of the whole list is a bigger moment than a level: a longer, fuller shower.
    if (ui::Node* burst = CommingSoonPanel ? CommingSoonPanel->Find("finaleBurst") : nullptr)
        StartRoutine(Burst(burst, 90, 2.6));
    WordsJson::showedId.clear();
}

void NewGameManager::EaseInPanel(ui::Node* panel)
{
    if (!panel)
        return;
    panel->motionAlpha = 0;
    CardOf(*panel)->motionScale = CardStartScale;
    StartRoutine(EaseIn(panel, platform::GameTime::UnscaledTime()));
}

platform::TimedRoutine NewGameManager::EaseIn(ui::Node* panel, double startedAt)
{
    // The panel lives as long as the screen that owns this routine; hiding it ends the motion.
    ui::Node* card = CardOf(*panel);
    for (;;) {
        co_await platform::NextFrame();
        const double t = (platform::GameTime::UnscaledTime() - startedAt) / motion::PanelSeconds;
        if (t >= 1 || !panel->ActiveSelf())
            break;
        const float left = motion::Left(t);
        panel->motionAlpha = std::min(1.0f, static_cast<float>(t) * 2);
        // Eases out with a small overshoot (at most about 2 %), so the card lands rather than stops.
        const float overshoot = 0.12f * std::sin(static_cast<float>(t) * 3.14159265f) * (1 - left);
        card->motionScale = 1 - (1 - CardStartScale) * left + overshoot * (1 - CardStartScale);
    }
    panel->motionAlpha = 1;
    card->motionScale = 1;
}

platform::TimedRoutine NewGameManager::Burst(ui::Node* host, int pieces, double seconds)
{
    // From a little above the middle, where the star is: up and out, then falling and fluttering.
    constexpr float Gravity = 1500;
    constexpr ui::Vec2 Size { 18, 28 };
    const double startedAt = platform::GameTime::UnscaledTime();
    Paper random;
    std::vector<Piece> shower;
    for (int i = 0; i < pieces; ++i) {
        auto node = std::make_unique<ui::Node>("");
        node->image = ui::Image {};
        node->image->color = BurstColours[static_cast<std::size_t>(i) % std::size(BurstColours)];
        node->image->cornerRadius = 4;
        node->image->raycastTarget = false;
        node->rect.anchorMin = node->rect.anchorMax = { 0.5f, 0.38f };
        node->rect.offsetMin = { -Size.x / 2, -Size.y / 2 };
        node->rect.offsetMax = { Size.x / 2, Size.y / 2 };
        const float angle = 3.14159265f * (1.05f + 0.9f * random.Next()); // Upwards, fanned out.
        const float speed = 700 + 900 * random.Next();
        shower.push_back(
            { host->AddChild(std::move(node)), { speed * std::cos(angle), speed * std::sin(angle) },
                1.5f + 2.5f * random.Next(), 6.2831853f * random.Next() });
    }
    for (;;) {
        co_await platform::NextFrame();
        const double t = platform::GameTime::UnscaledTime() - startedAt;
        if (t >= seconds || !host->ActiveInHierarchy())
            break;
        const auto s = static_cast<float>(t);
        const float fade = std::clamp(static_cast<float>((seconds - t) / (seconds * 0.3)), 0.0f, 1.0f);
        for (const Piece& p : shower) {
            // Air slows the throw; the flutter is the paper turning, drawn as its width.
            const float drag = std::exp(-1.6f * s);
            const ui::Vec2 at { p.velocity.x * (1 - drag) / 1.6f,
                p.velocity.y * (1 - drag) / 1.6f + Gravity * s * s / 2 };
            const float w = Size.x * (0.25f + 0.75f * std::fabs(std::cos(p.phase + 6.2831853f * p.spin * s)));
            p.node->rect.offsetMin = { at.x - w / 2, at.y - Size.y / 2 };
            p.node->rect.offsetMax = { at.x + w / 2, at.y + Size.y / 2 };
            p.node->motionAlpha = fade;
        }
    }
    for (const Piece& p : shower)
        p.node->Destroy();
}
