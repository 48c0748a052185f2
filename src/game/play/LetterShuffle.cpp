// LetterShuffle.cpp — rearranging the question row on the shuffle button, and the row's slide.
#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/Random.h"
#include "game/core/TimedRoutine.h"
#include "game/play/BoardRows.h"
#include "game/play/ExtensionClass.h"
#include "game/play/Motion.h"
#include "game/play/NewGameManager.h"
#include "game/play/NewLetterSlot.h"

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

// Where each child of the row begins, from the row's padding, in child order: along one line for a
// horizontal layout, or cell by cell for a grid (whose long words take two lines). The row's alignment
// shifts every line alike, so it is left out, except for a balanced grid's short last line. Empty when
// the row is neither.
std::vector<ui::Vec2> ChildPlaces(const ui::Node& row)
{
    std::vector<ui::Vec2> places;
    if (row.gridLayout) {
        const auto& g = *row.gridLayout;
        const int count = static_cast<int>(row.ChildCount());
        const int columns = g.columns > 0 ? g.columns : std::max(1, count);
        const int lastRow = (count - 1) / columns;
        const int lastCount = count - lastRow * columns;
        const float lastShift = g.balance && count > columns
            ? static_cast<float>(columns - lastCount) * (g.cellSize.x + g.spacing.x) / 2
            : 0;
        for (int i = 0; i < count; ++i) {
            const int col = i % columns, line = i / columns;
            places.push_back(
                { static_cast<float>(col) * (g.cellSize.x + g.spacing.x) + (line == lastRow ? lastShift : 0),
                    static_cast<float>(line) * (g.cellSize.y + g.spacing.y) });
        }
        return places;
    }
    if (!row.layoutGroup || row.layoutGroup->direction != ui::LayoutGroup::Direction::Horizontal)
        return places;
    const float scale = row.worldScale > 0 ? row.worldScale : 1;
    const ui::Vec2 rowSize { row.worldRect.w / scale, row.worldRect.h / scale };
    float cursor = 0;
    for (const auto& child : row.Children()) {
        places.push_back({ cursor, 0 });
        if (child->ActiveSelf())
            cursor += child->rect.Size(rowSize).x + row.layoutGroup->spacing;
    }
    return places;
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
        const std::vector<ui::Vec2> before = ChildPlaces(*questionContent);
        for (std::size_t i = 0; i < before.size(); ++i) {
            ui::Node* slot = questionContent->Child(i);
            ui::Vec2 d = motion::DrawnOffset(*slot);
            drawnAt.emplace_back(slot, ui::Vec2 { before[i].x + d.x, before[i].y + d.y });
        }
        MoveSlotsToOrder(order);
        const std::vector<ui::Vec2> after = ChildPlaces(*questionContent);
        bool sliding = false;
        for (auto [slot, drawn] : drawnAt) {
            const auto at = static_cast<std::size_t>(slot->SiblingIndex());
            const ui::Vec2 d = at < after.size() ? ui::Vec2 { drawn.x - after[at].x, drawn.y - after[at].y }
                                                 : ui::Vec2 { 0, drawn.y };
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
        if (const auto places = ChildPlaces(*questionContent); places.size() > 1)
            pitch = places[1].x - places[0].x;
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
            motion::SetDrawnOffset(*slot, t >= 1 ? ui::Vec2 {} : ui::Vec2 { d.x * left, d.y * left + rise * arc });
        }
        if (t >= 1)
            co_return;
    }
}
