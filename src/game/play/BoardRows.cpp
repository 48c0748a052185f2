// BoardRows.cpp — reading the rows' nodes into the board model and making the nodes show it again.
#include "game/play/BoardRows.h"

#include "game/play/NewGameManager.h"

namespace boardrows {

// Copies the letters, flags and answer lists of the slot nodes into a plain Board, and writes a
// changed Board back over the same nodes. The overloads that take the manager collect both rows
// with RowSlots, hand them to the overloads that take slots, and then copy the answer lists
// themselves. Read leaves the nodes as they are. Apply pairs slots and letters by index alone, so
// a row must not be reordered between the Read and its Apply.
Board Read(const std::vector<NewLetterSlot*>& question, const std::vector<NewLetterSlot*>& answer)
{
    Board board;
    board.question.reserve(question.size());
    for (const NewLetterSlot* slot : question) {
        // Crossed is tested before disabled, so a slot with both flags reads as Used, not
        // Selected.
        const Board::State state = slot->isCrossed ? Board::State::Used
            : slot->isDisabled                     ? Board::State::Selected
                                                   : Board::State::Free;
        board.question.push_back({ slot->questionBlock.Letter(), state });
    }
    board.answer.reserve(answer.size());
    for (const NewLetterSlot* slot : answer)
        board.answer.push_back({ slot->questionBlock.Letter(), slot->letterExists, slot->correctLetters });
    return board;
}

Board Read(const NewGameManager& m)
{
    // RowSlots gives an empty list for a null row, so a row the layout did not bind reads as an
    // empty one.
    Board board = Read(RowSlots(m.questionContent), RowSlots(m.answerContent));
    board.answersToShow = m.answersToShow;
    board.answersShowed = m.answersShowed;
    board.expectedStrings = m.expectedStrings;
    return board;
}

void Apply(const Board& board, const std::vector<NewLetterSlot*>& question,
    const std::vector<NewLetterSlot*>& answer)
{
    for (std::size_t i = 0; i < question.size() && i < board.question.size(); ++i) {
        NewLetterSlot& slot = *question[i];
        const bool used = board.question[i].Used();
        // A selected letter is not Used and its slot is not crossed, so both sides are false here
        // and its selection is left alone.
        if (used == slot.isCrossed)
            continue;
        if (used) {
            slot.EnableCross();
            slot.DisableQuestionBlock();
        } else {
            slot.EnableQuestionBlock();
            slot.DisableCross();
        }
        // In the question row the flag means the letter is still there to take, the inverse of
        // used; in the answer row below it means the slot is filled.
        slot.letterExists = !used;
    }
    for (std::size_t i = 0; i < answer.size() && i < board.answer.size(); ++i) {
        NewLetterSlot& slot = *answer[i];
        const Board::AnswerSlot& a = board.answer[i];
        if (slot.questionBlock.Letter() != a.letter)
            slot.questionBlock.Letter(a.letter);
        slot.letterExists = a.filled;
        if (slot.correctLetters != a.correctLetters)
            slot.correctLetters = a.correctLetters;
    }
}

void Apply(NewGameManager& m, const Board& board)
{
    Apply(board, RowSlots(m.questionContent), RowSlots(m.answerContent));
    m.answersToShow = board.answersToShow;
    m.answersShowed = board.answersShowed;
    m.expectedStrings = board.expectedStrings;
}

} // namespace boardrows
