/*
 * Runs the month calendar of the daily challenge: paging, choosing a day, starting it and claiming
 * the month's gifts. Start takes the month from the keeper's IndexDayClick and calls InitUI, which
 * the arrows and swipes call again after moving CurrentIndexMonth and CurrentIndexYear. InitUI
 * puts up a calendar page and refreshes the item bar and the gifts from monthData, a copy of the
 * keeper's month that counts only once saved. CellClick stores the chosen date in IndexDayClick
 * and settles whether OnPlayButton plays at once or asks for a video.
 */
#include "modes/DailyChallengeDialog.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/CurrencyController.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "modes/DailyChallengeController.h"
#include "modes/daily/DailyCalendar.h"
#include "modes/daily/DailyPay.h"
#include "online/RewardedButton.h"
#include "shell/HomeController.h"

namespace {
// Gives null for an index outside the list as well as for a handle whose object is gone, so a
// layout with fewer parts just skips them.
template <class T>
T* At(std::vector<eng::Handle<T>>& v, int i) {
    return i >= 0 && i < int(v.size()) ? v[size_t(i)].get() : nullptr;
}
std::string Ui(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }
eng::DateTime Today() { return eng::Clock::Now().Date(); }
DailyChallengeController* Keeper() { return DailyChallengeController::Instance; }
void SetActive(eng::Node* n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

void DailyChallengeDialog::Start() {
    Dialog::Start();
    eng::DateTime selected = Keeper() ? Keeper()->IndexDayClick : Today();
    CurrentIndexMonth = selected.Month();
    CurrentIndexYear = selected.Year();
    const auto& targets = Const::TARGET_REWARD_DAILY_CHALLENGE;
    for (int i = 0; i < int(targets.size()); ++i)
        if (auto* t = At(targetTexts, i)) t->text = std::to_string(targets[size_t(i)]);
    DailyPay::RaiseCoinHeader(false);
    InitUI(false);
    if (auto* c = closeButton.get()) c->color.a = 0;
    FadeCloseButton(1.f, .5f);
}

void DailyChallengeDialog::FadeCloseButton(float to, float seconds) {
    if (auto* c = closeButton.get()) eng::Tweens::Fade(c, to, seconds);
}

// Gives the cells a handle back to this dialog before the caller runs Init on the page. A page
// without a DailyCalendar is destroyed and gives null.
DailyCalendar* DailyChallengeDialog::MakePage() {
    eng::Node* page = eng::Templates::Instantiate(calendarObject, calendarHolder.get());
    auto* cal = page ? page->GetComponent<DailyCalendar>() : nullptr;
    if (!cal) {
        if (page) page->Destroy();
        return nullptr;
    }
    for (auto& c : cal->cells)
        if (auto* cell = c.get()) cell->dailyChallengeDialog = eng::HandleOf(this);
    return cal;
}

// Opens the current month on today and another month on its 1st: with today at 14 March 2025,
// paging to February selects 1 February. CellClick then makes that the keeper's day, so paging
// alone already changes the day to be played.
void DailyChallengeDialog::SelectFirstDay() {
    if (!Keeper()) return;
    eng::DateTime today = Today();
    bool thisMonth = CurrentIndexYear == today.Year() && CurrentIndexMonth == today.Month();
    CellClick(Keeper()->GetDayData(thisMonth ? today : eng::DateTime(CurrentIndexYear, CurrentIndexMonth, 1)));
}

// The first call builds the page at once; later calls slide the old page out and build the new one
// a quarter of a second later. `moveLeft` stands for the previous month: the old page leaves to
// the right, the new one enters from the left.
void DailyChallengeDialog::InitUI(bool moveLeft) {
    auto* keeper = Keeper();
    if (!keeper) return;
    monthData = keeper->GetMonthData(CurrentIndexYear, CurrentIndexMonth);
    if (!_calendar) {
        if (auto* page = MakePage()) {
            page->Init(monthData);
            if (auto* s = page->sliderProgress.get()) {
                s->SetValue(0);
                eng::Tweens::SliderValue(s, page->CompletedShare(), 1.f);
            }
            _calendar = eng::HandleOf(page);
        }
        // The selection comes after the page exists, because its event reaches only live cells.
        // The paging branch calls SelectFirstDay inside the timer for the same reason.
        CellClick(keeper->GetDayData(keeper->IndexDayClick));
        SetButton();
    } else {
        if (auto* a = _calendar->animator.get()) a->SetTrigger(moveLeft ? "OutRight" : "OutLeft");
        Timer::Schedule(this, .25f, [this, moveLeft] {
            auto* page = MakePage();
            if (!page) return;
            page->Init(monthData);
            if (auto* a = page->animator.get()) a->SetTrigger(moveLeft ? "InLeft" : "InRight");
            _calendar = eng::HandleOf(page);
            SelectFirstDay();
        });
    }
    int items = monthData.GetItemCollected();
    if (auto* s = sliderProgress.get()) eng::Tweens::SliderValue(s, CalculateSliderValue(items), .5f);
    HidePreview(-1);
    // sc counts the claimed gifts, which go in order: with sc at 2, gifts 0 and 1 fade their
    // covers out and shine, while 2 and 3 keep or regain theirs.
    int claimed = monthData.sc;
    for (int i = 0; i < 4; ++i) {
        bool can = keeper->CanClaimGiftDaily(CurrentIndexYear, CurrentIndexMonth, i);
        auto* box = At(giftBoxAnimators, i);
        if (box) box->SetEnabled(can);
        eng::Node* shine = box ? box->node()->Find("shine") : nullptr;
        if (auto* cover = At(topImages, i)) {
            if (i < claimed) {
                cover->alpha = 1;
                eng::Handle<eng::CanvasGroup> h = topImages[size_t(i)];
                eng::Tweens::Fade(cover, 0.f, .5f).OnComplete([h] {
                    if (auto* c = h.get()) c->node()->SetActive(false);
                });
            } else if (!cover->node()->activeSelf()) {
                cover->node()->SetActive(true);
                if (!cover->node()->children().empty())
                    if (auto* img = cover->node()->children().front()->GetComponent<eng::Image>()) img->color.a = 1;
                cover->alpha = 0;
                eng::Tweens::Fade(cover, 1.f, .5f);
            }
        }
        SetActive(shine, i < claimed);
        SetActive(At(notis, i), can);
    }
    if (auto* t = currentItemText.get()) t->text = std::to_string(items);
}

// Each target owns a quarter of the bar, however far apart the targets lie, and items fill their
// quarter linearly. If the first two targets were 10 and 30, 15 items would give .25 + .25 * 5 /
// 20 = .3125. Reaching the last target fills the bar, and further items leave it full.
float DailyChallengeDialog::CalculateSliderValue(int items) {
    const auto& t = Const::TARGET_REWARD_DAILY_CHALLENGE;
    if (items >= t.back()) return 1.f;
    int previous = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (items < t[i]) {
            float v = .25f * float(i) + .25f * float(items - previous) / float(t[i] - previous);
            return std::clamp(v, 0.f, 1.f);
        }
        previous = t[i];
    }
    return 1.f;
}

void DailyChallengeDialog::CellClick(const DailyChallengeDayData& day) {
    eng::DateTime date = day.DateTime.Date();
    OnOneCellClick.Raise(date);
    if (Keeper()) Keeper()->IndexDayClick = date;
    if (auto* b = playButton.get()) b->node()->SetActive(!day.c);
    if (auto* m = messageButtonText.get()) {
        m->node()->SetActive(day.c);
        m->text = Ui("daily_challenge_message_0");
    }
    if (auto* t = dateText.get()) t->text = std::to_string(date.Day());
    if (auto* t = monthText.get()) t->text = DailyChallengeController::GetMonthName(date.Month());
    if (auto* t = playButtonText.get()) t->text = Ui(day.GetDataLevel().empty() ? "play" : "_continue");
    // A day other than today stays locked until its ia flag is set, which OnPlayClick does after a
    // video; once saved, that day opens without another one. Today is never locked.
    lockedDay_ = date != Today() && !day.ia;
    SetActive(adsItem.get(), lockedDay_);
}

void DailyChallengeDialog::OnPlayButton() {
    if (!lockedDay_) {
        OnPlayClick(false);
        return;
    }
    if (auto* rb = rewardedButton.get()) rb->OnClick();
}

// A rewarded play records ia on the day first, so leaving the puzzle does not cost a second video.
// GetDayData hands out a copy, and without Save the flag would be lost.
void DailyChallengeDialog::OnPlayClick(bool isFromAds) {
    ++plays;
    lastFromAds = isFromAds;
    FadeCloseButton(0.f, hidingAnimation);
    if (isFromAds && Keeper()) {
        DailyChallengeDayData day = Keeper()->GetDayData(Keeper()->IndexDayClick);
        day.ia = true;
        day.Save();
    }
    // The base Close is called directly: this class's own Close would set IndexDayClick back to
    // today, and the daily mode would then open today's puzzle instead of the chosen one.
    Dialog::Close();
    if (!HomeController::instance) return;
    if (ConfigController::instance) ConfigController::instance->playMode = PlayMode::DAILY;
    CUtils::LoadScene(2, true);
}

bool DailyChallengeDialog::ShowPrevious() const {
    return eng::DateTime(CurrentIndexYear, CurrentIndexMonth, 1) > Const::DATE_START_DAILY_CHALLENGE;
}

bool DailyChallengeDialog::ShowNext() const {
    eng::DateTime today = Today();
    return !(CurrentIndexYear == today.Year() && CurrentIndexMonth == today.Month());
}

void DailyChallengeDialog::SetButton() {
    bool prev = ShowPrevious(), next = ShowNext();
    if (auto* b = previousButton.get()) {
        b->node()->SetActive(prev);
        b->interactable = prev;
    }
    if (auto* b = nextButton.get()) {
        b->node()->SetActive(next);
        b->interactable = next;
    }
}

// Both arrows stop reacting before the month changes, which keeps a second tap or swipe from
// paging during the slide; SetButton is what makes them react again. From December 2025 the month
// becomes 13, wraps to 1, and the year becomes 2026.
void DailyChallengeDialog::OnNextClick() {
    for (auto* b : {previousButton.get(), nextButton.get()})
        if (b) b->interactable = false;
    if (++CurrentIndexMonth > 12) CurrentIndexMonth = 1, ++CurrentIndexYear;
    SetActive(previousButton ? previousButton->node() : nullptr, ShowPrevious());
    SetActive(nextButton ? nextButton->node() : nullptr, ShowNext());
    InitUI(false);
}

void DailyChallengeDialog::OnPreviousClick() {
    for (auto* b : {previousButton.get(), nextButton.get()})
        if (b) b->interactable = false;
    if (--CurrentIndexMonth < 1) CurrentIndexMonth = 12, --CurrentIndexYear;
    SetActive(previousButton ? previousButton->node() : nullptr, ShowPrevious());
    SetActive(nextButton ? nextButton->node() : nullptr, ShowNext());
    InitUI(true);
}

void DailyChallengeDialog::OnGiftClick(int id) {
    HidePreview(id);
    if (Keeper() && Keeper()->CanClaimGiftDaily(CurrentIndexYear, CurrentIndexMonth, id)) {
        ClaimGift();
        return;
    }
    if (auto* label = At(previewLabel, id)) {
        label->SetActive(true);
        label->localScale = {0, 0, 1};
        eng::Tweens::Scale(label, 1.f, .5f).SetEase(eng::Ease::OutBack);
    }
}

// Pays the next gift by sc, not by the tapped id. The month is fetched anew, since monthData may
// be older than the record, and sc is saved before the payout half a second later, so a repeated
// tap finds this gift taken.
void DailyChallengeDialog::ClaimGift() {
    auto* keeper = Keeper();
    if (!keeper) return;
    monthData = keeper->GetMonthData(CurrentIndexYear, CurrentIndexMonth);
    int step = monthData.sc;
    const auto& types = Const::TYPE_REWARD_DAILY_CHALLENGE;
    const auto& amounts = Const::NUM_REWARD_DAILY_CHALLENGE;
    if (step < 0 || step >= int(types.size())) return;
    monthData.sc = step + 1;
    monthData.Save();
    eng::Vec3 from = posGift ? posGift->position() : eng::Vec3{};
    if (auto* box = At(giftBoxAnimators, step)) {
        box->SetEnabled(true);
        box->SetTrigger("Open");
        from = box->node()->position();
    }
    if (Sound::instance) Sound::instance->Play(Sound::Others::OpenGift, 1.f);
    SetActive(At(notis, step), false);
    Timer::Schedule(this, .5f, [from, step, &types, &amounts] {
        for (size_t line = 0; line < types[size_t(step)].size(); ++line) {
            VirtualCurrencyNameType type = types[size_t(step)][line];
            // The two tables run in parallel: a step must list at least as many amounts as types,
            // because `line` is bounded by the types alone.
            int amount = amounts[size_t(step)][line];
            // Every line flies its amount as coins; an item line adds the item as well.
            DailyPay::FlyCoins(from, amount, VirtualCurrencyFrom::DAILY_PUZZLE, VirtualCurrencyValueType::GAME, false,
                               nullptr);
            if (type != VirtualCurrencyNameType::COIN)
                CurrencyController::SetItems(type, amount, VirtualCurrencyFrom::DAILY_PUZZLE,
                                             VirtualCurrencyValueType::GAME);
        }
    });
}

// Shrinks the open labels except `id`; -1 matches none and closes them all. A label stays active
// until it has shrunk, so the animation is seen.
void DailyChallengeDialog::HidePreview(int id) {
    for (int i = 0; i < int(previewLabel.size()); ++i) {
        auto* label = previewLabel[size_t(i)].get();
        if (i == id || !label || !label->activeSelf()) continue;
        eng::Handle<eng::Node> h = previewLabel[size_t(i)];
        eng::Tweens::Scale(label, 0.f, .5f).SetEase(eng::Ease::InBack).OnComplete([h] {
            if (auto* n = h.get()) n->SetActive(false);
        });
    }
}

// closing_ keeps a second call from subscribing the header callback twice. The callback is added
// before Dialog::Close so that it is in place when the closing completes, and IndexDayClick
// returns to today before the home screen refreshes its daily button.
void DailyChallengeDialog::Close() {
    if (closing_) return;
    closing_ = true;
    FadeCloseButton(0.f, hidingAnimation);
    onDialogCompleteClosed.Subscribe([] { DailyPay::LowerCoinHeader(); });
    if (Keeper()) Keeper()->IndexDayClick = Today();
    Dialog::Close();
    if (auto* home = HomeController::instance) home->UpdateButtonDaily();
}

void DailyChallengeDialog::OnPointerDown(eng::PointerEventData&) { HidePreview(-1); }

void DailyChallengeDialog::OnBeginDrag(eng::PointerEventData& e) { startSwipePosition = e.position; }

// A swipe counts when it is longer than 50 horizontally and wider than tall: dx 80 with dy 30
// pages back, dx 80 with dy 90 does nothing. It also obeys the arrows, so a hidden or non-reacting
// one blocks its direction.
void DailyChallengeDialog::OnEndDrag(eng::PointerEventData& e) {
    endSwipePosition = e.position;
    float dx = endSwipePosition.x - startSwipePosition.x;
    float dy = endSwipePosition.y - startSwipePosition.y;
    if (std::fabs(dx) <= 50 || std::fabs(dx) <= std::fabs(dy)) return;
    auto tappable = [](const eng::Handle<eng::Button>& b) {
        return b && b->interactable && b->node()->activeInHierarchy();
    };
    if (dx > 0 && tappable(previousButton))
        OnPreviousClick();
    else if (dx < 0 && tappable(nextButton))
        OnNextClick();
}
