// Meanings.cpp — the won level's meanings pages, their page toggles and their panel.
#include "game/core/DumpWriter.h"
#include "game/play/ExtensionClass.h"
#include "game/play/MeaningBlock.h"
#include "game/play/NewGameManager.h"
#include "game/play/PaginationToggle.h"

#include <algorithm>

namespace {

// A page is drawn at nine tenths of the view, so that it stands clear of the view's edges.
constexpr float PageScale = 0.9f;

std::vector<PaginationToggle*> Toggles(ui::Node* row)
{
    std::vector<PaginationToggle*> toggles;
    if (!row)
        return toggles;
    for (const auto& child : row->Children())
        if (auto* toggle = child->GetBehaviour<PaginationToggle>())
            toggles.push_back(toggle);
    return toggles;
}

// Switches on the toggle of `page`; the toggle row follows the page however it was reached.
void ShowPageToggle(ui::Node* row, int page)
{
    if (!row || page < 0 || page >= static_cast<int>(row->ChildCount()))
        return;
    if (auto* toggle = row->Child(static_cast<std::size_t>(page))->GetBehaviour<PaginationToggle>())
        toggle->SwitchOn();
}

} // namespace

std::string NewGameManager::ToTitleCase(std::string_view stringToConvert)
{
    std::string text(stringToConvert);
    if (!text.empty())
        text[0] = ExtensionClass::ToUpper(text[0]);
    return text;
}

void NewGameManager::SetMeaningBlocks()
{
    ui::Node* content = meaningBlockScrollRect ? ui::PagedContent(*meaningBlockScrollRect) : nullptr;
    if (!content || !meaningBlockTemplate)
        return; // Logged when the layout was bound.
    if (pageToggleFollow == 0)
        pageToggleFollow = meaningBlockScrollRect->pagedView->onPageChanged.Subscribe(
            [this](int page) { ShowPageToggle(paginationToggle, page); });
    for (const std::string& w : answers) {
        // A repeated answer shows the meaning of its first place; a meanings list shorter than the
        // answers leaves the page's meaning empty rather than read past the list.
        const auto first
            = static_cast<std::size_t>(std::find(answers.begin(), answers.end(), w) - answers.begin());
        const std::string meaning = first < meanings.size() ? meanings[first] : std::string();

        ui::Node* pageNode = ui::Node::Instantiate(*meaningBlockTemplate, *content);
        pageNode->SetActive(true);
        pageNode->scale = PageScale;
        MeaningBlock* page = MeaningBlock::Attach(*pageNode);
        if (page->answer)
            page->answer->text = ExtensionClass::ToUpperInvariant(w);
        if (page->answerMeaning)
            page->answerMeaning->text = ToTitleCase(meaning);

        if (paginationToggle && paginationToggleTemplate) {
            // The row's layout places the toggle; it keeps the template's size.
            ui::Node* toggleNode = ui::Node::Instantiate(*paginationToggleTemplate, *paginationToggle);
            toggleNode->SetActive(true);
            toggleNode->scale = 1;
            PaginationToggle* toggle = PaginationToggle::Attach(*toggleNode);
            toggle->OnToggleTapped.Subscribe([this](PaginationToggle* t) { OnToggleButtonTapped(*t); });
        }
    }
    meaningBlockScrollRect->pagedView->startingPage = static_cast<int>(answers.size());
    ui::GoToPage(*meaningBlockScrollRect, 0, false);
    ShowPageToggle(paginationToggle, meaningBlockScrollRect->pagedView->page);
}

void NewGameManager::UnsetMeaningBlocks()
{
    if (ui::Node* content = meaningBlockScrollRect ? ui::PagedContent(*meaningBlockScrollRect) : nullptr) {
        while (content->ChildCount() > 0) {
            ui::Node* page = content->Child(content->ChildCount() - 1);
            page->Destroy();
            removedMeanings.push_back(page);
        }
    }
    // The pages handed back are never shown again: they were destroyed as they came off.
    removedMeanings.clear();
    for (PaginationToggle* toggle : Toggles(paginationToggle))
        toggle->GetNode().Destroy();
}

void NewGameManager::ShowMeaningBlocks()
{
    PlayButtonSound();
    if (MeaningPanel)
        MeaningPanel->SetActive(true);
    EaseInPanel(MeaningPanel);
    isMeaningPanelActive = true;
}

void NewGameManager::HideMeaningBlocks()
{
    PlayButtonSound();
    // At once: a hidden view does not ease, and would slide back into place when shown again.
    if (meaningBlockScrollRect)
        ui::GoToPage(*meaningBlockScrollRect, 0, false);
    if (MeaningPanel)
        MeaningPanel->SetActive(false);
    isMeaningPanelActive = false;
}

void NewGameManager::OnToggleButtonTapped(PaginationToggle& paginationToggleTapped)
{
    PlayButtonSound();
    if (meaningBlockScrollRect)
        ui::GoToPage(*meaningBlockScrollRect, paginationToggleTapped.GetNode().SiblingIndex());
    paginationToggleTapped.SwitchOn();
}

void NewGameManager::DumpMeanings(platform::DumpWriter& out) const
{
    out.Key("meaningPages");
    out.BeginArray();
    if (ui::Node* content = meaningBlockScrollRect ? ui::PagedContent(*meaningBlockScrollRect) : nullptr)
        for (const auto& child : content->Children())
            if (const auto* page = child->GetBehaviour<MeaningBlock>()) {
                out.BeginObject();
                out.Field("answer", page->answer ? page->answer->text : std::string());
                out.Field("answerMeaning", page->answerMeaning ? page->answerMeaning->text : std::string());
                out.EndObject();
            }
    out.EndArray();
    out.Key("pageToggles");
    out.BeginArray();
    for (const PaginationToggle* toggle : Toggles(paginationToggle)) {
        out.BeginObject();
        out.Field("isOn", toggle->IsOn());
        out.EndObject();
    }
    out.EndArray();
    out.Key("page");
    if (meaningBlockScrollRect && meaningBlockScrollRect->pagedView)
        out.Int(meaningBlockScrollRect->pagedView->page);
    else
        out.Null();
}

ui::Node* NewGameManager::PageToggleTarget(int index) const
{
    const auto toggles = Toggles(paginationToggle);
    if (index < 0 || index >= static_cast<int>(toggles.size()))
        return nullptr;
    return &toggles[static_cast<std::size_t>(index)]->GetNode();
}
