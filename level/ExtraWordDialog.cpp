/*
 * Lists the collected extra words, shows progress toward the target, pays coins for a full set,
 * and builds the dialog's node tree in code. UpdateUI redraws the rows and the progress from the
 * word store, so it runs on start and again after a claim has changed that store. Both claim
 * buttons lead to Claim, which checks the count, starts the coins, removes the words and
 * refreshes; the claiming flag stays set until the coins land. A tapped word goes through
 * ShowDictionary to LoadDictionary, which answers at once from memory or later through
 * OnDefinitions.
 */
#include "level/ExtraWordDialog.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/UiKit.h"
#include "puzzle/WordListDialog.h"
#include "level/ExtraWord.h"
#include "level/MainController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/RewardedButton.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/WordDefinitionItem.h"
#include "puzzle/WordDefinitions.h"
#include "puzzle/WordListController.h"
#include "engine/web/WebConfig.h"
#include "foundation/MyLog.h"
#include "localisation/LanguageControl.h"
#include "localisation/TextFormat.h"

namespace {

// Text keys borrowed from the word list dialog, so both show the same wording; they still have to
// go through UiKit::Tr.
constexpr const char* WordListDialog_TEXT_OFFLINE = WordListDialog::TEXT_OFFLINE;
constexpr const char* WordListDialog_TEXT_NOT_FOUND = WordListDialog::TEXT_NOT_FOUND;

using DictionaryText::Upper;
// Trimmed and lower case, as the dictionary keys words.
std::string LowerTrim(const std::string& s) { return DictionaryText::Key(s); }

// An empty handle is skipped, so callers can switch optional parts without testing them first.
void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}

// The button sits on the same node as the RewardedButton. The result is null when the handle is
// empty, so callers test it before use.
eng::Button* InnerButton(const eng::Handle<RewardedButton>& rb) {
    return rb ? rb->node()->GetComponent<eng::Button>() : nullptr;
}

}  // namespace

// word holds the upper-case text shown on the row, so it is turned back into the dictionary's key
// form before the look-up.
void WordElementInExtra::OnLoadWord() {
    if (_extraWordDialog) _extraWordDialog->ShowDictionary(LowerTrim(word));
}

void ExtraWordDialog::Awake() {
    Dialog::Awake();
    instance = this;
}

void ExtraWordDialog::OnDestroy() {
    // A newer dialog may already have taken the pointer in its own Awake; only the current owner
    // clears it.
    if (instance == this) instance = nullptr;
}

void ExtraWordDialog::Start() {
    Dialog::Start();
    // Stored before anything is drawn. Claim later reads the same preference as the number of
    // words to take out of the store.
    if (auto* fa = FirebaseAnalyticsController::instance) Prefs::extraTarget(fa->NumWordExtraCollect());
    if (claimText) claimText->text = l10n::Format(UiKit::Tr("claim_amount"), GOLD_CLAIM);
    if (doubleText) doubleText->text = l10n::Format(UiKit::Tr("double_amount"), GOLD_VIDEO);
    HideDictionary();
    UpdateUI();
    // Close leaves this flag set, so the handler is reset on the next opening. SetMessage reads
    // the handler's fields, so the reset has to come before it.
    if (ExtraWord::instance && ExtraWord::instance->IsCloseExtrawordDialog) ExtraWord::instance->ResetParam();
    SetMessage();
    if (ConfigController::instance && ConfigController::instance->playMode == PlayMode::MINIGAME) {
        // In the minigame the shared close button is hidden only once the dialog has finished
        // showing; Close turns it back on.
        onDialogCompleteShowing.Subscribe(lifetime(), [] {
            if (MonoUtils::instance && MonoUtils::instance->closeButton)
                MonoUtils::instance->closeButton->node()->SetActive(false);
        });
    }
}

