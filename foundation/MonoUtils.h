// The scene utility component: frame-stepped moves, scales, fills, fades and value tweens that
// any code can start without a per-frame loop of its own, and the reward flights to the header
// (coin bursts, item icons, bees, butterflies, curved moves) with the header's gold indicator
// and the shared close button. Reached through the instance made last.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "foundation/CurrencyTypes.h"

namespace eng {
class Animator;
class Button;
class Canvas;
class CanvasGroup;
class Image;
class Slider;
class SpriteRenderer;
class Text;
struct SpriteImage;
}  // namespace eng
class MoveAcornAnim;

// Kinds of item that fly to the header.
enum class ItemFly { HINT = 0, PICKUP = 1, MAGIC_WAND = 2, BEE = 3, SPIN = 4, COIN = 5, ROCKET = 6 };

// What a flying object does when its path move arrives (the "OnMoveComplete" message).
class IMoveComplete {
public:
    virtual ~IMoveComplete() = default;
    virtual void OnMoveComplete() = 0;
};

class MonoUtils : public eng::Component {
public:
    using Callback = std::function<void()>;

    static inline MonoUtils* instance = nullptr;

    // --- Scene references of the flights (set up with the scene) ---
    eng::Handle<eng::Node> posTargetGoldFly;
    eng::Handle<MoveAcornAnim> acornAnim;
    eng::Handle<eng::Node> goldFly;  // sprite-icon template
    eng::Handle<eng::Node> hintFly, pickupFly, magicWandFly, beeFly, spinFly, rocketFly;
    eng::Handle<eng::Node> butterFly;
    eng::Handle<eng::Node> posTargetButterFly;
    eng::Handle<eng::Canvas> canvasLeftHeader;
    eng::Handle<eng::Node> shopBtnBlock;
    eng::Handle<eng::Button> shopButton;
    eng::Handle<eng::Node> shopStarRect;
    eng::Handle<eng::Animator> starShopAnimator;
    eng::Handle<eng::Button> closeButton;
    Callback callBackGoldFly;
    bool needAnimationHide = false;
    // Read by other screens; no behaviour here.
    eng::Handle<eng::Node> cell, letter, fourLeafFly, letterFly, wordFly, fourLeafFlyEndLevel, letterFlyEndLevel,
        wordFlyEndLevel, keyFlyEndLevel, questEndLevel, animEndless;

    // --- Frame-stepped routines ---
    void MoveByTime(eng::Node* targetTrans, eng::Vec3 targetPos, float time, Callback callBack);
    void MoveByPathAndTime(eng::Node* targetTrans, eng::Vec3 targetPos, float time, Callback callBack);
    void ScaleByTime(eng::Node* targetObj, eng::Vec3 targetScale, float time, Callback callBack = nullptr);
    void RotateLocal(eng::Node* obj, float startAngle, float endAndle, float time, Callback onDone);
    void ChangingFillAmount(eng::Image* myImage, float startPoint, float endPoint, float time, Callback onDone);
    void ChangingSlider(eng::Slider* slider, float startPoint, float endPoint, float time, Callback onDone);
    void FadeCanvasGroup(eng::CanvasGroup* canvasGroup, float startPoint, float endPoint, float time, Callback onDone);
    void ValueToByTime(std::function<void(float)> valueOut, float start, float end, float time,
                       Callback onDone = nullptr, eng::Node* targetTranform = nullptr);
    void CancelValueToByTime(eng::Node* targetTranform);
    void ChangeText(eng::Text* targetText, int start, int end, float time, float delay = 0,
                    Callback callBack = nullptr);
    // Writes the player's picture as "BG_Custom.png" in the data folder; null: nothing written.
    void WriteCustomBackground(const eng::SpriteImage* texture,
                               std::function<void(bool, const std::string&)> callBack = nullptr);
    static std::string CustomBackgroundPath();

