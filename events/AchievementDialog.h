// The quests dialog: the daily tab with the three active quest cards, the bar of the day's
// claims, the reset countdown and the firefly hour; and the lifetime tab with the achievement
// cards. Daily steps claim themselves as their bars finish filling.
#pragma once
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "events/QuestEventDaily.h"
#include "foundation/Dialog.h"

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class Image;
class ScrollRect;
class Slider;
class Text;
}  // namespace eng

class ItemAchievementDaily;

class AchievementDialog : public Dialog,
                          public eng::IPointerDownHandler,
                          public eng::IDragHandler,
                          public eng::IBeginDragHandler,
                          public eng::IEndDragHandler {
public:
    static constexpr const char* TEMPLATE = "Dialog/AchievementDialog";
    static inline AchievementDialog* instance = nullptr;
    // The home screen's and the end-of-level dialog's quest guides, hidden on opening.
    static inline std::function<void()> hideOtherGuides;

    eng::Handle<eng::Node> mask, backgroundMask;
    eng::Handle<eng::Node> dailyPanel, lifetimePanel;
    eng::Handle<eng::Button> dailyButton, lifetimeButton;
    eng::Handle<eng::Slider> sliderAllTasks;
    eng::Handle<eng::Text> progressAllTasks, timeText, timeLimitedFirefly;
    eng::Handle<eng::Node> infinitySymbol, sfxDoneDailyQuest;
    eng::Handle<eng::Animator> contentAnimator;
    float changeTabClip = 0.5f;  // length of the tab-change animation
    eng::Handle<eng::ScrollRect> lifeTimeScrollview;
    eng::Handle<eng::Node> guideQuest;
    eng::Handle<eng::CanvasGroup> firstGuideOpen;
    eng::Handle<eng::Node> contentGuide;
    eng::Handle<eng::Node> doneDialog;
    std::string effectStar;  // template of the star burst
    std::vector<eng::Handle<eng::Animator>> itemsLifetime;
    std::vector<eng::Handle<ItemAchievementDaily>> itemsDaily;  // one card per quest kind
    std::vector<eng::Handle<eng::Node>> itemsDailyParent;      // the three card slots

    std::vector<eng::Tween> tweens;  // running bar fills
    eng::Handle<eng::Node> mainCanvas;
    eng::Vec2 startPos, endPos;

    void UpdateProgressAllTaskActive();
    void RefreshQuestNewDay();
    void Refresh() { UpdateProgressAllTaskActive(); }
    void MoveToPanel(bool isDaily);
    void ShowDoneDialog(bool show);
    void ShowFirstGuideOpen(bool show);
    void ShowGuideQuest(bool show);
    void HideMask(bool hide);
    void ShowLifetimeAnim(bool isShow);
    void ChangeItemQuest(ItemAchievementDaily* itemQuestRemove, QuestEventDaily questEvent,
                         std::function<void()> callback);
    void UpdateUI(std::function<void()> callback);
    void EffectStar(eng::Node* parent);
    void HideAllPreview();
    void RemoveTween();
    void CountdownTime();
    // The visible cards, in list order.
    std::vector<ItemAchievementDaily*> VisibleCards() const;
    bool DailyShown() const { return dailyShown_; }

    void Close() override;
    void OnPointerDown(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    // The swipe of a drag from `from` to `to` (screen units, y down).
    void Swipe(eng::Vec2 from, eng::Vec2 to);

    std::string TypeName() const override { return "AchievementDialog"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetTabButtons(bool daily, bool lifetime);
    void ShowOverlay(eng::Node* overlay, bool show, std::function<void()> after);
    bool dailyShown_ = true;
};
