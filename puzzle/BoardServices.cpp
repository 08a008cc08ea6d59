/*
 * Forwards the board's requests to the singletons that run the rest of the game. Most calls look
 * their target up afresh, so a component may appear or go away between two calls; when it is
 * absent they do nothing, return false or empty, or use the plain fields of this object. The
 * wallet calls go straight to static functions instead. One installed object is shared by all
 * callers: Get hands it out and Install swaps it.
 */
#include "puzzle/BoardServices.h"

#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "level/Compliment.h"
#include "level/ExtraWord.h"
#include "localisation/NotifyController.h"
#include "modes/DailyChallengeController.h"
#include "modes/minigames/MiniGameController.h"
#include "online/FirebaseAnalyticsController.h"
#include "engine/Clock.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/LineRenderer.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordListController.h"
#include "puzzle/WordModel.h"

namespace {
// Built on first use, so Get works however early it is called. The owning pointer itself is
// returned by reference so that Install can replace the object in it.
std::unique_ptr<BoardServices>& Slot() {
    static std::unique_ptr<BoardServices> s = std::make_unique<BoardServices>();
    return s;
}
}  // namespace

// The reference is good only until the next Install, which destroys the object behind it; fetch it
// again rather than storing it.
BoardServices& BoardServices::Get() { return *Slot(); }

void BoardServices::Install(std::unique_ptr<BoardServices> services) {
    // A null argument restores fresh defaults, so the slot is never empty and Get can dereference
    // it unchecked. Touch flags and daily values held by the old object are not carried over.
    Slot() = services ? std::move(services) : std::make_unique<BoardServices>();
}

bool BoardServices::InDictionary(const std::string& word) {
    return DictionaryManager::Instance && DictionaryManager::Instance->CheckContainDictionaryByLanguage(word);
}

// WordModel takes level, subWorld, world, the reverse of this method's order. All three are ints,
// so a swap would compile unnoticed.
void BoardServices::AddToExtraWord(const std::string& word, bool isExtraWord, int world, int subWorld, int level) {
    if (WordListController::Instance)
        WordListController::Instance->AddToExtraWord(WordModel(word, isExtraWord, level, subWorld, world));
}

void BoardServices::ClearExtraWordProcess(bool isDaily) {
    if (WordListController::Instance) WordListController::Instance->ClearExtraWordProcess(isDaily);
}

// While a LineDrawer exists its own flag is the answer; the local field counts only without one.
bool BoardServices::GetTouch() { return LineDrawer::instance ? LineDrawer::instance->touch : touch; }

// Writes both places, so the local field still holds the last value set through here once the
// drawer is gone.
void BoardServices::SetTouch(bool on) {
    if (LineDrawer::instance) LineDrawer::instance->touch = on;
    touch = on;
}

void BoardServices::SetIsTouch(bool on) {
    if (LineDrawer::instance) LineDrawer::instance->isTouch = on;
    isTouch = on;
}

bool BoardServices::HasDragInput() { return LineDrawer::instance != nullptr; }

void BoardServices::ClearLine() {
    if (LineDrawer::instance && LineDrawer::instance->lineRenderer) LineDrawer::instance->lineRenderer->SetPositionCount(0);
}

// Both times come from one clock reading, so they lie exactly NumSeconShowEffectEndWord apart:
// with 5, the nudge time is 5 seconds after the start.
void BoardServices::ArmEndWordNudge() {
    LineDrawer* ld = LineDrawer::instance;
    if (!ld) return;
    ld->DateTimeStartCountEndWord = eng::Clock::Now();
    ld->DateTimeNoSwipe = ld->DateTimeStartCountEndWord.AddSeconds(ld->NumSeconShowEffectEndWord);
}

// The letters are only scaled to zero over 0.2 s; their nodes stay active.
void BoardServices::EffectHideLetter() {
    if (!Pan::instance) return;
    for (auto& t : Pan::instance->letterTexts)
        if (t) eng::Tweens::Scale(t->node(), 0.f, 0.2f);
}

// The button stops taking clicks at once, before the half-second fade. Running tweens on the image
// are killed first, or they would compete with the fade for its colour. With no image, or in an
// inactive hierarchy, it is left disabled without a fade.
void BoardServices::HideShuffleButton() {
    if (!Pan::instance || !Pan::instance->shuffleBtn) return;
    eng::Button* b = Pan::instance->shuffleBtn.get();
    b->interactable = false;
    auto* img = b->node()->GetComponent<eng::Image>();
    if (img) eng::Tweens::KillTweensOf(img);
    if (!img || !b->node()->activeInHierarchy()) return;
    // The node may be destroyed during the fade, so the callback holds a handle and checks it.
    eng::Tweens::ColorTo(img, eng::Color(1, 1, 1, 0), 0.5f).OnComplete([h = b->node()->handle()] {
        if (h) h->SetActive(false);
    });
}

// Returns the parent of each letter text, which is the whole tile, in the order TileTexts gives.
// An empty list means there is no preview.
std::vector<eng::Node*> BoardServices::PreviewTiles() {
    std::vector<eng::Node*> out;
    if (TextPreview::instance)
        for (eng::Text* t : TextPreview::instance->TileTexts()) out.push_back(t->node()->parent());
    return out;
}

