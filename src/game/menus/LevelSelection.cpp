// LevelSelection.cpp — making the level buttons, building pages, paging and starting a level.
#include "game/menus/LevelSelection.h"

#include "game/content/Catalogue.h"
#include "game/content/GlobalData.h"
#include "game/content/LevelRecord.h"
#include "game/content/PrefKeys.h"
#include "game/core/DumpWriter.h"
#include "game/core/Input.h"
#include "game/core/Log.h"
#include "game/core/Panel.h"
#include "game/core/Platform.h"
#include "game/core/PreferenceStore.h"
#include "game/core/Ui.h"
#include "game/menus/AutoGridLayout.h"
#include "game/menus/GameMenu.h"
#include "game/menus/LevelContainer.h"

#include <algorithm>
#include <string>

namespace {

using platform::Log;

platform::PreferenceStore* Prefs() { return platform::Current().prefs; }

void SetInteractable(ui::Node* node, bool on)
{
    if (node && node->button)
        node->button->interactable = on;
}

constexpr const char* StatusFolder = "LevelBlockPanel/ImagesHL/";
constexpr const char* PercentPath = "LevelBlockPanel/txtPercentObject/txtPercent";
const ui::Color SwitchOnColour = ui::Color::FromBytes(0x2E, 0xC4, 0xB6);
const ui::Color SwitchOffColour = ui::Color::FromBytes(0x8A, 0x90, 0xA6);

} // namespace

LevelSelection::LevelSelection() = default;
LevelSelection::~LevelSelection() = default;

int LevelSelection::LevelCount() const { return static_cast<int>(GlobalData::levels.size()); }

int LevelSelection::PageCount() const { return (LevelCount() + PageSize - 1) / PageSize; }

void LevelSelection::Awake()
{
    ui::Node& page = GetNode();
    ui::Binder bind(*this, page, "MainMenu", "the level page");
    btnContent = bind.Node("btnContent", "the level buttons are off");
    levelContainer = bind.Node("levelContainer", "the level buttons are off");
    prevBtn = bind.Node<ui::Button>("prevBtn", "the previous-page button is off");
    nextBtn = bind.Node<ui::Button>("nextBtn", "the next-page button is off");
    levelSoundButton = bind.Node<ui::Image>("levelSoundButton", "the page's sound switch colour is off");
    levelSoundIcon = bind.Node("levelSoundIcon", "showing the sound setting on the page is off");
    pageText = bind.Label("pageText", "the page caption is off");
    levelMessage = bind.Node("levelMessage", "the locked-level message is off");
    if (levelMessage)
        levelMessageText = ui::Binder(*this, *levelMessage, "MainMenu", "the locked-level message")
                               .Label("levelMessageText", "the locked-level message shows no text");
    ui::Node* screen = &page;
    while (screen->Parent())
        screen = screen->Parent();
    mainMenu = ui::Binder(*this, *screen, "MainMenu")
                   .Node("mainMenu", "the level page's back button only hides the page");

    Bind("Next", [this] { Next(); });
    Bind("Prev", [this] { Prev(); });
    Bind("Back", [this] { Back(); });
    Bind("CloseLevelPage", [this] { CloseLevelPage(); });
    Bind("ToggleSound", [this] { ToggleSound(); });
    Bind("PlayOneShot", [this] { PlayOneShot(); });

    if (!btnContent || !levelContainer)
        return;
    parkedButtons = std::make_unique<ui::Node>("inactiveObject");
    parkedButtons->SetActive(false);
    inactiveObject = parkedButtons.get();
    totalLevels.resize(static_cast<std::size_t>(LevelCount())); // Buttons come with their pages.
}

void LevelSelection::KeepButtonsAround(int page)
{
    if (!levelContainer || !inactiveObject)
        return;
    const int levels = std::min(LevelCount(), static_cast<int>(totalLevels.size()));
    const int first = std::max(1, (page - 2) * PageSize + 1);
    const int last = std::min(levels, (page + 1) * PageSize);
    for (int lv = builtFirst; lv <= builtLast; ++lv) {
        auto& button = totalLevels[static_cast<std::size_t>(lv - 1)];
        if ((lv >= first && lv <= last) || !button)
            continue;
        // Detached now, freed at the end of the frame; no tap reaches it after this.
        byNode.erase(&button->GetNode());
        button->GetNode().Destroy();
        button.reset();
    }
    for (int lv = first; lv <= last; ++lv) {
        auto& button = totalLevels[static_cast<std::size_t>(lv - 1)];
        if (button)
            continue;
        ui::Node* copy = ui::Node::Instantiate(*levelContainer, *inactiveObject);
        button = std::make_unique<LevelContainer>(*copy);
        button->Level(GlobalData::levels[static_cast<std::size_t>(lv - 1)].id);
        // A locked level takes the tap without starting anything (its OnBlockPressed has no listener),
        // and answers it here. Decided at the tap: the button outlives changes of the level to play.
        const int level = button->Level();
        if (ui::Node& card = button->TapTarget(); card.button)
            card.button->onClick.Subscribe([this, level](ui::Node*) {
                if (level > GlobalData::nextLevel)
                    ShowLockedLevel();
            });
        copy->SetActive(false);
        byNode.emplace(copy, button.get());
    }
    builtFirst = first;
    builtLast = last;
}

