/*
 * Makes one page per word when the dialog starts, asks the online dictionary about each word, and
 * fills a page when its answer comes. Answers may arrive in any order, or after the dialog has
 * closed, so callbacks hold handles instead of pointers and isClose makes late answers be dropped.
 * Start also sets up the pager and redraws the board's cells.
 */
#include "puzzle/WordDefinitionDialog.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/web/WebConfig.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/WordDefinitionItem.h"
#include "puzzle/WordDefinitions.h"
#include "puzzle/WordListDialog.h"
#include "foundation/SnapScrollRectDictionary.h"
#include "foundation/UiKit.h"
#include "puzzle/WordRegion.h"

// The first source that applies wins: the config's list when a board cell opened the dialog, then
// the gameplay words, then the VIP words. A null list falls through to the next source, but an
// empty one is returned as it is. The result is a copy, so later changes to the source do not
// reach the open dialog.
std::vector<std::string> DictionaryDialog::WordsToShow() {
    if (auto* config = ConfigController::instance; config && config->IsShowDicByClickCell) return config->ListWordPass;
    if (sources.gameplayWordPass)
        if (auto* words = sources.gameplayWordPass()) return *words;
    if (sources.vipWordPass)
        if (auto* words = sources.vipWordPass()) return *words;
    return {};
}

void DictionaryDialog::Start() {
    isClose = false;
    if (auto* p = loadPanel.get()) p->SetActive(true);
    Dialog::Start();
    const std::vector<std::string> words = WordsToShow();

    std::vector<std::string> pageWords;
    std::vector<eng::Handle<eng::Node>> dots;
    for (auto& w : words) {
        pageWords.push_back(DictionaryText::Upper(w));
        // When the indicator template has more than one child, its second child serves as the dot;
        // otherwise the made node itself does.
        if (auto* block = indicatorsBlock.get(); block && indicatorsPreb)
            if (eng::Node* made = indicatorsPreb(*block)) dots.push_back(made->childCount() > 1 ? made->GetChild(1)->handle() : made->handle());
    }
    eng::Node* container = containerDic.get();
    for (auto& w : words) {
        DictionaryItem* item = container && dictionaryItemFrefab ? dictionaryItemFrefab(*container) : nullptr;
        if (!item) continue;
        item->word = w;
        if (auto* s = item->scrollRectNested.get()) {
            // Inner scrolling stays off until the dialog has finished showing; the subscription at
            // the end of Start turns it back on.
            s->SetEnabled(false);
            _scrollRectNested.push_back(item->scrollRectNested);
        }
        if (auto* t = item->_title_word.get()) t->text = DictionaryText::Upper(DictionaryText::Trim(w));
        auto handle = eng::HandleOf(item);
        items.push_back(handle);
        if (eng::WebConfig::IsReachable() && WordnikManager::Instance) {
            WordnikManager::Instance->WNDefinitions(DictionaryText::Lower(w),
                                                    [self = eng::HandleOf(this), handle](const std::optional<DefinitionSearchResults>& r) {
                                                        if (auto* d = self.get()) d->OnItemDefinitions(handle, r);
                                                    });
        } else {
            // No request is sent on this path, so no answer will come to hide the load panel; it
            // is hidden here.
            item->Setcontent(UiKit::Tr(WordListDialog::TEXT_OFFLINE));
            if (auto* p = loadPanel.get()) p->SetActive(false);
        }
    }
    // One page spacing per word: three words at 560 give a width of 1680. The height is kept.
    if (container) container->SetSize({pageSpacing * float(words.size()), container->size().y});
    // The pager opens on the word found last.
    if (auto* snap = snapScrollRectDictionary.get(); snap && !words.empty()) {
        snap->word = pageWords;
        snap->screens = int(words.size());
        snap->indicators = dots;
        // The words, page count and dots are set before Init, and the move comes after it. Pages
        // count from zero, so three words open on page 2.
        snap->Init();
        snap->MoveToPage(snap->screens - 1);
    }
    // In the main mode every board cell redraws: shown, the end-word look with one answer left, or hidden.
    auto* config = ConfigController::instance;
    // A missing config counts as the main mode.
    if (auto* board = WordRegion::instance; board && (!config || config->playMode == PlayMode::MAIN)) {
        bool endWord = board->NumLineWordNotShow() == 1;
        for (Cell* c : board->LevelCells()) c->ChangingImageGuide(endWord);
    }
    // Tied to the dialog's lifetime, so the captured this is not used once the dialog is gone.
    onDialogCompleteShowing.Subscribe(lifetime(), [this] {
        for (auto& s : _scrollRectNested)
            if (auto* r = s.get()) r->SetEnabled(true);
    });
}

// No value means the lookup failed, an empty result means the word is unknown, and anything else
// is formatted for the page. The first answer already hides the load panel, even while other pages
// still wait.
void DictionaryDialog::OnItemDefinitions(const eng::Handle<DictionaryItem>& handle,
                                         const std::optional<DefinitionSearchResults>& r) {
    if (isClose) return;
    if (auto* item = handle.get()) {
        if (!r) {
            MyLog::Log("error load ");
            item->Setcontent(UiKit::Tr(WordListDialog::TEXT_OFFLINE));
        } else if (r->results.empty()) {
            item->Setcontent(UiKit::Tr(WordListDialog::TEXT_NOT_FOUND));
        } else {
            item->Setcontent(WordnikManager::FormatDataDefinitions(r->results));
        }
    }
    if (auto* p = loadPanel.get()) p->SetActive(false);
}

void DictionaryDialog::Close() {
    // Set before the base class closes, so that an answer arriving during the closing is ignored.
    isClose = true;
    if (auto* p = loadPanel.get()) p->SetActive(false);
    Dialog::Close();
    // Otherwise the next opening would show the cell's list again instead of the controllers'
    // words.
    if (auto* config = ConfigController::instance) config->IsShowDicByClickCell = false;
}
