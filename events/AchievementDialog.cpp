/*
 * Runs the quest dialog: a daily panel of quest cards and a lifetime panel, with one tab unlocked
 * at a time. Start has AchievementController set up the day, then either opens the guide, moves on
 * to the lifetime panel or leaves the daily one showing. The claim count in Prefs feeds the
 * overall bar and its text, while the controller supplies the countdown strings and the kinds in
 * progress. Timed steps go through named Invokes and tweens, which hold handles to nodes that may
 * be gone when they fire. Buttons and swipes share the tab buttons' interactable flags.
 */
#include "events/AchievementDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/ItemAchievementDaily.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Sound.h"

namespace {
constexpr int kMax = AchievementController::MAX_CLAIM_IN_DAY;
// One name for both ends of the repeating timer: Start begins it and OnDestroy cancels it by this
// string.
constexpr const char* kCountdown = "AchievementCountdown";
constexpr int kGameplayScene = 2;

// Null when no controller exists, so each use in this dialog tests the result before calling
// through it.
AchievementController* Ctl() { return AchievementController::Instance; }
// The count is capped for display only: with a maximum of 8, a stored 9 still reads "8/8", while
// the stored value is left as it is.
std::string Claims() { return std::to_string(std::min(Prefs::QuestClaimInDay(), kMax)) + "/" + std::to_string(kMax); }
}  // namespace

void AchievementDialog::Start() {
    if (!instance) instance = this;
    if (mask) mask->SetActive(true);
    Dialog::Start();
    if (!CUtils::GetIsShowFirstGuildeQuest()) CUtils::SetIsShowFirstGuildeQuest(true);
    // The day's quests are set up before anything below asks the controller what can be claimed,
    // because the tab choice rests on that answer.
    if (auto* c = Ctl()) c->InitQuestDaily();
    // One claim is an eighth of the bar, so 3 claims give 0.375. The factor is written out here
    // and in UpdateUI and has to change together with MAX_CLAIM_IN_DAY. The opening value is set
    // directly, without the slide that UpdateUI plays.
    if (sliderAllTasks) sliderAllTasks->SetValueWithoutNotify(float(Prefs::QuestClaimInDay()) * 0.125f);
    if (progressAllTasks) progressAllTasks->text = Claims();

    Invoke("AchievementLayout", 0.f, [this] {
        float w = node()->size().x;
        // The mask is only ever enlarged: a dialog 1242 wide scales it by 1.5, and one of 828 or
        // less leaves it alone. Both axes take the same factor, so its proportions hold.
        if (w > 828 && backgroundMask) backgroundMask->localScale = {w / 828, w / 828, 1};
        for (auto& card : itemsDaily)
            if (card) card->Init(itemsDailyParent);
        for (auto& panel : {dailyPanel, lifetimePanel})
            if (panel) {
                panel->SetSize(node()->size());
                panel->anchoredPosition = {0, 0};
            }
    });
    if (hideOtherGuides) hideOtherGuides();
    onDialogCompleteShowing.Subscribe(lifetime(), [this] {
        // The lifetime list gets vertical scrolling only once the dialog has finished showing.
        if (lifeTimeScrollview) lifeTimeScrollview->vertical = true;
    });

    dailyShown_ = true;
    bool claimable = Ctl() && Ctl()->CanClaimDailyQuest();
    // The daily panel is showing, so its own button is off. The lifetime button stays locked while
    // a daily reward waits to be claimed, which also blocks the swipe.
    SetTabButtons(false, !claimable);
    CountdownTime();
    InvokeRepeating(kCountdown, 1.f, 1.f, [this] { CountdownTime(); });

    bool guide = Prefs::FirstShowGuideOpenQuest();
    if (guide) {
        // Both tabs are locked while the guide is due; hiding the guide decides again which one to
        // unlock.
        SetTabButtons(false, false);
        Invoke("AchievementGuide", showAnimation, [this] { ShowFirstGuideOpen(true); });
    }
    // Something is claimable but no daily quest is, so the dialog moves to the lifetime panel by
    // itself after the show animation. The tabs stay locked until MoveToPanel has finished. The
    // guide takes precedence over this move.
    if (Ctl() && Ctl()->NumberItemIsClaim() > 0 && !claimable && !guide) {
        SetTabButtons(false, false);
        Invoke("AchievementLifetime", showAnimation, [this] { MoveToPanel(false); });
    }
    if (auto* mono = MonoUtils::instance) mono->SetIndicatorGold_PlayerUp(false);
}

