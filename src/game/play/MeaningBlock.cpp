// MeaningBlock.cpp — finding a meanings page's two labels.
#include "game/play/MeaningBlock.h"

#include "game/core/Log.h"
#include "game/core/Ui.h"

#include <memory>

MeaningBlock* MeaningBlock::Attach(ui::Node& pageNode)
{
    auto* page = static_cast<MeaningBlock*>(pageNode.AddBehaviour(std::make_unique<MeaningBlock>()));
    page->answer = pageNode.Find<ui::Label>("answer");
    page->answerMeaning = pageNode.Find<ui::Label>("answerMeaning");
    // A missing label only earns a warning: the page is still returned with that pointer null,
    // which is why SetMeaningBlocks and DumpMeanings test each label before using it.
    if (!page->answer || !page->answerMeaning)
        platform::Log::Warn("GamePlay: the meanings page template lacks the label 'answer' or "
                            "'answerMeaning'; that text is not shown");
    return page;
}