    eng::Routine Move(eng::Node* targetTrans, eng::Vec3 targetPos, float time, Callback callBack);
    eng::Routine MovePath(eng::Node* targetTrans, eng::Vec3 targetPos, float time, Callback callBack);
    eng::Routine Scale(eng::Node* targetObj, eng::Vec3 targetScale, float time, Callback callBack = nullptr);
    eng::Routine Rotate(eng::Node* obj, float startAngle, float endAndle, float time, Callback onDone);
    eng::Routine MoveFillAmount(eng::Image* myImage, float startPoint, float endPoint, float time, Callback onDone);
    eng::Routine MoveSlider(eng::Slider* slider, float startPoint, float endPoint, float time, Callback onDone);
    eng::Routine IEFadeCanvasGroup(eng::CanvasGroup* canvasGroup, float startPoint, float endPoint, float time,
                                   Callback onDone);
    eng::Routine ValueTo(std::function<void(float)> valueOut, float start, float end, float time,
                         Callback onDone = nullptr);
    void MoveRectLocal(eng::Node* rect, eng::Vec2 target, float time, Callback onDone);
    eng::Routine MoveRect(eng::Node* rect, eng::Vec2 target, float time, Callback onDone);
    void FadeSpriteRenderer(eng::SpriteRenderer* sprite, float startPoint, float endPoint, float time,
                            Callback onDone);
    eng::Routine IEFadeSpriteRenderer(eng::SpriteRenderer* sprite, float startPoint, float endPoint, float time,
                                      Callback onDone);
    void WaitEndFame(Callback callBack);
    eng::Routine WaitFame(Callback callBack);
    // Registered value tweens of a node (tests and tools).
    size_t RegisteredValueTweens(eng::Node* targetTranform) const;

    // --- Gold indicator and close button ---
    void SetIndicatorGold_PlayerUp(bool needAnimation = false, Callback callback = nullptr);
    void SetIndicatorGold_PlayerDown();
    void MoveShopFromRight(Callback callback = nullptr);
    void HideIndicatorGold(float delay = 0);
    void ShowCloseButton(Callback onclick);
    void HideCloseButton();
    void ActiveAnimStarShop();

    // --- Reward flights ---
    // Coin burst of 6 coins; `goldEarn` is credited when the last one lands.
    void MoveGoldsNew(eng::Vec3 posBegin, int goldEarn, Callback callBack, bool setDownIndicator,
                      VirtualCurrencyFrom virtualCurrencyFrom, VirtualCurrencyValueType virtualCurrencyValueType,
                      const std::string& extendVirtualCurrencyFrom = "", bool needMoveUp = true,
                      bool needAnimationHide = false);
    void MoveGolds(eng::Vec3 posBegin, int goldEarn, Callback callBack, bool setDownIndicator,
                   VirtualCurrencyFrom virtualCurrencyFrom, VirtualCurrencyValueType virtualCurrencyValueType,
                   const std::string& extendVirtualCurrencyFrom = "", bool needMoveUp = true,
                   bool needAnimationHide = false);
    // Coin bursts for coins the caller has stored already: only the labels rise.
    void MoveGoldAndUpdateUI(eng::Vec3 posBegin, int goldEarn, Callback callBack, bool setDownIndicator,
                             VirtualCurrencyFrom = VirtualCurrencyFrom::NONE,
                             VirtualCurrencyValueType = VirtualCurrencyValueType::GAME,
                             const std::string& extendVirtualCurrencyFrom = "", bool needMoveUp = true,
                             bool needAnimationHide = false);
    void MoveGoldsAndNotCreditBalance(eng::Vec3 posBegin, int goldEarn, Callback callBack, bool setDownIndicator,
                                      VirtualCurrencyFrom = VirtualCurrencyFrom::NONE,
                                      VirtualCurrencyValueType = VirtualCurrencyValueType::GAME,
                                      const std::string& extendVirtualCurrencyFrom = "", bool needMoveUp = true,
                                      bool needAnimationHide = false);
    void MoveNumGoldAndUpdateUI(eng::Vec3 posBegin, int goldEarn, Callback callBack, bool setDownIndicator,
                                VirtualCurrencyFrom = VirtualCurrencyFrom::NONE,
                                VirtualCurrencyValueType = VirtualCurrencyValueType::GAME,
                                const std::string& extendVirtualCurrencyFrom = "", bool needMoveUp = true,
                                bool needAnimationHide = false);
    // Three icons of an item kind (item form) or of a sprite (sprite form).
    void MoveGolds(ItemFly itemFly, eng::Vec3 posBegin, Callback callBack, int speed, bool setDownIndicator,
                   VirtualCurrencyFrom virtualCurrencyFrom, VirtualCurrencyValueType virtualCurrencyValueType,
                   bool needAnimationHide = false);
    void MoveGolds(const std::string& sprite, eng::Vec3 posBegin, eng::Vec2 scal, Callback callBack, int speed,
                   bool setDownIndicator, VirtualCurrencyFrom virtualCurrencyFrom);
    void CollectBee(int numBee, eng::Vec3 posBegin, eng::Vec3 posEnd, Callback callBack, int speed,
                    VirtualCurrencyFrom virtualCurrencyFrom);
    void MoveButterfly(eng::Vec3 startPos, int value, eng::Node* root = nullptr, bool endfly = true);
    // A copy of `objectFly` (which carries an ObjectFly) flies a curve in the plane.
    void MoveCurve(eng::Node* objectFly, eng::Node* parent, eng::Vec2 posStart, eng::Vec2 posEnd, float startScale,
                   float endScale, int gold, bool endFly, eng::Node* objTransfer, float speed = 20,
                   float curve = -.4f, int smooth = 4, bool hasOffset = false);
    // An existing object flies a curve.
    void MoveCurve(eng::Node* trans, eng::Vec3 endPost, float time, Callback callBack, float deta, int dir);
    // Arc flight of an existing object; the caller starts the routine on this component.
    eng::Routine MoveArcheryByPath(eng::Node* tartgetStart, eng::Vec3 tartGetEnd, float time, Callback callBack,
                                   int dir = 1);
    void MoveBTF(eng::Node* posStart, eng::Vec3 posEnd, float time, eng::Node* root, Callback callBack = nullptr);
    // One coin icon that credits `goldValue` itself when it lands (MoveGold: the same, raising the
    // indicator first and lowering it after).
    void MoveOneGold(eng::Vec3 posBegin, int goldValue, Callback callBack, VirtualCurrencyFrom virtualCurrencyFrom,
                     VirtualCurrencyValueType virtualCurrencyValueType);
    void MoveGold(eng::Vec3 posBegin, int goldValue, Callback callBack, VirtualCurrencyFrom virtualCurrencyFrom,
                  VirtualCurrencyValueType virtualCurrencyValueType);
    // An existing object flies a curve at `speed` units a second.
    void MoveCurveBySpeed(eng::Node* trans, eng::Vec3 endPost, float speed, Callback callBack, float deta = -.4f,
                          int dir = 1);

