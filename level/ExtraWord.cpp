/*
 * Decides what happens to a word offered as an extra word. ProcessWorld asks the dictionary: a
 * claimable word counts towards quests, flies to the button and is stored, while any other brings
 * up a bubble and shakes the preview. The landing calls OnTextMoveToComplete, which refreshes the
 * screen through UpdateUI and opens the claim dialog once Count reaches Target. The last refused
 * word is kept in ExtraWordAlready, which the word list reads through hooks set in Awake.
 */
#include "level/ExtraWord.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/tween/NodeTweens.h"
#include "engine/ui/Text.h"
#include "engine/world/LineRenderer.h"
#include "events/AchievementController.h"
#include "events/CollectEventManager.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/EffectHint.h"
#include "level/ExtraWordDialog.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "foundation/ConfigController.h"
#include "modes/MainVipPuzzleController.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordListController.h"
#include "puzzle/WordListDialog.h"

namespace {

using DictionaryText::Lower;
using DictionaryText::Upper;

// The label must sit on the bubble's first child; otherwise the result is null and callers skip
// the text.
eng::Text* BubbleText(const eng::Handle<eng::Node>& bubble) {
    eng::Node* first = bubble ? bubble->GetChild(0) : nullptr;
    return first ? first->GetComponent<eng::Text>() : nullptr;
}

}  // namespace

int ExtraWord::Count() { return WordListController::Instance ? int(WordListController::Instance->GetExtraWord().size()) : 0; }

// At least 1, so a stored target of 0 cannot make an empty collection claimable.
int ExtraWord::Target() { return std::max(1, Prefs::extraTarget()); }

void ExtraWord::Awake() {
    instance = this;
    if (existMessage) existMessage->SetActive(false);
    MainController::OnStartGame.Subscribe(lifetime(), [this] { ResetParam(); });
    // The hooks go through instance rather than this, so they follow whichever object currently
    // holds the slot.
    ScrollViewWordList::extraWordAlready = [] { return instance ? instance->ExtraWordAlready : std::string(); };
    ScrollViewWordList::extraWordResetParam = [] {
        if (instance) instance->ResetParam();
    };
    // Can open the claim dialog right away if enough words were collected earlier.
    UpdateUI();
}

void ExtraWord::OnDestroy() {
    MainController::OnStartGame.UnsubscribeOwner(lifetime());
    // An instance that has already been replaced must not clear the hooks its successor relies on.
    if (instance == this) {
        instance = nullptr;
        ScrollViewWordList::extraWordAlready = nullptr;
        ScrollViewWordList::extraWordResetParam = nullptr;
    }
}

void ExtraWord::ResetParam() {
    IsExtraWordAlready = false;
    ExtraWordAlready.clear();
}

void ExtraWord::ProcessWorld(const std::string& word) {
    // Stays false without a dictionary manager, and the word is then treated as refused.
    bool canClaim = false;
    if (DictionaryManager::Instance) DictionaryManager::Instance->CheckExtraWordByLanguage(word, canClaim);
    MainController* mc = MainController::instance;
    if (canClaim) {
        AchievementController::UpdateProgressQuestDaily(QuestEventDaily::FindExtraWords);
        AchievementController::UpdateWordsGetBrainMaster();
        if (mc) {
            mc->AddWordPass(Lower(word), false);
            // The first extra word reveals the button before FlyWord sends the copy towards it.
            if (mc->extraWordButton && !mc->extraWordButton->activeSelf()) {
                mc->extraWordButton->SetActive(true);
                mc->UpdateExtraWordButton(false);
            }
        }
        // The landing comes about 0.8 s later, so the word stored by the next call is already in
        // Count when UpdateUI runs.
        FlyWord(word);
        AddNewExtraWord(word);
        if (auto* events = CollectEventManager::Instance; mc && events && events->CheckAddLetterWord(Lower(word)))
            events->AddItemCollectLetter(mc->rectShowEffectLetterCollect.get());
        MyLog::Log(Upper(word) + "  _EXTRA!");
        Prefs::numExtraWordEarnGoldAchivement(Prefs::numExtraWordEarnGoldAchivement() + 1);
        return;
    }
    std::string w = Upper(word);
    // One bubble serves all messages. Repeating the word on show lets its animation run on; a
    // different word restarts it from zero scale.
    if (!isMessageShowing) {
        isMessageShowing = true;
        if (auto* t = BubbleText(existMessage)) t->text = w;
        _currentExistWord = w;
        ShowMessage();
    } else if (_currentExistWord != w) {
        if (existMessage) {
            // The previous word's pending shrink has to go, or it would close the new message
            // early.
            eng::Tweens::KillTweensOf(existMessage.get());
            existMessage->SetActive(true);
            existMessage->localScale = {0, 0, 1};
        }
        if (auto* t = BubbleText(existMessage)) t->text = w;
        _currentExistWord = w;
        ShowMessage();
    }
    if (TextPreview::instance) TextPreview::instance->VibratePreviewText();
    if (LineDrawer::instance) LineDrawer::instance->VibratePan();
    ExtraWordAlready = w;
    IsCloseExtrawordDialog = false;
    // Holds only for a refused word that is not in the collected list. If the list has "Tree" and
    // "TREE" comes in, the lower-case forms match, and the block below clears the word and sets
    // IsCloseExtrawordDialog instead.
    IsExtraWordAlready = true;
    if (WordListController::Instance) {
        auto extras = WordListController::Instance->GetExtraWord();
        std::string lw = Lower(word);
        if (std::any_of(extras.begin(), extras.end(), [&](const WordModel& m) { return Lower(m.word) == lw; })) {
            IsExtraWordAlready = false;
            IsCloseExtrawordDialog = true;
            ExtraWordAlready.clear();
        }
    }
    if (TextPreview::instance) TextPreview::instance->AnimScaleContent();
    MyLog::Log(w + "   _EXTRA_ALREADY");
}