void AchievementDialog::OnDestroy() {
    CancelInvoke(kCountdown);
    // Start leaves an existing instance in place, so a second dialog must not clear a pointer that
    // belongs to the first.
    if (instance == this) instance = nullptr;
    if (auto* mono = MonoUtils::instance) mono->SetIndicatorGold_PlayerDown();
}

void AchievementDialog::Close() {
    Dialog::Close();
    Prefs::IsFirstTimeOpenQuest(false);
    Prefs::IsAutoOpenQuest(false);
    if (eng::SceneManager::GetActiveSceneIndex() == kGameplayScene)
        if (auto* mono = MonoUtils::instance) mono->SetIndicatorGold_PlayerUp(true);
    // Claims made while the dialog was open change the claimable count, so it is worked out again
    // on the way out.
    if (auto* c = Ctl()) c->UpdateNumAchievement();
}

void AchievementDialog::SetTabButtons(bool daily, bool lifetime) {
    if (dailyButton) dailyButton->interactable = daily;
    if (lifetimeButton) lifetimeButton->interactable = lifetime;
}

// Cards whose own node is switched on, in the order of itemsDaily. The list is built anew on each
// call and holds plain pointers, so delayed code should call this again or keep handles.
std::vector<ItemAchievementDaily*> AchievementDialog::VisibleCards() const {
    std::vector<ItemAchievementDaily*> out;
    for (auto& card : itemsDaily)
        if (card && card->node()->activeSelf()) out.push_back(card.get());
    return out;
}

void AchievementDialog::UpdateProgressAllTaskActive() {
    for (auto* card : VisibleCards()) card->Refresh(false);
    if (progressAllTasks) progressAllTasks->text = Claims();
}

// Pairs the first visible card with the first kind in progress, the second with the second and so
// on, stopping at the shorter list. Each pair is then turned over by ChangeItemQuest, 0.1 s after
// the one before.
void AchievementDialog::RefreshQuestNewDay() {
    auto kinds = Ctl() ? Ctl()->GetTaskInProgress() : std::vector<QuestEventDaily>{};
    auto cards = VisibleCards();
    for (size_t i = 0; i < cards.size() && i < kinds.size(); ++i) {
        ItemAchievementDaily* card = cards[i];
        if (auto* slot = card->node()->parent(); slot && slot->parent()) card->node()->SetParent(slot->parent(), true);
        ItemAchievementDaily* old = card;
        // A card whose kind is also among the new ones is needed as an incoming face, so it cannot
        // fold away too. With cards A, B, C and kinds B, D, E, card B must leave the second place
        // and appear in the first. A clone folds away instead, and its disabled component is the
        // mark by which ChangeItemQuest later destroys it.
        if (std::find(kinds.begin(), kinds.end(), card->questEvent) != kinds.end()) {
            eng::Node* copy = card->node()->Clone(card->node()->parent(), false);
            old = copy->GetComponent<ItemAchievementDaily>();
            if (old) old->SetEnabled(false);
            card->node()->SetActive(false);
        }
        eng::Handle<ItemAchievementDaily> oh = eng::HandleOf(old);
        QuestEventDaily kind = kinds[i];
        Invoke("AchievementNewDay" + std::to_string(i), float(i) * 0.1f, [this, oh, kind] {
            ChangeItemQuest(oh.get(), kind, nullptr);
        });
    }
    UpdateUI(nullptr);
}