    // A flight's start point in the space of `space` (a node of the canvas the items fly in;
    // null: the world under the main camera). Overlay dialogs hand in screen pixels, camera
    // canvases camera units: a point the camera cannot see but the screen holds is an overlay
    // point and is mapped across.
    static eng::Vec3 FlightPoint(const eng::Node* space, eng::Vec3 p);
    // The coin counter's point in that space.
    eng::Vec3 FlightTarget(const eng::Node* space) const;

    // The icon template of an item kind.
    eng::Node* IconTemplate(ItemFly itemFly) const;
    // True when the end-of-level dialog of the main mode exists.
    static bool EndLevelDialogExists();

    std::string TypeName() const override { return "MonoUtils"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class CoinForm { Credit, Relabel };
    void CoinBurst(CoinForm form, int coins, eng::Vec3 posBegin, int goldEarn, Callback callBack,
                   bool setDownIndicator, VirtualCurrencyFrom from, VirtualCurrencyValueType valueType,
                   const std::string& extend, bool needMoveUp, bool needAnimationHide);
    void PulseShopStar();
    void LaunchIcon(eng::Node* tmpl, const std::string& sprite, eng::Vec2 scal, bool spriteIcon, eng::Vec3 from,
                    eng::Vec3 to, bool last, Callback callBack, bool setDownIndicator, VirtualCurrencyFrom from_,
                    VirtualCurrencyValueType valueType, int valueGold = 0);
    eng::Routine CurveRoutine(eng::Node* trans, eng::Vec3 end, float time, Callback callBack, float offset, int dir);
    eng::Routine WriteBackgroundRoutine(std::string bytes, std::string path,
                                        std::function<void(bool, const std::string&)> callBack);
    void LowerIndicatorNow();

    struct Registered {
        eng::Handle<eng::Node> node;
        std::vector<eng::RoutineHandle> routines;
    };
    std::map<const eng::Node*, Registered> _dicTween;
};