void LevelSelection::OnEnable()
{
    SetPageNumber();
    DestroyLevelBtns();
    CreateLevelButtons();
    ShowSoundSetting();
}

void LevelSelection::OnDisable()
{
    // A hidden page's pending sound flip is dropped: it must not happen later, at the page's next showing.
    StopAllRoutines();
    if (levelMessage)
        levelMessage->SetActive(false); // Its hiding routine has just been stopped.
}

void LevelSelection::Start()
{
    // The first frame after the first showing builds the page once more. A tap is delivered before
    // this step, so Next or Prev may already have turned the page: rebuild the page now shown, from
    // nothing, so that btnContent always holds exactly one page.
    DestroyLevelBtns();
    CreateLevelButtons();
}

void LevelSelection::Update()
{
    if (platform::Input::GetKeyDown(platform::Key::Back))
        Back();
}

void LevelSelection::SetPageNumber()
{
    // In memory only: past the end the next level is the last one, and a number the list skips moves on
    // to the level after it. The page is counted by where that level stands in the list.
    const int lastLevel = catalogue::LastLevel();
    const bool endOfList = GlobalData::nextLevel >= lastLevel;
    GlobalData::nextLevel = catalogue::LevelToPlay(GlobalData::nextLevel);
    const int n = catalogue::LevelPosition(GlobalData::nextLevel);
    pageNumber = n / PageSize + ((n % PageSize != 0 && !endOfList) ? 1 : 0);
    if (pageNumber == 0)
        pageNumber = 1;
}

void LevelSelection::CreateLevelButtons()
{
    const int levels = LevelCount();
    const int n = GlobalData::nextLevel;
    platform::PreferenceStore* prefs = Prefs();
    KeepButtonsAround(pageNumber);
    const int first = (pageNumber - 1) * PageSize + 1;
    const int last = std::min({ pageNumber * PageSize, levels, static_cast<int>(totalLevels.size()) });
    const int lastLevel = catalogue::LastLevel();
    for (int at = std::max(first, 1); at <= last && btnContent; ++at) {
        if (!totalLevels[static_cast<std::size_t>(at - 1)])
            continue;
        LevelContainer& b = *totalLevels[static_cast<std::size_t>(at - 1)];
        const int lv = b.Level();
        ui::Node& node = b.GetNode();
        node.SetParent(btnContent);
        node.SetActive(true);

        const char* picture = "imgLocked";
        if (lv < n)
            picture = "imgWon";
        else if (lv == n)
            picture = (n == lastLevel && prefs && progress::ShownPercent(*prefs, lv) == 100) ? "imgWon"
                                                                                             : "imgOpen";
        if (ui::Node* p = node.FindPath(std::string(StatusFolder) + picture))
            p->SetActive(true);
        if (lv <= n && b.OnBlockPressed.SubscriberCount() == 0)
            b.OnBlockPressed.Subscribe([this](LevelContainer* c) { GoToGame(*c); });

        // The record is the level's progress now; the best kept beside it is what the level page shows
        // where a replay has lowered the record of a win.
        const bool hasRecord = prefs && prefs->HasKey(prefs::LevelDetKey(lv));
        if (hasRecord || (prefs && progress::BestPercent(*prefs, lv))) {
            const int percent = progress::ShownPercent(*prefs, lv);
            b.PercentCount(percent);
            if (ui::Node* t = node.FindPath(PercentPath); t && t->label)
                t->label->text = std::to_string(percent) + "%";
        } else
            b.PercentCount(0);
        b.ShowCardLook(hasRecord, GetGamePercent(lv));
        node.scale = 1;
    }
    SetInteractable(nextBtn, pageNumber < PageCount());
    SetInteractable(prevBtn, pageNumber != 1);
    if (pageText)
        pageText->text = std::to_string(pageNumber) + " / " + std::to_string(std::max(1, PageCount()));
    RefreshGrid();
}

void LevelSelection::RefreshGrid()
{
    if (!btnContent)
        return;
    if (auto* grid = btnContent->GetBehaviour<AutoGridLayout>())
        grid->Refresh();
}

void LevelSelection::DestroyLevelBtns()
{
    if (!btnContent || !inactiveObject)
        return;
    std::vector<ui::Node*> shown;
    for (const auto& child : btnContent->Children())
        if (child->ActiveSelf() && byNode.contains(child.get()))
            shown.push_back(child.get());
    for (ui::Node* button : shown) {
        button->SetActive(false);
        button->SetParent(inactiveObject);
    }
}

void LevelSelection::Next()
{
    // The next button is off on the last page; a direct call gets the same test, so that a count that
    // is a multiple of 20 never opens an empty page after the last.
    if (pageNumber > LevelCount() / PageSize || pageNumber >= PageCount())
        return;
    PlayOneShot();
    DestroyLevelBtns();
    ++pageNumber;
    CreateLevelButtons();
}

