// MoreGames.cpp — the main menu's more-games list, its entries and the store links they open.
#include "game/core/Log.h"
#include "game/core/PictureSize.h"
#include "game/core/Platform.h"
#include "game/core/ResourceStore.h"
#include "game/core/Settings.h"
#include "game/core/System.h"
#include "game/core/Ui.h"
#include "game/menus/GameBlock.h"
#include "game/menus/GameMenu.h"

#include <optional>

namespace {

// The packaged picture of an icon name, or empty (after one line) when there is none to show.
std::string IconPicture(const Game& game)
{
    if (game.gameIcon.empty()) {
        platform::Log::Warn("Games: '" + platform::EscapeControl(game.gameName)
            + "' has no icon; it shows without a picture");
        return {};
    }
    std::string path = std::string(GamesJson::IconFolder) + game.gameIcon;
    auto* store = platform::Current().resources;
    if (!store || !store->Locate(path)) {
        platform::Log::Warn("Games: the icon " + platform::EscapeControl(path) + " of '"
            + platform::EscapeControl(game.gameName) + "' is not packaged; it shows without a picture");
        return {};
    }
    // Refused here, before any backend decodes it: a listed icon is a few kilobytes, and one that
    // declares an absurd size would be allocated at that size when drawn.
    auto bytes = store->GetText(path);
    std::optional<std::string> refusal
        = bytes ? platform::PictureRefusal(path, *bytes) : std::optional<std::string>("cannot be read");
    if (refusal) {
        platform::Log::Warn("Games: the icon " + platform::EscapeControl(path) + " of '"
            + platform::EscapeControl(game.gameName) + "' " + *refusal + "; it shows without a picture");
        return {};
    }
    return path;
}

} // namespace

void GameMenu::SetMoreGames()
{
    getGames = GamesJson::GetGames();
    if (!gameBlockTemplate || !contentMoreGames)
        return;
    for (const Game& g : getGames.games) {
        ui::Node* copy = ui::Node::Instantiate(*gameBlockTemplate, *contentMoreGames);
        copy->SetActive(true); // The template itself stays hidden.
        copy->scale = 0.9f;
        auto block = std::make_unique<GameBlock>(*copy);
        if (ui::Node* icon = copy->Find("GameIcon"); icon && icon->image)
            icon->image->picture = IconPicture(g);
        if (block->gameName)
            block->gameName->text = g.gameName;
        if (!g.gameTag.empty()) {
            if (ui::Label* tag = block->gameTag ? block->gameTag->Get<ui::Label>() : nullptr)
                tag->text = g.gameTag;
        } else if (block->gameTag) {
            block->gameTag->Destroy();
            block->gameTag = nullptr;
        }
        block->gameUrl = g.gameUrl;
        block->OnBlockTapped.Subscribe([this](GameBlock* b) { OnGameBlockTapped(*b); });
        gameBlocks.push_back(std::move(block));
    }
    if (scrollRect && scrollRect->scrollView) {
        scrollRect->scrollView->offset.y = 0; // The top of the list.
        scrollRect->scrollView->velocity = {};
    }
}

void GameMenu::UnsetMoreGames()
{
    for (auto& block : gameBlocks)
        block->GetNode().Destroy();
    gameBlocks.clear();
}

void GameMenu::OpenMoreGames()
{
    PlayButtonSound();
    UnsetMoreGames();
    SetMoreGames();
    if (moreGames)
        moreGames->SetActive(true);
    isMoreGamesActive = true;
}

void GameMenu::HideMoreGames()
{
    PlayButtonSound();
    isMoreGamesActive = false;
    if (moreGames)
        moreGames->SetActive(false);
    UnsetMoreGames();
}

void GameMenu::ShowMoreGames()
{
    if (isMoreGamesClicked)
        return;
    isMoreGamesClicked = true;
    PlayButtonSound();
    const platform::Settings* settings = platform::Current().settings;
    LoadMoreGamesUrl(settings ? settings->developerPageLink : std::string());
}

void GameMenu::OnGameBlockTapped(GameBlock& gameBlock)
{
    PlayButtonSound();
    platform::Log::Info("OnGameBlockTapped");
    LoadMoreGamesUrl(gameBlock.gameUrl);
}

void GameMenu::LoadMoreGamesUrl(std::string url) { StartRoutine(OpenUrlLater(std::move(url))); }

platform::TimedRoutine GameMenu::OpenUrlLater(std::string url)
{
    co_await platform::WaitSeconds(0.2);
    // Links come only from the settings and the packaged list; the system opens plain http(s) ones.
    if (auto* system = platform::Current().system)
        system->OpenUrl(url);
    isMoreGamesClicked = false;
}