// Folds the old card flat, then unfolds the card that carries questEvent. A null old card skips
// the first half. When no card has that kind, nothing happens and the callback is not run.
void AchievementDialog::ChangeItemQuest(ItemAchievementDaily* itemQuestRemove, QuestEventDaily questEvent,
                                        std::function<void()> callback) {
    ItemAchievementDaily* face = nullptr;
    for (auto& card : itemsDaily)
        if (card && card->questEvent == questEvent) {
            face = card.get();
            break;
        }
    if (!face) return;
    // Switched off now so that switching it on after the turn is a fresh activation.
    if (face->sfxChangeItem) face->sfxChangeItem->SetActive(false);
    face->Init(itemsDailyParent);
    // A turn about the horizontal axis, drawn as the card's height folding to nothing.
    face->node()->localScale = {1.1f, 0.f, 1};
    if (face->slider) face->slider->SetValueWithoutNotify(0.f);
    UpdateUI(nullptr);

    eng::Handle<eng::Node> oldNode = itemQuestRemove ? itemQuestRemove->node()->handle() : eng::Handle<eng::Node>();
    eng::Handle<ItemAchievementDaily> fh = eng::HandleOf(face);
    // Unfolds in 0.2 s at 1.1 width, then settles to normal size in 0.1 s. The callback runs after
    // the unfolding and does not wait for the settling. The handle is tested at each stage because
    // the card can be destroyed between them.
    auto turnIn = [fh, callback] {
        if (!fh) return;
        eng::Node* n = fh->node();
        eng::Tweens::Scale(n, eng::Vec3{1.1f, 1.f, 1}, 0.2f).OnComplete([fh, callback] {
            if (!fh) return;
            eng::Tweens::Scale(fh->node(), 1.f, 0.1f).OnComplete([fh] {
                if (fh && fh->sfxChangeItem) fh->sfxChangeItem->SetActive(true);
            });
            if (callback) callback();
        });
    };
    // True for any old node other than the face, a real finished card included, not just for a
    // clone. When both are the same node it has already been flattened above, so there is nothing
    // left to fold and the turn-in starts at once.
    bool oldIsCopy = oldNode && oldNode.get() != face->node();
    if (!oldNode || !oldIsCopy) {
        turnIn();
        return;
    }
    // The old card swells for 0.1 s and folds for 0.2 s, so the new one starts about 0.3 s in. If
    // the old node is gone when a stage completes, the new card is still turned in.
    eng::Tweens::Scale(oldNode.get(), 1.1f, 0.1f).OnComplete([oldNode, turnIn] {
        if (!oldNode) return turnIn();
        eng::Tweens::Scale(oldNode.get(), eng::Vec3{1.1f, 0.f, 1}, 0.2f).OnComplete([oldNode, turnIn] {
            if (oldNode) {
                // A copy made for the turn goes; a real card (its kind finished) waits hidden.
                auto* card = oldNode->GetComponent<ItemAchievementDaily>();
                if (card && card->enabled()) {
                    oldNode->SetActive(false);
                    // The fold left the height at zero; without this reset the card would be
                    // invisible when it is next switched on.
                    oldNode->localScale = {1, 1, 1};
                } else {
                    oldNode->Destroy();
                }
            }
            turnIn();
        });
    });
}

// Slides the overall bar to the stored claim count in half a second and then runs the callback, or
// runs it at once when there is no slider. The text does not wait for the bar: at 5 claims it
// reads "5/8" while the bar is still moving to 0.625.
void AchievementDialog::UpdateUI(std::function<void()> callback) {
    float end = float(Prefs::QuestClaimInDay()) * 0.125f;
    if (sliderAllTasks) {
        eng::Slider* s = sliderAllTasks.get();
        eng::Tweens::SliderValue(eng::TargetOf(sliderAllTasks), [s] { return s->value(); },
                                 [s](float v) { s->SetValueWithoutNotify(v); }, end, 0.5f)
            .OnComplete([callback] {
                if (callback) callback();
            });
    } else if (callback) {
        callback();
    }
    if (progressAllTasks) progressAllTasks->text = Claims();
}

// Called once directly from Start and then every second, so the texts are filled before the first
// tick. Below the daily maximum the firefly label shows the fixed prize; from the eighth claim on
// it shows the controller's running time and the infinity symbol is hidden.
void AchievementDialog::CountdownTime() {
    auto* c = Ctl();
    if (timeText && c) timeText->text = c->TimeRefreshQuest;
    bool done = Prefs::QuestClaimInDay() >= kMax;
    if (infinitySymbol) infinitySymbol->SetActive(!done);
    if (timeLimitedFirefly) timeLimitedFirefly->text = done && c ? c->TimeFirefly : std::string("       1h");
}

