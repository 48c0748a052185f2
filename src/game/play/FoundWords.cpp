// FoundWords.cpp — the found-words area (a chip per answer) and the answer row's pop and shake.
#include "game/play/FoundWords.h"

#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/TimedRoutine.h"
#include "game/play/ExtensionClass.h"
#include "game/play/NewGameManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Chip sizes at reference scale. There is no text measuring in game code, so a chip's width comes
// from its letter count: a capital or a blank of the 24 px bold label and the space between letters.
constexpr float ChipHeight = 34;
constexpr float LetterWidth = 17;
constexpr float GapWidth = 8;
constexpr float ChipPadding = 26;
constexpr float ChipSpacing = 14;
constexpr float LineSpacing = 8;
constexpr int MaxLines = 2; // The area keeps to two lines, so the board keeps its room.

// The area's colours: the tiles' cream for a found word, the buttons' blue for one still to find,
// the hint button's amber for a word entered again.
const ui::Color FoundFill = ui::Color::FromBytes(0xFF, 0xF8, 0xEC);
const ui::Color FoundText = ui::Color::FromBytes(0x1E, 0x23, 0x40);
const ui::Color OpenFill = ui::Color::FromBytes(0x3D, 0x4A, 0x80);
const ui::Color OpenText = ui::Color::FromBytes(0xC9, 0xD1, 0xF2);
const ui::Color AgainFill = ui::Color::FromBytes(0xFF, 0xB5, 0x47);

// Unscaled time: the motions are only pictures, and no rule or timing waits for them.
constexpr double PopSeconds = 0.3;
constexpr double TrayPopSeconds = 0.25;
constexpr double TrayShakeSeconds = 0.35;

float ChipWidth(std::size_t letters)
{
    const auto n = static_cast<float>(letters);
    return n * LetterWidth + std::max(0.0f, n - 1) * GapWidth + ChipPadding;
}

// Greedy lines of chips that fit `width`; each line lists chip indices.
std::vector<std::vector<std::size_t>> Lines(const std::vector<float>& widths, float width)
{
    std::vector<std::vector<std::size_t>> lines;
    float used = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (lines.empty() || used + ChipSpacing + widths[i] > width) {
            lines.emplace_back();
            used = widths[i];
        } else
            used += ChipSpacing + widths[i];
        lines.back().push_back(i);
    }
    return lines;
}

ui::Label* ChipLabel(ui::Node& chip)
{
    if (chip.label)
        return &*chip.label;
    for (const auto& child : chip.Children())
        if (child->label)
            return &*child->label;
    return nullptr;
}

// The sideways step of the tray's shake, in reference pixels: three swings that die away.
float ShakeAt(double t) { return static_cast<float>(14 * std::sin(t * 6 * std::numbers::pi) * (1 - t)); }

} // namespace

std::vector<std::string> foundwords::Shown(
    const std::vector<std::string>& answers, const std::vector<std::string>& answersToShow)
{
    std::vector<std::string> shown;
    for (const auto& answer : answers)
        shown.push_back(std::ranges::find(answersToShow, answer) == answersToShow.end() ? answer : "");
    return shown;
}

std::string foundwords::ChipText(const std::string& answer, bool found, const std::string& hinted)
{
    std::string text;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        if (i > 0)
            text += ' ';
        if (found)
            text += ExtensionClass::ToUpper(answer[i]);
        else if (i < hinted.size() && hinted[i] != ' ')
            text += hinted[i];
        else
            text += '_';
    }
    return text;
}

void NewGameManager::SetFoundWords()
{
    // A new board: the row's motion stops, its step is taken back, and its scale is the board's own.
    StopRoutine(trayMotion);
    if (answerContent) {
        answerContent->rect.offsetMin.x -= trayShift;
        answerContent->rect.offsetMax.x -= trayShift;
    }
    trayShift = 0;
    trayScale = 1;
    hintLetters.assign(answers.size(), std::string());
    for (std::size_t i = 0; i < answers.size(); ++i)
        hintLetters[i].assign(answers[i].size(), ' ');
    ++foundWordsGeneration; // Pops of the chips about to go stop.
    for (ui::Node* chip : foundWordChips)
        chip->Destroy();
    foundWordChips.clear();
    if (foundWordsArea && foundWordTemplate) {
        for (std::size_t i = 0; i < answers.size(); ++i) {
            ui::Node* chip = ui::Node::Instantiate(*foundWordTemplate, *foundWordsArea);
            chip->SetActive(true);
            foundWordChips.push_back(chip);
        }
        PlaceFoundWords();
    }
    ShowFoundWords();
}