void LevelSelection::Prev()
{
    if (pageNumber <= 1)
        return;
    Log::Info("Prev working...");
    PlayOneShot();
    DestroyLevelBtns();
    --pageNumber;
    CreateLevelButtons();
}

void LevelSelection::Back()
{
    GetNode().SetActive(false);
    if (mainMenu)
        mainMenu->SetActive(true);
}

void LevelSelection::CloseLevelPage()
{
    Back();
    GameMenu::isLevelActive = false;
    if (GameMenu::Instance && GameMenu::Instance->level)
        GameMenu::Instance->level->SetActive(false);
}

void LevelSelection::ToggleSound()
{
    PlayOneShot();
    StartRoutine(FlipSound());
}

platform::TimedRoutine LevelSelection::FlipSound()
{
    co_await platform::WaitSeconds(0.1);
    if (auto* prefs = Prefs())
        prefs->SetInt(prefs::Sound, prefs->GetIntOr0(prefs::Sound) == 0 ? 1 : 0);
    // The switch ends as the menu's does: the music stops or starts by the new value and the menu's
    // label follows, so that the menu never shows (or later "turns on") a setting that is not in force.
    if (GameMenu::Instance)
        GameMenu::Instance->PlayBgm();
    ShowSoundSetting();
}

void LevelSelection::ShowSoundSetting()
{
    auto* prefs = Prefs();
    const bool on = prefs && prefs->GetIntOr0(prefs::Sound) == 1;
    if (levelSoundIcon && levelSoundIcon->image)
        levelSoundIcon->image->picture = on ? SoundOnPicture : SoundOffPicture;
    if (levelSoundButton && levelSoundButton->image)
        levelSoundButton->image->color = on ? SwitchOnColour : SwitchOffColour;
}

void LevelSelection::PlayOneShot()
{
    if (GameMenu::Instance)
        GameMenu::Instance->PlayButtonSound();
}

int LevelSelection::GetGamePercent(int level) const
{
    auto* prefs = Prefs();
    return prefs ? progress::GetGamePercent(*prefs, level) : 0;
}

void LevelSelection::GoToGame(LevelContainer& levelToPlay)
{
    PlayOneShot();
    const int lv = levelToPlay.Level();
    if (lv > GlobalData::nextLevel)
        return;
    if (!catalogue::FindLevel(lv)) {
        if (GameMenu::Instance)
            GameMenu::Instance->ShowCatalogueMessage();
        return;
    }
    ++GameMenu::playCount;
    GlobalData::level = lv;
    if (auto* screens = platform::Current().screens)
        screens->Load("GamePlay");
}

void LevelSelection::ShowLockedLevel()
{
    if (GameMenu::Instance)
        GameMenu::Instance->PlayLockedSound();
    if (!levelMessage)
        return;
    if (levelMessageText)
        levelMessageText->text
            = "Finish level " + std::to_string(catalogue::LevelToPlay(GlobalData::nextLevel)) + " first";
    levelMessage->SetActive(true);
    StopRoutine(levelMessageRoutine);
    levelMessageRoutine = StartRoutine(HideLevelMessage());
}

platform::TimedRoutine LevelSelection::HideLevelMessage()
{
    co_await platform::WaitSeconds(LockedMessageSeconds);
    if (levelMessage)
        levelMessage->SetActive(false);
}

void LevelSelection::Dump(platform::DumpWriter& out) const
{
    out.Key("levelSelection");
    out.BeginObject();
    out.Field("pageNumber", pageNumber);
    out.Field("pageCount", PageCount());
    out.Field("totalLevels", totalLevels.size());
    out.EndObject();

    out.Key("levelButtons");
    out.BeginArray();
    if (btnContent)
        for (const auto& child : btnContent->Children()) {
            auto it = byNode.find(child.get());
            if (it == byNode.end())
                continue;
            const LevelContainer& b = *it->second;
            out.BeginObject();
            out.Field("level", b.Level());
            out.Key("pictures");
            out.BeginArray();
            for (ui::Node* p : { b.lockedImage, b.unLockedImage, b.wonImage })
                if (p && p->ActiveSelf())
                    out.String(p->Name());
            out.EndArray();
            out.Field("percentNum", b.percentNum ? b.percentNum->text : std::string());
            ui::Node* t = b.GetNode().FindPath(PercentPath);
            out.Field("txtPercent", t && t->label ? t->label->text : std::string());
            out.Field("connected", b.OnBlockPressed.SubscriberCount() > 0);
            out.Field("active", child->ActiveSelf());
            out.EndObject();
        }
    out.EndArray();
}

ui::Node* LevelSelection::DriverTarget(std::string_view kind, int index)
{
    if (kind != "level")
        return nullptr;
    // By level number, which is the button's place in the list unless the list skips a number.
    for (const auto& b : totalLevels)
        if (b && b->Level() == index)
            return b->GetNode().Parent() == btnContent ? &b->TapTarget() : nullptr;
    return nullptr; // Only the shown page's levels can be tapped.
}
