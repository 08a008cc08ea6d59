/*
 * Shows the found words as a scrolling list and, for English, the definition of a tapped word. The
 * dialog fills its word list first, and the rows then read their word from it by index. A tap
 * hides the list, opens the definition panel and takes the text from a cache or asks
 * WordnikManager, whose answer may arrive after the dialog has closed. The scroll view picks the
 * starting position: at a word found before, or at its default place.
 */
#include "puzzle/WordListDialog.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/web/WebConfig.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "foundation/UiKit.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "localisation/TextFormat.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/WordDefinitionItem.h"
#include "puzzle/WordDefinitions.h"
#include "puzzle/WordListController.h"

namespace {


// The first letter (a whole UTF-8 sequence), upper case.
std::string FirstLetter(const std::string& word) {
    if (word.empty()) return "";
    // Continuation bytes have the form 10xxxxxx and belong to the letter before them. For "été"
    // the bytes C3 A9 are taken together and the plain "t" stops the loop, giving "É".
    size_t n = 1;
    while (n < word.size() && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80) ++n;
    return DictionaryText::Upper(word.substr(0, n));
}

// The member pointer names the text to fetch. The fallback is used only when no language
// controller exists.
std::string SceneText(const DataMultiLanguageController::Texts DataMultiLanguageController::*field, const char* fallback,
                      int lang) {
    if (auto* t = DataMultiLanguageController::Instance) return DataMultiLanguageController::Text(t->*field, lang);
    return fallback;
}

}  // namespace

// --- WordElement ---

void WordElement::Init() {
    // The row binds to the dialog that is current at this moment; without one, Load and OnClick do
    // nothing.
    _wordListDialog = DialogController::instance ? eng::HandleOf(DialogController::instance->GetCurrentAs<WordListDialog>())
                                                 : eng::Handle<WordListDialog>();
    _thisBtn = eng::HandleOf(node()->GetComponent<eng::Button>());
    if (auto* b = _thisBtn.get()) {
        // Cleared first so that a second Init does not leave two handlers, which would open the
        // word twice per tap.
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { OnClick(); });
    }
}

void WordElement::Load() {
    auto* d = _wordListDialog.get();
    // An index outside the list leaves the row as it was.
    if (!d || id < 0 || id >= int(d->WordModel().size())) return;
    _wordModel = d->WordModel()[size_t(id)];
    // The list runs from alphabetically last to first, so the number counts down: of 120 words,
    // index 0 shows "120." and index 119 shows "1.".
    if (auto* t = wordText.get()) t->text = std::to_string(d->WordModel().size() - size_t(id)) + ". " + _wordModel.word;
}

void WordElement::OnClick() {
    if (auto* d = _wordListDialog.get()) d->OnShowDictionary(_wordModel.word);
}

void WordElement::PlayAnimation() {
    if (auto* a = animator.get()) a->SetTrigger("loop");
}

// --- ScrollViewWordList ---

void ScrollViewWordList::OnChangeItemCenter(ItemBlock* block) {
    auto* row = dynamic_cast<WordElement*>(block);
    if (auto* t = letterText.get(); t && row) t->text = FirstLetter(row->WordModel().word);
}

// Compares in lower case on both sides. A word that is not in the list gives 0, the same as the
// first row.
int ScrollViewWordList::FindIdByText(const std::string& word) const {
    auto* d = _wordListDialog.get();
    if (!d) return 0;
    const std::string key = DictionaryText::Lower(word);
    const auto& list = d->WordModel();
    for (size_t i = 0; i < list.size(); ++i)
        if (DictionaryText::Lower(list[i].word) == key) return int(i);
    return 0;
}

void ScrollViewWordList::CreateContentDone() {
    auto* sr = scrollRect.get();
    if (!sr) return;
    // Inertia and dragging are held off while the position is set, and given back afterwards on
    // both paths.
    sr->decelerationRate = 0;
    const std::string before = extraWordAlready ? extraWordAlready() : std::string();
    if (!before.empty()) {
        sr->vertical = false;
        const int id = FindIdByText(before);
        MoveToItemBlock(id, 0);
        // The row is looked up after the move; if there is none for this id, the pulse is simply
        // left out.
        if (auto* row = dynamic_cast<WordElement*>(FindItemBlock(id))) row->PlayAnimation();
        // The word has now been shown, so it is reset and a later opening does not jump to it
        // again.
        if (extraWordResetParam) extraWordResetParam();
        // Dragging stays locked for 0.3 seconds. The timer holds a handle because the scroll view
        // may be gone by then.
        Timer::Schedule(this, 0.3f, [h = scrollRect] {
            if (auto* s = h.get()) {
                s->vertical = true;
                s->decelerationRate = 0.135f;
            }
        });
        return;
    }
    sr->vertical = false;
    // Without a first row the offset is taken from 0; a first row at y = -25 would give 568 + 25 =
    // 593.
    const float firstY = itemBlock.empty() || !itemBlock[0] ? 0.f : itemBlock[0]->node()->anchoredPosition.y;
    MoveToItemBlock(numBlock, 568 - firstY);
    sr->vertical = true;
    sr->decelerationRate = 0.135f;
}

// --- WordListDialog ---

void WordListDialog::Start() {
    Dialog::Start();
    // Share and back occupy the same place in the layout, so one is shown only while the other is
    // hidden.
    if (auto* s = shareButton.get()) s->SetActive(true);
    if (auto* b = backButton.get()) b->SetActive(false);
    InitWord();
}