void AchievementDialog::MoveToPanel(bool isDaily) {
    SetTabButtons(false, false);
    dailyShown_ = isDaily;
    if (contentAnimator) contentAnimator->SetTrigger(isDaily ? "ShowDaily" : "ShowLifeTime");
    if (dailyPanel) dailyPanel->SetActive(isDaily);
    if (lifetimePanel) lifetimePanel->SetActive(!isDaily);
    // Both buttons stay off during the switch so a second tap or swipe cannot start another one.
    // Afterwards only the button of the panel that is not showing comes back.
    Invoke("AchievementTab", changeTabClip / 3, [this, isDaily] { SetTabButtons(!isDaily, isDaily); });
}

void AchievementDialog::OnPointerDown(eng::PointerEventData&) { HideAllPreview(); }
void AchievementDialog::OnBeginDrag(eng::PointerEventData& e) { startPos = e.position; }
void AchievementDialog::OnDrag(eng::PointerEventData&) {}
void AchievementDialog::OnEndDrag(eng::PointerEventData& e) {
    endPos = e.position;
    Swipe(startPos, endPos);
}

void AchievementDialog::Swipe(eng::Vec2 from, eng::Vec2 to) {
    float dx = to.x - from.x, dy = to.y - from.y;
    // A swipe must cover more than 50 units sideways and more sideways than up or down, so
    // scrolling a list does not change tabs. A move of (-60, 20) opens the lifetime panel, while
    // (60, -80) is ignored.
    if (std::fabs(dx) <= 50 || std::fabs(dx) <= std::fabs(dy)) return;
    if (dx > 0) {
        if (dailyButton && dailyButton->interactable) MoveToPanel(true);
    } else if (lifetimeButton && lifetimeButton->interactable) {
        MoveToPanel(false);
    }
}

// Fades the overlay's image and scales its first child. The timing of `after` differs: on showing
// it runs at once, on hiding it runs after 0.25 s, when the overlay is already inactive. With a
// null overlay it does not run at all.
void AchievementDialog::ShowOverlay(eng::Node* overlay, bool show, std::function<void()> after) {
    if (!overlay) return;
    auto* image = overlay->GetComponent<eng::Image>();
    eng::Node* child = overlay->childCount() > 0 ? overlay->GetChild(0) : nullptr;
    eng::Handle<eng::Node> oh = overlay->handle();
    if (show) {
        if (image) image->color = eng::Color(0, 0, 0, 0);
        overlay->SetActive(true);
        if (child) {
            child->localScale = {0, 0, 1};
            eng::Tweens::Scale(child, 1.f, 0.25f).SetEase(eng::Ease::OutBack);
        }
        if (image)
            eng::Tweens::Alpha(eng::TargetOf(image), [image] { return image->color.a; },
                               [image](float a) { image->color.a = a; }, 0.6667f, 0.25f);
        if (after) after();
        return;
    }
    if (child) eng::Tweens::Scale(child, 0.f, 0.25f).SetEase(eng::Ease::InBack);
    if (image)
        eng::Tweens::Alpha(eng::TargetOf(image), [image] { return image->color.a; },
                           [image](float a) { image->color.a = a; }, 0.f, 0.25f);
    // The overlay's name is part of the Invoke name, so overlays with different names do not share
    // one timer name.
    Invoke("AchievementOverlay" + overlay->name, 0.25f, [oh, after] {
        if (oh) oh->SetActive(false);
        if (after) after();
    });
}

void AchievementDialog::ShowDoneDialog(bool show) {
    if (show) {
        ShowOverlay(doneDialog.get(), true, nullptr);
        if (sfxDoneDailyQuest) sfxDoneDailyQuest->SetActive(true);
        if (auto* s = Sound::instance) {
            s->Play(Sound::Others::Confetti);
            s->Play(Sound::Others::SpinFinish);
        }
        return;
    }
    if (auto* s = Sound::instance) s->PlayButton();
    for (auto& t : tweens) t.Play();
    // Cards are replaced only after the overlay is gone, so the player sees the change. Only cards
    // both claimed and with a full bar are renewed.
    ShowOverlay(doneDialog.get(), false, [this] {
        for (auto* card : VisibleCards())
            if (card->IsClaimed && card->BarValue() >= 1.f) card->RefreshTask();
    });
}