// Clones the word effect under the preview and sends it to the main screen's button, or to the VIP
// screen's if there is no main controller.
void ExtraWord::FlyWord(const std::string& word) {
    MainController* mc = MainController::instance;
    MainVipPuzzleController* vip = MainVipPuzzleController::instance;
    eng::Node* target = mc ? mc->extraWordButton.get() : vip ? vip->extraWordButton.get() : nullptr;
    eng::Node* under = TextPreview::instance ? TextPreview::instance->node() : node();
    if (effectWord && target) {
        eng::Node* copy = effectWord->Clone(under);
        copy->SetActive(true);
        // Must be set before the flight starts, because ScaleTrail multiplies the trail's widths
        // by this scale.
        copy->localScale = {1.3f, 1.3f, 1.3f};
        if (auto* t = copy->GetComponentInChildren<eng::Text>(true)) t->text = Upper(word);
        auto* flight = copy->GetComponent<EffectHint>();
        if (!flight) flight = copy->AddComponent<EffectHint>();
        if (!flight->trailRenderer) flight->trailRenderer = eng::HandleOf(copy->GetComponentInChildren<eng::TrailRenderer>(true));
        flight->StartEffectExtraWord(target);  // its landing calls OnTextMoveToComplete
        return;
    }
    // Nothing to fly: the word counts as landed after the flight's time.
    Timer::Schedule(this, 0.8f, [self = eng::HandleOf(this)] {
        if (!self) return;
        self->OnTextMoveToComplete();
        if (MainController::instance) MainController::instance->UpdateExtraWordButton(false);
    });
}

// Does not look for duplicates itself; ProcessWorld calls it only for claimable words. The word is
// stored as passed in, which is why comparisons go through Lower.
void ExtraWord::AddNewExtraWord(const std::string& word) {
    if (WordListController::Instance)
        WordListController::Instance->AddToExtraWord(WordModel(word, true, ConfigController::CurrentLevel(),
                                                               ConfigController::CurrentSubWorld(), ConfigController::CurrentWorld()));
    if (Sound::instance) Sound::instance->Play(Sound::Others::ExtraWord);
}

void ExtraWord::ShowMessage() {
    eng::Node* bubble = existMessage.get();
    if (!bubble) return;
    eng::Tweens::KillTweensOf(bubble);
    bubble->SetActive(true);
    bubble->localScale = {0, 0, 1};
    // The message lasts about 3.6 s: 0.3 growing, 3 waiting, 0.3 shrinking. Bubble and owner may
    // both go in that time, so the callbacks test handles. Only the end of the shrink frees the
    // bubble for the same word again.
    eng::Handle<ExtraWord> self = eng::HandleOf(this);
    eng::Handle<eng::Node> h = bubble->handle();
    eng::Tweens::Scale(bubble, 1.f, 0.3f).SetEase(eng::Ease::OutBack).OnComplete([h, self] {
        if (!h) return;
        eng::Tweens::Scale(h.get(), 0.f, 0.3f).SetDelay(3.f).SetEase(eng::Ease::InBack).OnComplete([self] {
            if (!self) return;
            self->isMessageShowing = false;
            self->_currentExistWord.clear();
        });
    });
}

void ExtraWord::OnTextMoveToComplete() {
    if (!CUtils::GetExtraWordCollectFirstTime()) {
        // With the win dialog up, neither the first-word dialog nor the refresh below takes place.
        if (WinVeskoDialog::instance) return;
        Timer::Schedule(this, 0.8f, [] {
            if (MainController::instance) MainController::instance->ShowDialogExtrawordOnFirstWord();
        });
    }
    UpdateUI();
}

// More than a redraw: its last step can replace the dialog on screen, so callers must be ready for
// that.
void ExtraWord::UpdateUI() {
    if (content) content->SetActive(CUtils::GetExtraWordCollectFirstTime());
    if (imageClaim) imageClaim->SetActive(Count() >= Target());
    ShowExtrawordOnClaim();
}

void ExtraWord::ShowExtrawordOnClaim() {
    if (Count() < Target() || !DialogController::instance) return;
    // Replaces the current dialog instead of waiting behind it. The typed lookup then makes sure
    // that only an extra-word dialog loses its close button.
    DialogController::instance->ShowDialog(DialogType::ExtraWord, DialogShow::REPLACE_CURRENT);
    if (auto* d = DialogController::instance->GetCurrentAs<ExtraWordDialog>(); d && d->buttonCloseDialog)
        d->buttonCloseDialog->SetActive(false);
}

void ExtraWord::OnLightRotateComplete() {
    if (lightEffect) lightEffect->SetActive(false);
}

void ExtraWord::DumpInfo(nlohmann::json& out) const {
    out["collected"] = Count();
    out["target"] = Target();
    out["extraWordAlready"] = ExtraWordAlready;
}