void WordListDialog::InitWord() {
    _isClose = false;
    wordDicLoaded.clear();
    const int lang = LanguageControl::CurrentId();
    // Must be set before RefreshCountText, which prints it as the total.
    _numWord = DictionaryManager::Instance ? DictionaryManager::Instance->GetNumAllWord(lang) : 0;
    RefreshCountText();
    if (auto* p = dictionaryBlock.get()) p->SetActive(false);
    if (auto* p = loadPanel.get()) p->SetActive(false);
    LoadWordList();
}

void WordListDialog::RefreshCountText() {
    const int lang = LanguageControl::CurrentId();
    const int found = DictionaryManager::Instance ? DictionaryManager::Instance->GetWordPass(lang) : 0;
    // {0} is the found count and {1} the total: 12 and 3000 give "You have collected 12/3000
    // words" with the fallback text.
    if (auto* t = numWordText.get())
        t->text = l10n::FormatText(
            SceneText(&DataMultiLanguageController::wordlist_collect_word, "You have collected {0}/{1} words", lang),
            {std::to_string(found), std::to_string(_numWord)});
    if (auto* t = title.get()) t->text = DictionaryText::Upper(SceneText(&DataMultiLanguageController::wordlist_Title, "WORD LIST", lang));
}

void WordListDialog::LoadWordList() {
    // Filled before ConfigAndInit, because the rows read their words from this list. The size
    // {550, 50} matches the box MakeRow builds.
    _wordModel = WordListController::Instance ? WordListController::Instance->GetListWordPass() : std::vector<::WordModel>{};
    if (auto* list = scrollViewWordList.get()) list->ConfigAndInit(int(_wordModel.size()), {550, 50});
}

void WordListDialog::OnShareClick() {
    if (onShare) onShare("SendScreenShotInWordList");
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

void WordListDialog::OnCloseClick() {
    // Set before closing, so that a definition arriving later is ignored by OnDefinitions.
    _isClose = true;
    Close();
}

void WordListDialog::OnShowDictionary(const std::string& word) {
    if (LanguageControl::CurrentId() != 0) {
        MyLog::Log("Not support dictionary by this languge - Language - France - or - Dutch");
        return;
    }
    if (auto* p = dictionaryBlock.get()) p->SetActive(true);
    if (auto* l = scrollViewWordList.get()) l->node()->SetActive(false);
    if (auto* s = shareButton.get()) s->SetActive(false);
    if (auto* b = backButton.get()) b->SetActive(true);
    // Lower case is the form the caches use as their key.
    LoadDictionary(DictionaryText::Lower(word));
}

// The texts and notices of LoadDictionary and OnDefinitions end here, which takes down the loading
// panel LoadDictionary put up.
void WordListDialog::ShowText(const std::string& text) {
    if (auto* item = dictionaryItem.get()) item->Setcontent(text);
    if (auto* p = loadPanel.get()) p->SetActive(false);
}

void WordListDialog::LoadDictionary(const std::string& word) {
    if (auto* p = loadPanel.get()) p->SetActive(true);
    if (auto* t = wordDicText.get()) t->text = DictionaryText::Upper(word);
    if (!eng::WebConfig::IsReachable()) {
        ShowText(UiKit::Tr(TEXT_OFFLINE));
        return;
    }
    std::string cached;
    // While gameplay has a cache registered, it alone is asked; the dialog's own map serves when
    // there is none.
    if (WordDefinitionCache::gameplay) {
        cached = WordDefinitionCache::gameplay->GetDefinitions(word);
    } else if (auto it = wordDicLoaded.find(word); it != wordDicLoaded.end()) {
        cached = it->second;
    }
    if (cached.empty()) {
        if (auto* w = WordnikManager::Instance) {
            // The reply can outlive the dialog, so the callback holds a handle and does nothing
            // once the dialog is gone.
            w->WNDefinitions(word, [self = eng::HandleOf(this)](const std::optional<DefinitionSearchResults>& r) {
                if (auto* d = self.get()) d->OnDefinitions(r);
            });
        } else {
            // A missing manager is treated like a request that got no answer.
            OnDefinitions(std::nullopt);
        }
        return;
    }
    MyLog::Log("Word : " + word + " Definitions have been loaded! ");
    ShowText(cached);
}

void WordListDialog::OnDefinitions(const std::optional<DefinitionSearchResults>& result) {
    if (_isClose) return;
    // No value means that neither the service nor the local store could answer; an empty list,
    // handled next, means the word has no definitions.
    if (!result) {
        MyLog::Log("error load ");
        ShowText(UiKit::Tr(TEXT_OFFLINE));
        return;
    }
    if (result->results.empty()) {
        ShowText(UiKit::Tr(TEXT_NOT_FOUND));
        return;
    }
    const std::string text = WordnikManager::FormatDataDefinitions(result->results);
    // The callback does not carry the requested word, so the key comes from the first record,
    // lowered to match the look-ups in LoadDictionary.
    const std::string key = DictionaryText::Lower(result->results.front().word);
    if (WordDefinitionCache::gameplay) WordDefinitionCache::gameplay->AddWordDefinitions(key, text);
    // Also kept here, so the text is still at hand in this dialog if the gameplay cache goes away.
    wordDicLoaded.emplace(key, text);
    ShowText(text);
}

void WordListDialog::OnHideDictionaryClick() {
    if (auto* p = loadPanel.get()) p->SetActive(false);
    // Emptied so that the next word does not open over the previous definition.
    if (auto* item = dictionaryItem.get()) item->Setcontent("");
    if (auto* l = scrollViewWordList.get()) l->node()->SetActive(true);
    if (auto* s = shareButton.get()) s->SetActive(true);
    if (auto* p = dictionaryBlock.get()) p->SetActive(false);
    if (auto* b = backButton.get()) b->SetActive(false);
}
