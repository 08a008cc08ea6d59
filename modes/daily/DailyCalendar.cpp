/*
 * Fills one month page of the calendar and runs its day cells. DailyCalendar::Init sorts its own
 * copy of the month, walks the cells side by side with the stored days, and gives each dated cell
 * either its stored record or a fresh one. A cell passes clicks on to DailyChallengeDialog and
 * listens to the static OnOneCellClick event, by which it drops its frame when another date is
 * picked. The controller's IndexDayComplete is read by the cells and cleared once the page is
 * filled.
 */
#include "modes/daily/DailyCalendar.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/DialogController.h"
#include "foundation/Timer.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "modes/DailyChallengeController.h"
#include "modes/DailyChallengeDialog.h"

namespace {
void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}
// Cut to midnight so that `date <= Today()` compares whole days and still holds for today's cell.
eng::DateTime Today() { return eng::Clock::Now().Date(); }
}  // namespace

// ---- Day cell ----

void DailyChallengeDateCell::Start() {
    if (dailyChallengeDialog) return;
    if (auto* dc = DialogController::instance)
        if (auto* d = dc->GetCurrentAs<DailyChallengeDialog>()) dailyChallengeDialog = eng::HandleOf(d);
}

void DailyChallengeDateCell::OnDisable() {
    if (token_) DailyChallengeDialog::OnOneCellClick.Unsubscribe(token_);
    // Zero stands for "no subscription", so neither Init nor OnDisable gives back the same token
    // twice.
    token_ = 0;
}

void DailyChallengeDateCell::Init(const DailyChallengeDayData& day) {
    dayData = day;
    eng::DateTime date = day.DateTime.Date();
    if (auto* t = dateText.get()) t->text = std::to_string(date.Day());
    SetActive(playingImage, false);
    auto* keeper = DailyChallengeController::Instance;
    if (day.c) {
        SetActive(tick, true);
        // The day just won has its tick start at scale 0 and grow in after half a second; other
        // completed days show the tick at once.
        bool justWon = keeper && keeper->IndexDayComplete && keeper->IndexDayComplete->Date() == date;
        if (auto* t = tick.get(); t && justWon) {
            t->localScale = {0, 0, 1};
            // The callback holds a handle, not the pointer, because the page may be gone before
            // the half second is up.
            eng::Handle<eng::Node> h = tick;
            Timer::Schedule(this, .5f, [h] {
                if (auto* n = h.get()) eng::Tweens::Scale(n, 1.f, .5f).SetEase(eng::Ease::OutBack);
            });
        }
    } else {
        SetActive(tick, false);
        // A day counts as in play only if the current language's level text holds a '1'; an empty
        // text leaves the mark off.
        SetActive(playingImage, day.GetDataLevel().find('1') != std::string::npos);
    }
    SetActive(selectedFrame, false);
    if (auto* b = button.get()) {
        b->interactable = date <= Today();
        // Init can run again on the same cell; without the clear one click would call OnClick
        // twice.
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { OnClick(); });
    }
    if (token_) DailyChallengeDialog::OnOneCellClick.Unsubscribe(token_);
    token_ = DailyChallengeDialog::OnOneCellClick.Subscribe(lifetime(), [this](eng::DateTime d) { OffSelect(d); });
}

void DailyChallengeDateCell::OnClick() {
    if (auto* d = dailyChallengeDialog.get()) d->CellClick(dayData);
    // Set after CellClick, so the clicked cell ends up framed whatever the call did to the frame.
    SetActive(selectedFrame, true);
}

void DailyChallengeDateCell::OffSelect(const eng::DateTime& date) {
    SetActive(selectedFrame, date.Date() == dayData.DateTime.Date());
}

// ---- Month page ----

void DailyCalendar::Start() {
    static constexpr const char* kDays[] = {"monday", "tuesday", "wednesday", "thursday",
                                            "friday", "saturday", "sunday"};
    eng::Handle<eng::Text>* texts[] = {&mondayText, &tuesdayText,  &wednesdayText, &thursdayText,
                                       &fridayText, &saturdayText, &sundayText};
    for (int i = 0; i < 7; ++i)
        if (auto* t = texts[i]->get()) t->text = DataMultiLanguage::Get(kDays[i], LanguageControl::CurrentId());
}

float DailyCalendar::CompletedShare() const { return std::min(1.f, float(monthData.GetDayCompleted()) / 20.f); }

void DailyCalendar::Init(const DailyChallengeMonthData& month) {
    monthData = month;
    // The merge below needs ascending dates. The sort is stable, so of two records with an equal
    // time the one stored first is shown.
    std::stable_sort(monthData.dd.begin(), monthData.dd.end(),
                     [](const DailyChallengeDayData& a, const DailyChallengeDayData& b) { return a.DateTime < b.DateTime; });
    if (auto* t = monthText.get()) t->text = DailyChallengeController::GetLongMonthName(monthData.moy);
    std::string picture = "DailyChallenge/MonthlyImage/" + std::to_string(monthData.moy);
    if (eng::SpriteRegistry::Default().Find(picture) == eng::kNoSprite) picture = "DailyChallenge/MonthlyImage/1";
    for (auto* img : {onImage.get(), offImage.get()})
        if (img) img->sprite = picture;

    int year = monthData.y, mon = monthData.moy;
    int days = eng::DateTime::DaysInMonth(year, mon);
    // DayOfWeek counts from Sunday = 0, so Wednesday gives (3 + 6) % 7 = 2 blank cells and Sunday
    // gives 6. With no days in the month no date is built and the cells are all switched off.
    int first = days > 0 ? (eng::DateTime(year, mon, 1).DayOfWeek() + 6) % 7 : 0;  // Monday = 0
    size_t next = 0;  // the next stored day not yet shown
    for (int i = 0; i < int(cells.size()); ++i) {
        auto* cell = cells[size_t(i)].get();
        if (!cell) continue;
        if (i < first) {
            // A leading blank stays active and hides only its date part, unlike the cells after
            // the month's end.
            cell->node()->SetActive(true);
            SetActive(cell->dateCell, false);
            continue;
        }
        int d = i - first + 1;
        if (d > days) {
            cell->node()->SetActive(false);
            continue;
        }
        cell->node()->SetActive(true);
        SetActive(cell->dateCell, true);
        eng::DateTime date(year, mon, d);
        // Stored days dated before this cell (duplicates) are passed over.
        while (next < monthData.dd.size() && monthData.dd[next].DateTime.Date() < date) ++next;
        if (next < monthData.dd.size() && monthData.dd[next].DateTime.Date() == date) {
            cell->Init(monthData.dd[next++]);
        } else {
            DailyChallengeDayData fresh;
            fresh.DateTime = date;
            cell->Init(fresh);
        }
    }
    // Cleared after the loop, since each cell's Init compares against it; the tick then grows in
    // for one filling only.
    if (auto* keeper = DailyChallengeController::Instance) keeper->IndexDayComplete.reset();
}

void DailyCalendar::InDone() {
    if (auto* s = sliderProgress.get()) {
        s->SetValue(1.f);
        eng::Tweens::SliderValue(s, CompletedShare(), 1.f);
    }
    if (auto* dc = DialogController::instance)
        if (auto* d = dc->GetCurrentAs<DailyChallengeDialog>()) d->SetButton();
}

void DailyCalendar::Destroy() { node()->Destroy(); }