void BoardServices::PreviewFadeContent(float delay, bool isExtra) {
    if (TextPreview::instance) TextPreview::instance->FadeContent(delay, isExtra);
}
void BoardServices::PreviewFadeOut() {
    if (TextPreview::instance) TextPreview::instance->FadeOut();
}
void BoardServices::PreviewShowNotify(const std::string& text, bool isWordLength) {
    if (TextPreview::instance) TextPreview::instance->ShowNotify(text, isWordLength);
}
void BoardServices::PreviewAnimScaleContent() {
    if (TextPreview::instance) TextPreview::instance->AnimScaleContent();
}
void BoardServices::PreviewVibrate() {
    if (TextPreview::instance) TextPreview::instance->VibratePreviewText();
}
void BoardServices::PreviewAnswerColor() {
    if (TextPreview::instance) TextPreview::instance->SetAnswerColor();
}
void BoardServices::PreviewWrongColor() {
    if (TextPreview::instance) TextPreview::instance->SetWrongColor();
}

// Without an ExtraWord component the word is only logged.
void BoardServices::ProcessExtraWord(const std::string& word) {
    if (ExtraWord::instance)
        ExtraWord::instance->ProcessWorld(word);
    else
        MyLog::Log("[Board] extra word " + word);
}

std::string BoardServices::PreviewText() { return TextPreview::instance ? TextPreview::instance->text : std::string(); }

bool BoardServices::NotifyShowing() { return NotifyController::Instance && NotifyController::Instance->onShow; }

void BoardServices::ShowNotify(const std::string& text, float seconds) {
    if (NotifyController::Instance) NotifyController::Instance->Show(text, seconds);
}

void BoardServices::PlaySound(Sound::Others effect) {
    if (Sound::instance) Sound::instance->Play(effect);
}

void BoardServices::PlayButtonSound() {
    if (Sound::instance) Sound::instance->PlayButton();
}

int BoardServices::GetBalance() { return CurrencyController::GetBalance(); }

bool BoardServices::DebitBalance(int amount) { return CurrencyController::DebitBalance(ItemName::HINT, amount, VirtualCurrencyFrom::NONE); }

// Separate from FlyCoin: Cell::AnimateStar calls both, so the coin is credited even when there is
// no MonoUtils to animate it.
void BoardServices::CreditBalance(int amount) {
    CurrencyController::CreditBalance(amount, VirtualCurrencyFrom::COIN_BEE, VirtualCurrencyValueType::GAME, "", false);
}

void BoardServices::FlyCoin(eng::Vec3 fromWorld) {
    if (auto* mono = MonoUtils::instance)
        mono->MoveNumGoldAndUpdateUI(fromWorld, 1, nullptr, true, VirtualCurrencyFrom::COIN_BEE,
                                     VirtualCurrencyValueType::GAME, "", true, false);
}

// The same controller test picks the store in the getter and the setter, so a value is read back
// from where it was written as long as the controller's presence does not change in between.
std::string BoardServices::GetDailyProgress() {
    return DailyChallengeController::Instance ? CUtils::GetDataLevelProgressDaily() : dailyProgress;
}

void BoardServices::SetDailyProgress(const std::string& s) {
    if (DailyChallengeController::Instance)
        CUtils::SetDataLevelProgressDaily(s);
    else
        dailyProgress = s;
}

// The gifts of the day picked in the calendar, kept in its record (current language).
int BoardServices::GetDailyItemCollected() {
    auto* d = DailyChallengeController::Instance;
    return d ? d->GetDayData(d->IndexDayClick).GetItemCollected() : dailyItemCollected;
}

void BoardServices::SetDailyItemCollected(int n) {
    auto* d = DailyChallengeController::Instance;
    if (!d) {
        dailyItemCollected = n;
        return;
    }
    // The change is made on a local day object, so Save has to come after SetItemCollected to
    // store the new count.
    DailyChallengeDayData day = d->GetDayData(d->IndexDayClick);
    day.SetItemCollected(n);
    day.Save();
}

void BoardServices::RunBackUpTime() {
    if (MiniGameController::instance) MiniGameController::instance->RunBackUpTime();
}

// The board's completion reports the level with its duration, as main and daily levels end.
void BoardServices::LevelEnd(int attempts, int swipe, int puzzleWord) {
    // Logged before the analytics check, so the line appears even when no controller runs.
    MyLog::Log("[Board] level_end attempts " + std::to_string(attempts) + " swipe " + std::to_string(swipe) +
               " words " + std::to_string(puzzleWord));
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->LevelEnd(FirebaseAnalyticsController::GetCurrentPuzzleName(), FirebaseAnalyticsController::GetCurrentLevelName(),
                     true, attempts, swipe, puzzleWord);
}

void BoardServices::SendEvent(const std::string& name) {
    MyLog::Log("[Board] event " + name);
    if (auto* fa = FirebaseAnalyticsController::instance) fa->SendEvent(name);
}

// Without a Compliment the answer is false, and the combo calls below do nothing.
bool BoardServices::CheckShowCombo() { return Compliment::instance && Compliment::instance->CheckShowCombo(); }

void BoardServices::AddAcorn(int n) {
    if (Compliment::instance) Compliment::instance->AddAcorn(n);
}

void BoardServices::ResetCombo() {
    if (Compliment::instance) Compliment::instance->ResetCombo();
}

void BoardServices::ShowCompliment() {
    if (Compliment::instance) Compliment::instance->ShowCompliment();
}

void BoardServices::StopComboEffect() {
    if (Compliment::instance) Compliment::instance->ActiveComboEffect(false);
}
