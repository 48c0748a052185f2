// Hints.cpp — the hint button's state, the answer pattern matcher, and the hint operations.
#include "play/ExtensionClass.h"
#include "play/NewGameManager.h"

void NewGameManager::HintBtnEnable(bool enable)
{
    if (hintButton && hintButton->button)
        hintButton->button->interactable = enable;
    isHintBtnEnable = enable;
}

std::vector<std::string> NewGameManager::GetMatchingStrings(std::string_view hintString) const
{
    struct Constraint {
        std::size_t at;
        char letter;
    };
    std::vector<Constraint> constraints;
    for (std::size_t i = 0; i < hintString.size(); ++i)
        if (ExtensionClass::IsLetter(hintString[i]))
            constraints.push_back({ i, ExtensionClass::ToLower(hintString[i]) });
    std::vector<std::string> matches;
    if (constraints.empty())
        return matches;
    for (const auto& answer : answersToShow) {
        bool fits = true;
        for (const auto& c : constraints)
            if (c.at >= answer.size() || answer[c.at] != c.letter) {
                fits = false; // A position past the end of the answer matches nothing.
                break;
            }
        if (fits)
            matches.push_back(answer);
    }
    return matches;
}

void NewGameManager::OnHintButtonTap()
{
    // The hint button: one free letter towards each word, further letters through a rewarded video.
    // Comes with the hints.
}

void NewGameManager::AdAfterFreeHints()
{
    // The hint-video offer's watch control: shows a loaded rewarded video, or requests one.
}

void NewGameManager::ResumeGameIfNoInternet()
{
    // The hint-video offer's close control: click, then hide the offer.
}

void NewGameManager::ContinueGame()
{
    // A paid-out rewarded video: back to play, then one hint letter.
}
