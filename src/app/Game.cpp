// Game.cpp — the game's side of the wiring: controller types, launch, direct opening, dump sections.
#include "app/Game.h"

#include "engine/Engine.h"
#include "engine/LayoutLoader.h"
#include "game/content/Catalogue.h"
#include "game/content/GlobalData.h"
#include "game/content/LevelRecord.h"
#include "game/content/WordsJson.h"
#include "game/core/DumpWriter.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/menus/MenuScreens.h"
#include "game/play/PlayScreen.h"
#include "game/services/AdScript.h"

#include <memory>

namespace app {

void RegisterGameBehaviours()
{
    RegisterMenuScreens();
    RegisterPlayScreen();
}

void LaunchGame(Engine& engine)
{
    // The ad controller lives from launch to the end; a second one (a second launch in one process)
    // removes itself and the first stays.
    auto adScript = std::make_unique<AdScript>(platform::Current().settings);
    if (adScript->Awake())
        engine.AddAppObject(std::move(adScript));
}

std::string CheckOpen(const std::string& screen, std::optional<int> level)
{
    if (!ScreenExists(screen))
        return "there is no screen '" + platform::EscapeControl(screen)
            + "' to open (MainMenu, GamePlay, ...)";
    if (!level)
        return {};
    GlobalData::levels = WordsJson::GetLevels();
    if (catalogue::FindLevel(*level))
        return {};
    return "there is no level " + std::to_string(*level) + " in the word list (levels "
        + (GlobalData::levels.empty()
                ? std::string("none")
                : std::to_string(catalogue::LevelAfter(0)) + " to " + std::to_string(catalogue::LastLevel()))
        + ")";
}

void PrepareOpen(const std::string& /*screen*/, std::optional<int> level)
{
    // As the main menu's first frame prepares the statics for the screens it opens; no key is written.
    GlobalData::levels = WordsJson::GetLevels();
    if (auto* prefs = platform::Current().prefs)
        GlobalData::nextLevel = progress::ReadNextLevel(*prefs);
    else
        GlobalData::nextLevel = 1;
    GlobalData::level = level.value_or(GlobalData::nextLevel);
}

void DumpGame(platform::DumpWriter& out)
{
    out.Key("global");
    out.BeginObject();
    out.Field("level", GlobalData::level);
    out.Field("nextLevel", GlobalData::nextLevel);
    out.Field("levels", GlobalData::levels.size());
    out.EndObject();
    out.Key("catalogue");
    out.BeginObject();
    out.Key("showedId");
    out.BeginArray();
    for (int id : WordsJson::showedId)
        out.Int(id);
    out.EndArray();
    out.Field("previousId", WordsJson::previousId);
    out.EndObject();
}

GameEntry MakeGameEntry(Engine& engine)
{
    GameEntry entry;
    entry.launch = [&engine] { LaunchGame(engine); };
    entry.prepareOpen
        = [](const std::string& screen, std::optional<int> level) { PrepareOpen(screen, level); };
    entry.dumpGame = [](platform::DumpWriter& out) { DumpGame(out); };
    return entry;
}

} // namespace app