void AchievementDialog::ShowGuideQuest(bool show) { ShowOverlay(guideQuest.get(), show, nullptr); }

void AchievementDialog::ShowFirstGuideOpen(bool show) {
    if (!firstGuideOpen) return;
    eng::Node* group = firstGuideOpen->node();
    eng::CanvasGroup* cg = firstGuideOpen.get();
    if (show) {
        // These cases return before FirstShowGuideOpenQuest is cleared, so the guide stays due for
        // a later opening. Close resets both flags tested here.
        if (Prefs::IsAutoOpenQuest() || (Prefs::IsFirstTimeOpenQuest() && eng::SceneManager::GetActiveSceneIndex() == kGameplayScene))
            return;
        cg->alpha = 0;
        if (contentGuide) contentGuide->localScale = {0, 0, 1};
        group->SetActive(true);
        if (contentGuide) eng::Tweens::Scale(contentGuide.get(), 1.f, 0.5f).SetEase(eng::Ease::OutBack);
        eng::Tweens::Alpha(eng::TargetOf(firstGuideOpen), [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; },
                           1.f, 0.5f);
        Prefs::FirstShowGuideOpenQuest(false);
        return;
    }
    Prefs::IsFirstTimeOpenQuest(false);
    if (auto* s = Sound::instance) s->PlayButton();
    if (contentGuide) eng::Tweens::Scale(contentGuide.get(), 0.f, 0.25f).SetEase(eng::Ease::InBack);
    eng::Tweens::Alpha(eng::TargetOf(firstGuideOpen), [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 0.f,
                       0.25f);
    eng::Handle<eng::Node> gh = group->handle();
    Invoke("AchievementGuideHide", 0.25f, [this, gh] {
        if (gh) gh->SetActive(false);
        for (auto* card : VisibleCards()) card->Refresh(true);
        auto* c = Ctl();
        // Repeats the choice made in Start, now that the guide no longer holds the tabs: go to the
        // lifetime panel if only that has something to claim, otherwise stay and unlock its button
        // unless a daily reward is waiting.
        if (c && c->NumberItemIsClaim() > 0 && !c->CanClaimDailyQuest())
            Invoke("AchievementLifetime", showAnimation, [this] { MoveToPanel(false); });
        else
            SetTabButtons(false, !(c && c->CanClaimDailyQuest()));
    });
}

void AchievementDialog::HideMask(bool hide) {
    if (mask) mask->SetActive(!hide);
    if (backgroundMask) backgroundMask->SetActive(!hide);
}

// Triggers the items one after another, 1/18 s apart, so the fourth starts at about 0.17 s.
// Whether an item is alive and active is tested when its turn comes, not when the run is started.
void AchievementDialog::ShowLifetimeAnim(bool isShow) {
    std::vector<eng::Handle<eng::Animator>> list = itemsLifetime;
    for (size_t i = 0; i < list.size(); ++i) {
        auto a = list[i];
        Invoke("AchievementLifetimeAnim" + std::to_string(i), float(i) / 18.f, [a, isShow] {
            if (a && a->node()->activeInHierarchy()) a->SetTrigger(isShow ? "show" : "hide");
        });
    }
}

// Spawns the star under the parent after 0.25 s and destroys it a second later. An unset or
// unregistered template gives no effect, and the parent is tested again after the delay.
void AchievementDialog::EffectStar(eng::Node* parent) {
    if (!parent || effectStar.empty() || !eng::Templates::Has(effectStar)) return;
    eng::Handle<eng::Node> ph = parent->handle();
    Invoke("AchievementStar", 0.25f, [ph, this] {
        if (!ph) return;
        eng::Node* star = eng::Templates::Instantiate(effectStar, ph.get());
        if (!star) return;
        eng::Handle<eng::Node> sh = star->handle();
        Invoke("AchievementStarEnd", 1.f, [sh] {
            if (sh) sh->Destroy();
        });
    });
}

void AchievementDialog::HideAllPreview() {
    for (auto* card : VisibleCards())
        if (card->preview) card->preview->SetActive(false);
}

// Drops tweens that are no longer active from the list that ShowDoneDialog plays when it closes.
void AchievementDialog::RemoveTween() {
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const eng::Tween& t) { return !t.IsActive(); }),
                 tweens.end());
}