// Rebuilds the rows from scratch, then picks between the progress bar and the claim buttons. Safe
// to call repeatedly, because the old rows are destroyed before new ones are made.
void ExtraWordDialog::UpdateUI() {
    SetActive(wordElementInExtra, false);
    if (auto* box = container.get()) {
        // Going from the last child to the first keeps the remaining indices valid if a destroyed
        // child leaves the list. The hidden row template fails the active test and is also
        // excluded by name, since it has to survive.
        for (int i = box->childCount() - 1; i >= 0; --i) {
            eng::Node* child = box->GetChild(i);
            if (child && child->activeSelf() && !child->destroyed() && child != wordElementInExtra.get()) child->Destroy();
        }
        if (wordElementPrefab && WordListController::Instance) {
            for (auto& m : WordListController::Instance->GetExtraWord()) {
                WordElementInExtra* e = wordElementPrefab(*box);
                if (!e) continue;
                // The row needs this link to open the definition panel; without it a tap does
                // nothing.
                e->_extraWordDialog = eng::HandleOf(this);
                e->word = Upper(m.word);
                if (auto* t = e->node()->GetComponentInChildren<eng::Text>(true)) t->text = e->word;
                e->node()->SetActive(true);
            }
        }
    }
    // Below the target the bar is shown, at or above it the claim buttons. With a target of 10, 7
    // words give the bar and 10 or 13 give the buttons.
    int n = ExtraWord::Count(), t = ExtraWord::Target();
    if (n < t) {
        // While a claim's coins fly the close button waits for them to land.
        if (!claiming) SetActive(buttonCloseDialog, true);
        if (extraProgress) extraProgress->node()->SetActive(true);
        SetActive(blockBtns, false);
    } else {
        SetActive(blockBtns, true);
        if (claimButton) claimButton->node()->SetActive(true);
        if (extraProgress) extraProgress->node()->SetActive(false);
    }
    if (text_GoldEarn) text_GoldEarn->text = "+" + std::to_string(GOLD_CLAIM);
    // The casts avoid integer division: 7 of 10 must give 0.7, not 0. The value is set without
    // notifying, as this is a redraw and not player input.
    if (extraProgress) extraProgress->SetValueWithoutNotify(float(n) / float(t));
    if (progressText) progressText->text = std::to_string(n) + "/" + std::to_string(t);
}

// The message shows only when the handler holds a word that was found before. Its text is written
// to the first child, so the template must keep the label in that place.
void ExtraWordDialog::SetMessage() {
    if (!extraWordMessage) return;
    ExtraWord* h = ExtraWord::instance;
    extraWordMessage->SetActive(h && h->IsExtraWordAlready);
    if (h)
        if (eng::Node* first = extraWordMessage->GetChild(0))
            if (auto* t = first->GetComponent<eng::Text>()) t->text = h->ExtraWordAlready;
}

void ExtraWordDialog::OnClickWordList() {
    SetActive(extraWordMessage, false);
    // Opened over the current dialog, so this one stays underneath.
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::WordList, DialogShow::OVER_CURRENT);
}

void ExtraWordDialog::OnClaimClick() {
    if (claiming) return;  // one claim per flight: a double tap must not pay twice
    if (Sound::instance) Sound::instance->PlayButton();
    // Locks the video button while this claim pays out; the landing callback in ClaimEffect
    // unlocks it.
    if (auto* b = InnerButton(rewardedButton)) b->interactable = false;
    Claim(false);
}

// Pays the larger amount, but through the same Claim, so the word count is checked here too.
void ExtraWordDialog::VideoRewarded() {
    if (rewardedButton) rewardedButton->node()->SetActive(false);
    if (auto* b = InnerButton(rewardedButton)) b->interactable = false;
    Claim(true);
}

void ExtraWordDialog::Claim(bool isX2) {
    // Coins only for words in hand: a video that pays after a claim emptied the store pays nothing.
    if (ExtraWord::Count() < ExtraWord::Target()) {
        MyLog::LogWarning("[ExtraWord] claim without enough words ignored");
        UpdateUI();
        return;
    }
    // Comes before the refresh because it sets claiming, which keeps UpdateUI from showing the
    // close button while coins fly. With 13 words and a target of 10, 3 remain after the claim, so
    // UpdateUI takes the progress branch where that matters.
    ClaimEffect(isX2);
    if (WordListController::Instance) WordListController::Instance->OnClaimExtraWord(Prefs::extraTarget());
    if (ExtraWord::instance) ExtraWord::instance->OnClaimed();
    UpdateUI();
    if (MainController::instance) MainController::instance->UpdateExtraWordButton(false);
}