void NewGameManager::PlaceFoundWords()
{
    if (!foundWordsArea || foundWordChips.size() != answers.size())
        return;
    std::vector<float> widths;
    for (const auto& answer : answers)
        widths.push_back(ChipWidth(answer.size()));
    const float areaWidth = foundWordsArea->rect.offsetMax.x - foundWordsArea->rect.offsetMin.x;
    // Many answers shrink the whole area rather than spill into a third line.
    float scale = 1;
    auto lines = Lines(widths, areaWidth);
    while (lines.size() > static_cast<std::size_t>(MaxLines) && scale > 0.5f) {
        scale -= 0.05f;
        lines = Lines(widths, areaWidth / scale);
    }
    // Two lines share the chips evenly: the narrowest width that still needs no third line.
    if (lines.size() == 2) {
        float total = -ChipSpacing;
        for (float w : widths)
            total += w + ChipSpacing;
        for (float w = total / 2; w < areaWidth / scale; w += 4)
            if (auto even = Lines(widths, w); even.size() == 2) {
                lines = std::move(even);
                break;
            }
    }
    foundWordsArea->scale = scale;
    const float top = -(static_cast<float>(lines.size()) * ChipHeight
                          + static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0) * LineSpacing)
        / 2;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float lineWidth = -ChipSpacing;
        for (std::size_t i : lines[l])
            lineWidth += widths[i] + ChipSpacing;
        float x = -lineWidth / 2;
        const float y = top + static_cast<float>(l) * (ChipHeight + LineSpacing) + ChipHeight / 2;
        for (std::size_t i : lines[l]) {
            foundWordChips[i]->rect.SetFixed(
                { 0.5f, 0.5f }, { x + widths[i] / 2, y }, { widths[i], ChipHeight });
            x += widths[i] + ChipSpacing;
        }
    }
}

void NewGameManager::ShowFoundWords(const std::string& justFound)
{
    if (foundWordChips.size() != answers.size())
        return;
    const std::vector<std::string> shown = foundwords::Shown(answers, answersToShow);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ui::Node& chip = *foundWordChips[i];
        const bool found = !shown[i].empty();
        if (chip.image)
            chip.image->color = found ? FoundFill : OpenFill;
        if (ui::Label* label = ChipLabel(chip)) {
            label->text = foundwords::ChipText(answers[i], found, hintLetters[i]);
            label->color = found ? FoundText : OpenText;
        }
        if (!justFound.empty() && answers[i] == justFound)
            StartRoutine(PopFoundWord(foundWordsGeneration, i, platform::GameTime::UnscaledTime(), 1.35f));
    }
}

void NewGameManager::RecordHintLetter(const std::string& answer, int at)
{
    const auto it = std::ranges::find(answers, answer);
    if (it == answers.end() || at < 0)
        return;
    const auto i = static_cast<std::size_t>(it - answers.begin());
    if (i >= hintLetters.size() || static_cast<std::size_t>(at) >= hintLetters[i].size())
        return;
    hintLetters[i][static_cast<std::size_t>(at)]
        = ExtensionClass::ToUpper(answer[static_cast<std::size_t>(at)]);
    ShowFoundWords();
    if (i < foundWordChips.size())
        StartRoutine(PopFoundWord(foundWordsGeneration, i, platform::GameTime::UnscaledTime(), 1.15f));
}

bool NewGameManager::PointAtFoundWord(const std::string& word)
{
    const auto it = std::ranges::find(answers, word);
    if (it == answers.end() || std::ranges::find(answersToShow, word) != answersToShow.end())
        return false;
    const auto i = static_cast<std::size_t>(it - answers.begin());
    if (i < foundWordChips.size()) {
        if (foundWordChips[i]->image)
            foundWordChips[i]->image->color = AgainFill;
        StartRoutine(PopFoundWord(foundWordsGeneration, i, platform::GameTime::UnscaledTime(), 1.25f));
    }
    return true;
}

platform::TimedRoutine NewGameManager::PopFoundWord(
    std::uint64_t generation, std::size_t chip, double startedAt, float peak)
{
    for (;;) {
        if (generation != foundWordsGeneration || chip >= foundWordChips.size())
            co_return; // The chips were laid out afresh; this one is gone.
        const double t = std::min(1.0, (platform::GameTime::UnscaledTime() - startedAt) / PopSeconds);
        // Starts big and settles with a small overshoot below its size.
        const auto s = static_cast<float>(1 + (peak - 1) * std::cos(t * 1.5 * std::numbers::pi) * (1 - t));
        foundWordChips[chip]->scale = t >= 1 ? 1 : s;
        if (t >= 1)
            co_return;
        co_await platform::NextFrame();
    }
}

void NewGameManager::MoveAnswerTray(bool right)
{
    StopRoutine(trayMotion);
    trayMotion = StartRoutine(AnswerTrayMotion(right, platform::GameTime::UnscaledTime()));
}

platform::TimedRoutine NewGameManager::AnswerTrayMotion(bool right, double startedAt)
{
    const double seconds = right ? TrayPopSeconds : TrayShakeSeconds;
    for (;;) {
        // The row itself moves, not the full-width plate that flashes behind it. Its size and place are
        // the board's: only the step and the factor applied here are taken back.
        ui::Node* row = answerContent;
        if (!row)
            co_return;
        const double t = std::min(1.0, (platform::GameTime::UnscaledTime() - startedAt) / seconds);
        const float shift = right || t >= 1 ? 0 : ShakeAt(t);
        row->rect.offsetMin.x += shift - trayShift;
        row->rect.offsetMax.x += shift - trayShift;
        trayShift = shift;
        const float factor
            = right && t < 1 ? static_cast<float>(1 + 0.1 * std::sin(t * std::numbers::pi)) : 1;
        if (trayScale > 0)
            row->scale = row->scale / trayScale * factor;
        trayScale = factor;
        if (t >= 1)
            co_return;
        co_await platform::NextFrame();
    }
}
