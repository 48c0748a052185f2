// LetterShuffle.cpp — rearranging the question row on the shuffle button, and the row's slide.
#include "platform/GameTime.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/TimedRoutine.h"
#include "play/BoardRows.h"
#include "play/ExtensionClass.h"
#include "play/Motion.h"
#include "play/NewGameManager.h"
#include "play/NewLetterSlot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

using boardrows::RowSlots;

// How long the row takes to slide into its new order. Unscaled time: the slide is only a picture and
// must not stand still under the pause panel.
constexpr double SlideSeconds = 0.25;
// Slots going left rise and slots going right dip by up to this much (row units) on the way, so that
// letters that cross stay readable.
constexpr float SlideArc = 26;
// The word the slots spell, lower-cased.
std::string WordOf(const std::vector<NewLetterSlot*>& slots)
{
    std::string word;
    for (const NewLetterSlot* slot : slots)
        word += ExtensionClass::ToLowerInvariant(slot->questionBlock.Letter());
    return word;
}

// Where each child of a horizontal row begins, from the row's left padding, in child order. The row's
// alignment shifts every child alike, so it is left out. Empty when the row is not a horizontal layout.
std::vector<float> ChildStarts(const ui::Node& row)
{
    std::vector<float> starts;
    if (!row.layoutGroup || row.layoutGroup->direction != ui::LayoutGroup::Direction::Horizontal)
        return starts;
    const float scale = row.worldScale > 0 ? row.worldScale : 1;
    const ui::Vec2 rowSize { row.worldRect.w / scale, row.worldRect.h / scale };
    float cursor = 0;
    for (const auto& child : row.Children()) {
        starts.push_back(cursor);
        if (child->ActiveSelf())
            cursor += child->rect.Size(rowSize).x + row.layoutGroup->spacing;
    }
    return starts;
}

} // namespace

void NewGameManager::Shuffle()
{
    if (currentQnsSlot)
        DisableTappedSlotQns();
    StopTravels(); // The slide starts from the tiles at home in their slots.
    if (!questionContent) {
        PlayButtonSound();
        return; // Logged when the layout was bound.
    }
    if (auto candidate = GetShuffledSlots()) {
        std::string order;
        for (const NewLetterSlot* slot : *candidate)
            order += slot->questionBlock.Letter();
        // Where every slot is drawn now, so that the row can slide from there.
        std::vector<std::pair<ui::Node*, ui::Vec2>> drawnAt;
        const std::vector<float> before = ChildStarts(*questionContent);
        for (std::size_t i = 0; i < before.size(); ++i) {
            ui::Node* slot = questionContent->Child(i);
            ui::Vec2 d = motion::DrawnOffset(*slot);
            drawnAt.emplace_back(slot, ui::Vec2 { before[i] + d.x, d.y });
        }
        MoveSlotsToOrder(order);
        const std::vector<float> after = ChildStarts(*questionContent);
        bool sliding = false;
        for (auto [slot, drawn] : drawnAt) {
            const auto at = static_cast<std::size_t>(slot->SiblingIndex());
            const ui::Vec2 d { at < after.size() ? drawn.x - after[at] : 0, drawn.y };
            motion::SetDrawnOffset(*slot, d);
            sliding = sliding || d.x != 0 || d.y != 0;
        }
        if (sliding) {
            StopRoutine(rowSlide);
            rowSlide = StartRoutine(SlideQuestionRow(boardGeneration, platform::GameTime::UnscaledTime()));
        }
    } else {
        platform::Log::Warn("Shuffle: every order of the letters '" + WordOf(RowSlots(questionContent))
            + "' spells an answer still to find; the row stays as it is");
    }
    PlayButtonSound();
}

std::optional<std::vector<NewLetterSlot*>> NewGameManager::GetShuffledSlots()
{
    const std::vector<NewLetterSlot*> row = RowSlots(questionContent);
    Board board = boardrows::Read(row, {});
    board.answersToShow = answersToShow;
    if (!board.FirstAcceptableOrder())
        return std::nullopt;
    // One generator for every attempt: generators made afresh from a fixed seed would all draw the
    // same order, and a row whose first draw spells an answer would never get another.
    platform::RandomGenerator random;
    std::vector<NewLetterSlot*> slots;
    for (std::size_t at : board.ShuffledOrder([&random](int n) { return random.Range(0, n); }))
        slots.push_back(row[at]);
    return slots;
}

void NewGameManager::MoveSlotsToOrder(std::string_view order)
{
    // The board says where every slot ends; placing them from the left gives the row that order.
    const std::vector<NewLetterSlot*> row = RowSlots(questionContent);
    const std::vector<std::size_t> moved = boardrows::Read(row, {}).MovedOrder(order);
    for (std::size_t i = 0; i < moved.size(); ++i)
        row[moved[i]]->GetNode().SetSiblingIndex(static_cast<int>(i));
}

platform::TimedRoutine NewGameManager::SlideQuestionRow(std::uint64_t board, double startedAt)
{
    std::vector<std::pair<ui::Node*, ui::Vec2>> from;
    float pitch = 0; // One place of the row, for the height of the arc.
    if (questionContent) {
        for (const auto& child : questionContent->Children())
            if (ui::Vec2 d = motion::DrawnOffset(*child); d.x != 0 || d.y != 0)
                from.emplace_back(child.get(), d);
        if (const auto starts = ChildStarts(*questionContent); starts.size() > 1)
            pitch = starts[1] - starts[0];
    }
    for (;;) {
        co_await platform::NextFrame();
        if (board != boardGeneration)
            co_return; // The board was taken away; its slots are gone.
        const double t = std::min(1.0, (platform::GameTime::UnscaledTime() - startedAt) / SlideSeconds);
        const auto left = static_cast<float>((1 - t) * (1 - t) * (1 - t)); // Eases out.
        const auto arc = static_cast<float>(std::sin(std::numbers::pi * (1 - left)));
        for (auto [slot, d] : from) {
            // A slot drawn right of its place goes left, and rises; one drawn left of it dips.
            const float lift = pitch > 0 ? SlideArc * std::min(1.0f, std::fabs(d.x) / pitch) : 0;
            const float rise = d.x > 0 ? -lift : d.x < 0 ? lift : 0;
            motion::SetDrawnOffset(
                *slot, t >= 1 ? ui::Vec2 {} : ui::Vec2 { d.x * left, d.y * left + rise * arc });
        }
        if (t >= 1)
            co_return;
    }
}