void ExtraWordDialog::ClaimEffect(bool isX2) {
    if (Sound::instance) Sound::instance->Play(Sound::Others::ClaimExtraWord);
    int gold = isX2 ? GOLD_VIDEO : GOLD_CLAIM;
    claiming = true;
    // The coins may land after the dialog is gone, so the callback holds a handle and does nothing
    // once it is empty.
    eng::Handle<ExtraWordDialog> self = eng::HandleOf(this);
    auto landed = [self] {
        if (!self) return;
        self->claiming = false;
        if (auto* b = InnerButton(self->rewardedButton)) b->interactable = true;
        SetActive(self->buttonCloseDialog, true);
    };
    // Coins start at the claim button, or at the dialog's own position if no start point is set.
    eng::Vec3 from = pointMoveGold ? pointMoveGold->position() : node()->position();
    if (MonoUtils::instance) {
        MonoUtils::instance->MoveGolds(from, gold, landed, false, VirtualCurrencyFrom::EXTRA_WORD, VirtualCurrencyValueType::FREE);
    } else {
        // Without the flight effect the coins are credited directly and the landing step runs at
        // once; otherwise claiming would stay set and block later claims.
        CurrencyController::CreditBalance(gold, VirtualCurrencyFrom::EXTRA_WORD, VirtualCurrencyValueType::FREE);
        landed();
    }
}

// Any language id other than 0 is logged and leaves the word list on screen.
void ExtraWordDialog::ShowDictionary(const std::string& word) {
    if (LanguageControl::CurrentId() != 0) {
        MyLog::Log("Not support dictionary by this languge - Language - France - or - Dutch");
        return;
    }
    // The definition panel and the word list occupy the same place, so one is hidden as the other
    // is shown.
    SetActive(dictionaryBlock, true);
    SetActive(itemExtrawordContain, false);
    LoadDictionary(LowerTrim(word));
}

// Expects a word in key form. The loading panel stays up until one of the paths below sets a text:
// offline, remembered definition, or look-up answer.
void ExtraWordDialog::LoadDictionary(const std::string& word) {
    SetActive(loadPanel, true);
    if (wordDicText) wordDicText->text = Upper(word);
    // Capturing this is fine here because show is only called before this method returns; the
    // look-up callback uses a handle instead.
    auto show = [this](const std::string& text) {
        if (auto* item = dictionaryItem.get()) item->Setcontent(text);
        SetActive(loadPanel, false);
    };
    // Tested before the remembered definitions, so without a connection the offline text appears
    // even for a word loaded earlier.
    if (!eng::WebConfig::IsReachable()) {
        show(UiKit::Tr(WordListDialog_TEXT_OFFLINE));
        return;
    }
    // The gameplay cache is used whenever it exists; the dialog's own map is consulted only in its
    // absence. An empty string means nothing is remembered yet.
    std::string cached;
    if (WordDefinitionCache::gameplay)
        cached = WordDefinitionCache::gameplay->GetDefinitions(word);
    else if (auto it = wordDicLoaded.find(word); it != wordDicLoaded.end())
        cached = it->second;
    if (!cached.empty()) {
        MyLog::Log("Word : " + word + " Definitions have been loaded! ");
        show(cached);
        return;
    }
    if (auto* w = WordnikManager::Instance)
        w->WNDefinitions(word, [self = eng::HandleOf(this)](const std::optional<DefinitionSearchResults>& r) {
            if (auto* d = self.get()) d->OnDefinitions(r);
        });
    else
        OnDefinitions(std::nullopt);
}

void ExtraWordDialog::OnDefinitions(const std::optional<DefinitionSearchResults>& result) {
    // A closing dialog ignores late answers.
    if (_isClose) return;
    std::string text;
    if (!result) {
        MyLog::Log("error load ");
        // No result at all means the request failed. The connection is tested again because it may
        // have dropped since LoadDictionary checked it.
        text = UiKit::Tr(eng::WebConfig::IsReachable() ? WordListDialog_TEXT_NOT_FOUND : WordListDialog_TEXT_OFFLINE);
    } else if (result->results.empty() || result->results.front().word.empty()) {
        text = UiKit::Tr(WordListDialog_TEXT_NOT_FOUND);
    } else {
        text = WordnikManager::FormatDataDefinitions(result->results);
        std::string key = LowerTrim(result->results.front().word);
        if (WordDefinitionCache::gameplay) WordDefinitionCache::gameplay->AddWordDefinitions(key, text);
        // An entry that already exists is kept, as emplace does not overwrite.
        wordDicLoaded.emplace(key, text);
    }
    if (auto* item = dictionaryItem.get()) item->Setcontent(text);
    SetActive(loadPanel, false);
}

void ExtraWordDialog::OnCloseDic() {
    if (Sound::instance) Sound::instance->PlayButton();
    HideDictionary();
}

void ExtraWordDialog::HideDictionary() {
    SetActive(itemExtrawordContain, true);
    SetActive(dictionaryBlock, false);
}

void ExtraWordDialog::Close() {
    _isClose = true;
    if (ConfigController::instance && ConfigController::instance->playMode == PlayMode::MINIGAME && MonoUtils::instance &&
        MonoUtils::instance->closeButton)
        MonoUtils::instance->closeButton->node()->SetActive(true);
    // Read by Start of the next dialog, which then resets the handler.
    if (ExtraWord::instance) ExtraWord::instance->IsCloseExtrawordDialog = true;
    Dialog::Close();
}

// --- Template ---

namespace {

// Builds the dialog under root and stores handles to the parts the methods above use. The button
// callbacks hold d as a plain pointer; their nodes sit below the same root as the dialog.
void BuildExtraWordDialog(eng::Node& root) {
    using UiKit::Palette::Green;
    using UiKit::Palette::Orange;
    using UiKit::Palette::Red;
    auto* d = root.AddComponent<ExtraWordDialog>();
    d->dialogType = DialogType::ExtraWord;
    eng::Vec2 size{600, 820};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("extra_words_title"), "");
    eng::Node* panel = shell.panel;
    // Offsets derive from the panel size: 600 by 820 puts this button at 260, 370, the upper right
    // corner.
    d->buttonCloseDialog = UiKit::MakeButton("Close", panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red,
                                             [d] { d->Close(); })
                               ->node()
                               ->handle();
    eng::Node* area = UiKit::Box("Words", panel, {size.x - 60, 360}, {0, 40});
    d->itemExtrawordContain = area->handle();
    eng::Node* list = UiKit::Stretch("Container", area);
    auto* grid = list->AddComponent<eng::GridLayoutGroup>();
    // Three columns fit the 540 wide area: three cells of 170 and two gaps of 10 make 530.
    grid->cellSize = {170, 56};
    grid->spacing = {10, 10};
    d->container = list->handle();
    // Makes one row with its label and click handler. UpdateUI calls it once for each collected
    // word and then fills in the text.
    d->wordElementPrefab = [](eng::Node& parent) {
        eng::Node* word = UiKit::Box("WordElementInExtra", &parent, {170, 56});
        UiKit::AddImage(word, "panel", UiKit::Palette::PanelEdge);
        UiKit::Label("Text", word, "", 28, {170, 56}, {}, eng::Color::White());
        auto* element = word->AddComponent<WordElementInExtra>();
        auto* wordButton = word->AddComponent<eng::Button>();
        // Rows are destroyed on each refresh, so the click goes through a handle.
        eng::Handle<WordElementInExtra> eh = eng::HandleOf(element);
        wordButton->onClick.Subscribe([eh] {
            if (eh) eh->OnLoadWord();
        });
        return element;
    };
    // The template row comes from the same factory and stays hidden in the container; UpdateUI
    // leaves it alone when clearing.
    eng::Node* tmpl = d->wordElementPrefab(*list)->node();
    tmpl->SetActive(false);
    d->wordElementInExtra = tmpl->handle();

    eng::Node* dict = UiKit::Box("DictionaryBlock", panel, {size.x - 60, 400}, {0, 40});
    d->wordDicText = eng::HandleOf(UiKit::Label("Word", dict, "", 40, {size.x - 80, 70}, {0, 160}));
    auto* item = dict->AddComponent<DictionaryItem>();
    item->_contentText = eng::HandleOf(UiKit::Label("Definition", dict, "", 24, {size.x - 90, 240}, {0, 0}));
    d->dictionaryItem = eng::HandleOf(item);
    eng::Node* loading = UiKit::Box("LoadPanel", dict, {size.x - 60, 300});
    UiKit::Label("Text", loading, "...", 40, {200, 60});
    loading->SetActive(false);
    d->loadPanel = loading->handle();
    UiKit::MakeButton("Back", dict, UiKit::Tr("back_caps"), {200, 70}, {0, -160}, Orange, [d] { d->OnCloseDic(); });
    dict->SetActive(false);
    d->dictionaryBlock = dict->handle();

    eng::Node* msg = UiKit::Box("ExtraWordMessage", panel, {size.x - 60, 60}, {0, -150});
    // Must stay the first child of the message node, where SetMessage looks for the text.
    UiKit::Label("Text", msg, "", 28, {size.x - 60, 60});
    msg->SetActive(false);
    d->extraWordMessage = msg->handle();

    eng::Node* bar = UiKit::Box("Progress", panel, {size.x - 120, 40}, {0, -220});
    UiKit::AddImage(bar, "panel", eng::Color(0.85f, 0.85f, 0.85f, 1));
    eng::Node* fill = UiKit::Stretch("Fill", bar);
    auto* fillImage = UiKit::AddImage(fill, "panel", Green);
    fillImage->type = eng::Image::Type::Filled;
    fillImage->fillMethod = eng::Image::FillMethod::Horizontal;
    auto* slider = bar->AddComponent<eng::Slider>();
    slider->fillRect = fill->handle();
    // The bar only displays progress; the player cannot drag it.
    slider->interactable = false;
    d->extraProgress = eng::HandleOf(slider);
    d->progressText = eng::HandleOf(UiKit::Label("ProgressText", bar, "", 26, {200, 40}));

    // The vertical offset is -820 / 2 + 90 = -320, which keeps the 120 high block inside the
    // panel's lower edge at -410.
    eng::Node* btns = UiKit::Box("BlockBtns", panel, {size.x - 40, 120}, {0, -size.y / 2 + 90});
    d->blockBtns = btns->handle();
    d->text_GoldEarn = eng::HandleOf(UiKit::Label("GoldEarn", panel, "", 34, {200, 50}, {0, -270}));
    auto* claim = UiKit::MakeButton("ClaimButton", btns, UiKit::Tr("claim"), {250, 90}, {-135, 0}, Orange, [d] { d->OnClaimClick(); });
    d->claimButton = eng::HandleOf(claim);
    d->claimText = eng::HandleOf(claim->node()->GetComponentInChildren<eng::Text>(true));
    auto* video = UiKit::MakeButton("VideoButton", btns, UiKit::Tr("_double"), {250, 90}, {135, 0}, Green);
    // Has to be on the button's own node, because InnerButton looks for the button there. No click
    // callback is passed to this button, unlike the claim button.
    auto* rb = video->node()->AddComponent<RewardedButton>();
    rb->videoRewardType = VideoRewardType::EXTRA_WORD;
    d->rewardedButton = eng::HandleOf(rb);
    d->doubleText = eng::HandleOf(video->node()->GetComponentInChildren<eng::Text>(true));
    UiKit::MakeButton("WordListButton", panel, UiKit::Tr("wordlist_Title"), {200, 56}, {-size.x / 2 + 130, size.y / 2 - 130}, Orange,
                      [d] { d->OnClickWordList(); });
    d->pointMoveGold = claim->node()->handle();
}

}  // namespace

void ExtraWordDialog::RegisterTemplate() {
    eng::Templates::Register(TEMPLATE, BuildExtraWordDialog);
    // The slot is filled only if the dialog manager exists by now; called earlier, this registers
    // the builder alone.
    if (DialogController::instance) DialogController::instance->baseDialogs[int(DialogType::ExtraWord)] = TEMPLATE;
}
