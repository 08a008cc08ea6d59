/*
 * Drives one letter cell: its background, the item picture it carries, and what happens when its
 * letter is revealed. InitState sets the item kind beforehand; ShowAnswer reveals at once, while
 * ShowHint can send a glow first and ends in ExcuteHint. Both mark the cell shown, then run
 * ReactByKind for the item and AnimateLetter for the letter, which finishes in ChangeSpriteCell.
 * Coins, gifts and keys are paid through BoardServices, and effects on other cells go through
 * WordRegion. Timers and tween callbacks reach the cell through handles, because it may be
 * destroyed while they wait.
 */
#include "puzzle/Cell.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Timer.h"
#include "foundation/TweenControl.h"
#include "level/MainController.h"
#include "localisation/LanguageControl.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/WordRegion.h"

namespace {
// Without a ConfigController the cell behaves as on a main level with no level reached yet; a
// reached level of 0 also turns on the first-level guide in OnButtonDicCanvas.
PlayMode Mode() { return ConfigController::instance ? ConfigController::instance->playMode : PlayMode::MAIN; }
int LevelMaxReached() { return ConfigController::instance ? ConfigController::instance->levelMaxReached : 0; }
void Show(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

// The kind is written as its enum number, so reordering TypeCell changes the dumped values.
void Cell::DumpInfo(nlohmann::json& out) const {
    out["letter"] = letter;
    out["shown"] = isShown;
    out["type"] = int(_typeCell);
}

// Records the kind and shows the matching picture, hiding the others. A cell that is already shown
// still records the kind but gets no picture. AnimGift also calls this on another cell to hand the
// gift on.
void Cell::InitState(TypeCell kind) {
    _typeCell = kind;
    // Cleared so that the next hint on this cell triggers its item again.
    _hintReacted = false;
    eng::Node* cocoon = cocoonImage ? cocoonImage->node() : nullptr;
    auto hideAll = [&] {
        Show(starBlock, false);
        Show(gift, false);
        if (cocoon) cocoon->SetActive(false);
    };
    if (isShown) {
        hideAll();
        return;
    }
    switch (kind) {
        case TypeCell::STAR:
        case TypeCell::BEE:
        case TypeCell::GOLD_SQUIRREL:
            itemInCell = starBlock;
            if (starBlock) {
                starBlock->SetActive(true);
                starBlock->localScale = {1, 1, 1};
            }
            Show(gift, false);
            if (cocoon) cocoon->SetActive(false);
            break;
        case TypeCell::GIFT:
            Show(starBlock, false);
            itemInCell = gift;
            if (gift) {
                gift->SetActive(true);
                gift->localScale = {0, 0, 1};
                // The gift pops from nothing to 0.35 and settles at 0.3, its resting scale, in 0.3
                // s altogether.
                eng::Tweens::Sequence(eng::Tweens::Scale(gift.get(), 0.35f, 0.15f), eng::Tweens::Scale(gift.get(), 0.3f, 0.15f));
            }
            if (cocoon) cocoon->SetActive(false);
            break;
        case TypeCell::BUTTER_GARDEN:
            Show(starBlock, false);
            Show(gift, false);
            if (cocoon) {
                cocoon->SetActive(true);
                cocoon->localScale = {1, 1, 1};
            }
            break;
        // These kinds have no picture among the three handled here, so everything is hidden.
        case TypeCell::NONE:
        case TypeCell::SQUIRREL:
        case TypeCell::BTF:
            hideAll();
            break;
    }
}

void Cell::InitScaleTextCell(float) {
    // The letter scales with the cell itself; only a scale left over from an animation is undone.
    if (letterText) letterText->node()->localScale = {1, 1, 1};
}

void Cell::SetBackground(const std::string& sprite, eng::Color tint) {
    if (!image) return;
    image->sprite = sprite;
    // Only the colour is taken from the tint; the image keeps its own alpha, so a half-faded cell
    // stays half faded.
    image->color = tint.WithAlpha(image->color.a);
}

// Picks the shown and not-shown sprites for a light or dark background, then applies the right one
// at once. The last-word look needs exactly one line still hidden and at least one level reached.
void Cell::SetSpriteCell(bool isBGWhite) {
    cellShow = isBGWhite ? cellShowWithBGWhite : cellShowWithBGDark;
    cellNotShow = isBGWhite ? cellNotShowWithBGWhite : cellNotShowWithBGDark;
    bool isEndWord = false;
    if (WordRegion::instance) isEndWord = WordRegion::instance->NumLineWordNotShow() == 1 && LevelMaxReached() > 0;
    ChangingImageGuide(isEndWord);
}

// The order of the tests matters: a shown cell keeps its filled sprite even in the last word, and
// a minigame cell never gets the last-word sprite here.
void Cell::ChangingImageGuide(bool isEndWord) {
    if (!image) return;
    if (isShown)
        image->sprite = cellShow;
    else if (isEndWord && Mode() != PlayMode::MINIGAME)
        image->sprite = cellEndWordShow;
    else
        image->sprite = cellNotShow;
}

void Cell::ShowImageEndWord() {
    if (image) image->sprite = cellEndWordShow;
}

void Cell::SetCocconImage(const std::string& sprite) {
    if (!cocoonImage) return;
    cocoonImage->sprite = sprite;
    // Must come before the fitting below, which would otherwise measure the size left by the
    // previous sprite.
    cocoonImage->SetNativeSize();
    // A picture larger than the cell is fitted into it, keeping its shape.
    eng::Node* pic = cocoonImage->node();
    // The room is 80% of the cell. In a 100 x 100 cell a 160 x 40 picture has ratios 0.5 and 2, so
    // k is 0.5 and it becomes 80 x 20. The cap of 1 keeps small pictures from being enlarged, and
    // the size checks avoid dividing by zero.
    eng::Vec2 room = node()->sizeDelta * 0.8f, size = pic->sizeDelta;
    if (room.x > 0 && room.y > 0 && size.x > 0 && size.y > 0) {
        float k = std::min({1.f, room.x / size.x, room.y / size.y});
        pic->sizeDelta = size * k;
    }
}

// Writes the letter and restarts the glow: alpha goes back to 1 before each 0.4 s fade, so the
// effect can be replayed.
void Cell::ShowText() {
    if (effect) {
        effect->SetActive(true);
        effect->localScale = {1, 1, 1};
        if (auto* glow = effect->GetComponent<eng::Image>()) {
            glow->color.a = 1;
            eng::Tweens::Fade(glow, 0.f, 0.4f);
        }
    }
    if (letterText) letterText->text = letter;
}

// Gives the cell its final filled look; the reveal animations end here. On a VIP board only the
// sprite and a white letter are set. Elsewhere the letter takes the board's colour, which white
// replaces when a MainController supplies the fill tint.
void Cell::ChangeSpriteCell() {
    if (image) image->sprite = cellShow;
    if (Mode() == PlayMode::VIP_PUZZLE) {
        // The VIP board keeps its own colours; without its controller the plain filled colour stays.
        if (letterText) letterText->color = eng::Color::White();
        return;
    }
    if (letterText && WordRegion::instance) letterText->color = WordRegion::instance->colorLetterSelect();
    if (MainController::instance) {
        eng::Color tint = MainController::instance->FilledCell;
        // A fully transparent image becomes opaque, as the filled cell would otherwise stay
        // invisible; any other alpha, such as 0.4, is kept.
        if (image) image->color = tint.WithAlpha(image->color.a > 0 ? image->color.a : 1);
        OriginalColor = tint;
        if (letterText) letterText->color = eng::Color::White();
    }
}

// After the delay, a filled copy of the cell grows inside it behind the letter. When it reaches
// full size it is destroyed and the cell itself takes the filled look, so the change shows no
// jump.
void Cell::ChangeAndScaleSpriteCell(float timeScale, float timeDelay) {
    auto self = eng::HandleOf(this);
    Timer::Schedule(this, timeDelay, [self, timeScale] {
        Cell* c = self.get();
        if (!c) return;
        eng::Node* copy = c->node()->Clone(c->node());
        if (!copy) return;
        copy->anchorMin = copy->anchorMax = {.5f, .5f};
        copy->anchoredPosition = {0, 0};
        copy->localRotation = 0;
        // First among the siblings means drawn first, so the letter stays visible on top of the
        // growing copy.
        copy->SetAsFirstSibling();
        if (auto* img = copy->GetComponent<eng::Image>()) {
            img->sprite = c->cellShow;
            if (MainController::instance) img->color = MainController::instance->FilledCell;
        }
        // The clone brings along the letter and item nodes; they are switched off so that only the
        // background grows.
        for (auto& ch : copy->children()) ch->SetActive(false);
        // The copy sits inside the cell, so its full size is local scale 1.
        copy->localScale = {0.3f, 0.3f, 1};
        eng::Tweens::Scale(copy, 1.f, timeScale).SetEase(eng::Ease::OutBack).OnComplete([self, h = copy->handle()] {
            if (h) h->Destroy();
            if (Cell* cc = self.get()) cc->ChangeSpriteCell();
        });
    });
}

// Grows the letter from zero to 1.2 times its remembered scale, then back to that scale, one step
// a frame. The clamp absorbs the last step: at 0.016 s a frame and 0.2 s up, t gains 0.08 each
// time and passes 1 at 1.04 on the thirteenth. The filled look comes only after both phases, or at
// once when there is no letter.
eng::Routine Cell::ScaleLetter(eng::Vec3 remembered, float timeUp, float timeDown) {
    eng::Node* n = letterText ? letterText->node() : nullptr;
    if (n) {
        eng::Vec3 big = remembered * 1.2f;
        float t = 0;
        while (t < 1) {
            t += eng::Time::deltaTime / timeUp;
            n->localScale = eng::Vec3::Lerp({0, 0, 0}, big, std::clamp(t, 0.f, 1.f));
            co_await eng::NextFrame{};
        }
        t = 0;
        while (t < 1) {
            t += eng::Time::deltaTime / timeDown;
            n->localScale = eng::Vec3::Lerp(big, remembered, std::clamp(t, 0.f, 1.f));
            co_await eng::NextFrame{};
        }
    }
    ChangeSpriteCell();
}

void Cell::AnimateLetter(bool hasScaleText) {
    ShowText();
    if (!hasScaleText || !letterText) {
        ChangeSpriteCell();
        return;
    }
    eng::Node* n = letterText->node();
    eng::Vec3 remembered = n->localScale;
    // A letter still at zero, for instance from a run that has just started, would otherwise be
    // animated back to zero and stay invisible.
    if (remembered.x == 0) remembered = {1, 1, 1};
    n->localScale = {0, 0, 0};
    StartRoutine(ScaleLetter(remembered, 0.2f, 0.2f));
}

// Scales the whole cell up by factor and back to its starting scale, each way taking half seconds;
// AnimateEndLetterFinish with 0.075 thus lasts about 0.15 s. The callback runs after the cell has
// returned to its size.
eng::Routine Cell::Bounce(float factor, float half, std::function<void()> done, bool endWord) {
    eng::Node* n = node();
    eng::Vec3 start = n->localScale;
    eng::Vec3 big = start * factor;
    float t = 0;
    while (t < 1) {
        t += eng::Time::deltaTime / half;
        n->localScale = eng::Vec3::Lerp(start, big, std::clamp(t, 0.f, 1.f));
        co_await eng::NextFrame{};
    }
    t = 0;
    while (t < 1) {
        t += eng::Time::deltaTime / half;
        n->localScale = eng::Vec3::Lerp(big, start, std::clamp(t, 0.f, 1.f));
        co_await eng::NextFrame{};
    }
    // Checked at the end rather than the start, because the cell may be revealed during the bounce
    // and must then keep its filled sprite.
    if (endWord && !isShown) ShowImageEndWord();
    if (done) done();
}

void Cell::AnimateEndLetterFinish(std::function<void()> callback) { StartRoutine(Bounce(1.1f, 0.075f, std::move(callback), false)); }

void Cell::AnimateWordEndShowEffect() { StartRoutine(Bounce(1.25f, 0.15f, nullptr, true)); }

// Reveals the cell at once for an answer. A highlighted cell first drops its raised sorting. The
// ad buttons go too, since a shown letter can no longer be offered for a video.
void Cell::ShowAnswer(bool hasScaleText) {
    if (isCellHightLight) OffButtonDicCanvas();
    isShown = true;
    ReactByKind();
    AnimateLetter(hasScaleText);
    if (gift && gift->activeSelf()) gift->SetActive(false);
    if (MainController::instance) MainController::instance->HideIntrolRewardInCell();
    ToggleAdsInCell(true);
}

void Cell::ShowHint(bool hasEffect) {
    if (isShown) return;
    // Set before the glow takes off, so a second hint during the wait is turned away by the check
    // above.
    isShown = true;
    // ExcuteHint can run twice for one hint, on landing and from the timer below; this flag lets
    // only the first run trigger the item.
    _hintReacted = false;
    if (MainController::instance) MainController::instance->HideIntrolRewardInCell();
    ToggleAdsInCell(true);
    if (!hasEffect) {
        ExcuteHint(false);
        return;
    }
    if (MainController::instance) {
        // The flight lands about 0.5 s later (rise 0.2 s while waiting 0.3 s, then 0.2 s of curve).
        eng::Node* from = MainController::instance->hintButton.get();
        // Without a hint button the glow starts from the cell's parent, and failing that from the
        // cell itself.
        if (!from) from = node()->parent();
        eng::Node* fly = eng::Node::Create("EffectHint", from ? from : node());
        auto* img = fly->AddComponent<eng::Image>();
        img->sprite = "glow";
        img->raycastTarget = false;
        fly->sizeDelta = {60, 60};
        fly->localScale = eng::Vec3{0.8f, 0.8f, 1} * scaleCell;
        auto self = eng::HandleOf(this);
        auto flyH = fly->handle();
        eng::Vec3 up = fly->position() + eng::Vec3{0, 200, 0};
        eng::Sequence seq = eng::Tweens::Sequence();
        seq.Append(eng::Tweens::Move(fly, up, 0.2f)).AppendInterval(0.1f).Append(eng::Tweens::Move(fly, node()->position(), 0.2f));
        seq.OnComplete([self, flyH] {
                if (Cell* c = self.get()) {
                    c->EffectHintShowDone();
                    BoardServices::Get().PlaySound(Sound::Others::HintHit);
                }
                // The glow stays on the cell for 0.2 s after landing before it is removed.
                if (eng::Node* f = flyH.get()) eng::Tweens::DelayedCall(eng::TargetOf(f), 0.2f, [flyH] {
                    if (flyH) flyH->Destroy();
                });
            });
    }
    // With a MainController the glow has normally landed at 0.5 s, and this call repeats the
    // reveal without the letter scaling or the item reaction. Without one there is no flight, and
    // this is the call that reveals the letter.
    auto self = eng::HandleOf(this);
    Timer::Schedule(this, 0.8f, [self] {
        if (Cell* c = self.get()) c->ExcuteHint(false);
    });
}

void Cell::ExcuteHint(bool hasScaleText) {
    // Has to be read before AnimateLetter, which sets the letter's scale to zero.
    if (letterText) originLetterScale = letterText->node()->localScale;
    if (!_hintReacted) {
        _hintReacted = true;
        ReactByKind();
    }
    AnimateLetter(hasScaleText);
    if (gift && gift->activeSelf()) gift->SetActive(false);
}

void Cell::EffectHintShowDone() {
    ExcuteHint(true);
    CreateEffectStar();
}

// Runs the effect of the item under the letter. The kind must still be set at this point; several
// of the handlers clear it so that the item is not paid again.
void Cell::ReactByKind() {
    switch (_typeCell) {
        case TypeCell::STAR:
        case TypeCell::BEE:
        case TypeCell::GOLD_SQUIRREL: AnimateStar(); break;
        case TypeCell::SQUIRREL:
            if (WordRegion::instance) WordRegion::instance->SquirrelBreak(this);
            break;
        case TypeCell::GIFT: AnimGift(); break;
        case TypeCell::BTF: AnimBTF(); break;
        case TypeCell::BUTTER_GARDEN: AnimCocoon(); break;
        default: break;
    }
}

eng::Routine Cell::ShrinkStarBlock() {
    eng::Node* star = starBlock.get();
    if (star) {
        eng::Vec3 from = star->localScale;
        float t = 0;
        while (t < 1) {
            t += eng::Time::deltaTime / 0.15f;
            star->localScale = eng::Vec3::Lerp(from, {0, 0, 0}, std::clamp(t, 0.f, 1.f));
            co_await eng::NextFrame{};
        }
    }
    // Runs even when there is no star block, so the kind is cleared in both cases, after the
    // shrink if there is one.
    _typeCell = TypeCell::NONE;
}

// The coin is credited before its flight starts, so the balance does not depend on the animation
// finishing.
void Cell::AnimateStar() {
    BoardServices::Get().CreditBalance(1);
    eng::Vec3 from = letterText ? letterText->node()->position() : node()->position();
    BoardServices::Get().FlyCoin(from);
    StartRoutine(ShrinkStarBlock());
}

// Counts the gift for the day, then asks the board for the next cell to carry one; if it returns
// none, no further gift appears. Without a board the kind is simply cleared.
void Cell::AnimGift() {
    if (_typeCell != TypeCell::GIFT) return;
    auto& s = BoardServices::Get();
    s.SetDailyItemCollected(s.GetDailyItemCollected() + 1);
    // The counter in the daily header shows the new count when the butterfly lands.
    if (auto* mono = MonoUtils::instance) mono->MoveButterfly(node()->position(), 1);
    if (!WordRegion::instance) {
        _typeCell = TypeCell::NONE;
        return;
    }
    if (Cell* next = WordRegion::instance->GetNextCellForGift(this)) next->InitState(TypeCell::GIFT);
}

// The key is collected from the cell first; it is added to the count of the key event only while
// that event accepts keys.
void Cell::AnimBTF() {
    auto& s = BoardServices::Get();
    s.CollectKey(this);
    if (s.CanClaimKeyItem()) s.AddKey();
}

// The cocoon leaves the revealed cell and is counted for the garden.
void Cell::AnimCocoon() {
    // Cleared before the cocoon is counted, so a second reaction finds no item and the cocoon is
    // collected once.
    _typeCell = TypeCell::NONE;
    if (eng::Node* cocoon = cocoonImage ? cocoonImage->node() : nullptr) {
        eng::Handle<eng::Node> h = cocoon->handle();
        eng::Tweens::Scale(cocoon, 0.f, 0.25f).OnComplete([h] {
            if (h) h->SetActive(false);
        });
    }
    BoardServices::Get().CollectCocoon(this);
}

void Cell::CreateEffectStar() {
    // The sparks are decoration only, so low-end devices skip them.
    if (BoardServices::Get().IsDeviceLevelLow()) return;
    // Four small sparks fly out from the corners and fade.
    eng::Node* burst = eng::Node::Create("EffectTrueAnswer", node());
    burst->sizeDelta = {110, 110};
    const eng::Vec2 dirs[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (eng::Vec2 d : dirs) {
        eng::Node* spark = eng::Node::Create("Spark", burst);
        spark->sizeDelta = {26, 26};
        // Each spark starts 30 units out on both axes and ends at 75: the first one goes from (30,
        // 30) to (75, 75).
        spark->anchoredPosition = d * 30.f;
        auto* img = spark->AddComponent<eng::Image>();
        img->sprite = "glow";
        img->raycastTarget = false;
        img->color = eng::Color(1, 0.96f, 0.7f, 1);
        eng::Tweens::AnchorPos(spark, d * 75.f, 0.6f).SetEase(eng::Ease::OutCubic);
        eng::Tweens::Fade(img, 0.f, 0.6f);
    }
    // The sparks are done after 0.6 s; destroying their parent at 1 s removes all four together.
    eng::Tweens::DelayedCall(eng::TargetOf(burst), 1.f, [h = burst->handle()] {
        if (h) h->Destroy();
    });
}

// Sends a glow from the power-up's start point, or the parent if there is none, to this cell in
// 0.5 s and runs the callback on landing. The callback does not depend on the cell still existing,
// so the caller has to guard what it captures.
void Cell::EffectFlash(std::function<void()> callback) {
    MainController* mc = MainController::instance;
    eng::Node* from = mc && mc->pointBeginPowup ? mc->pointBeginPowup.get() : node()->parent();
    eng::Node* comet = eng::Node::Create("CometEffect", from ? from : node());
    comet->anchoredPosition = {0, 0};
    // Minigame cells are sized by their node's scale, the others by scaleCell.
    float size = Mode() == PlayMode::MINIGAME ? node()->localScale.x : scaleCell;
    comet->sizeDelta = eng::Vec2{90, 90} * size;
    auto* img = comet->AddComponent<eng::Image>();
    img->sprite = "glow";
    img->raycastTarget = false;
    auto h = comet->handle();
    eng::Tweens::Move(comet, node()->position(), 0.5f).SetEase(eng::Ease::Linear).OnComplete([h, callback] {
        if (callback) callback();
        // The handle is resolved after the callback, which may itself have removed the comet.
        if (eng::Node* c = h.get()) eng::Tweens::DelayedCall(eng::TargetOf(c), 1.f, [h] {
            if (h) h->Destroy();
        });
    });
}

void Cell::MoveCellByPickUp(Cell* target, float force, float time) {
    if (!target) return;
    // Points from the target to this cell, so the cell is pushed away from it. The vector is not
    // normalised: a cell twice as far away is pushed twice as hard.
    eng::Vec3 dir = node()->position() - target->node()->position();
    StartRoutine(Shove(dir * (_speed * force), time));
    float hi = _maxAngleRotateByPickUp * force;
    // The random range is at most one _maxAngleRotateByPickUp wide and never negative. If that
    // were 10, a force of 1.5 would give 5 to 15 and a force of 0.5 would give 0 to 5.
    float angle = eng::Random::Range(std::max(0.f, hi - _maxAngleRotateByPickUp), hi);
    // The tilt goes out and back as preset tweens, registered under the cell like the others.
    TweenControl::GetInstance()->LocalRotate(
        node(), {0, 0, angle}, time * 0.5f,
        [h = eng::Handle<eng::Node>(node()), time] {
            if (h) TweenControl::GetInstance()->LocalRotate(h.get(), {0, 0, 0}, time * 0.5f, nullptr, EaseType::Linear);
        },
        EaseType::Linear);
}

// Moves the cell out for half the time and back for the other half. At a steady 0.02 s a frame, a
// time of 0.4 gives 10 steps each way.
eng::Routine Cell::Shove(eng::Vec3 step, float time) {
    eng::Node* n = node();
    eng::Vec3 home = n->position();
    for (int pass = 0; pass < 2; ++pass) {
        float sign = pass == 0 ? 1.f : -1.f;
        // The frame time is tested first because the limit divides by it; a frame time of zero, as
        // when time is stopped, ends the pass.
        for (int i = 0; eng::Time::deltaTime > 0 && i < time * 0.5f / eng::Time::deltaTime; ++i) {
            n->SetPosition(n->position() + step * (sign * eng::Time::deltaTime));
            co_await eng::WaitForEndOfFrame{};
        }
    }
    // Frame times vary, so the steps out and back rarely cancel exactly; the stored position
    // removes the drift.
    n->SetPosition(home);
}

// Lifts the item's picture above its surroundings. The canvas is added on the first click and
// reused afterwards.
void Cell::OnCellTargetClick() {
    eng::Node* item = itemInCell.get();
    if (!item) return;
    auto* canvas = item->GetComponent<eng::Canvas>();
    if (!canvas) canvas = item->AddComponent<eng::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = 5;
}

// Raises the dictionary button. While no level has been reached it also plays the guide: a blank
// copy beside the cell grows to full size, then the cell takes the guide sprite. With a delay of
// 0.3 the growth starts at 0.45 s and ends at 0.7 s.
void Cell::OnButtonDicCanvas(float delay) {
    if (btnDicInCell) {
        btnDicInCell->overrideSorting = true;
        btnDicInCell->sortingLayerName = "UI2";
        btnDicInCell->sortingOrder = 6;
    }
    if (LevelMaxReached() != 0) return;
    eng::Node* copy = node()->Clone(node()->parent());
    if (!copy) return;
    if (auto* img = copy->GetComponent<eng::Image>()) img->sprite = spriteGuide;
    for (auto& ch : copy->children()) ch->SetActive(false);
    copy->localScale = {0, 0, 1};
    auto self = eng::HandleOf(this);
    eng::Tweens::Scale(copy, 1.f, 0.25f).SetEase(eng::Ease::OutBack).SetDelay(delay + 0.15f).OnComplete([self, h = copy->handle()] {
        if (h) h->Destroy();
        if (Cell* c = self.get()) {
            if (c->image) c->image->sprite = c->spriteGuide;
        }
    });
    isCellHightLight = true;
}

// Raises the button without the guide copy, whatever level was reached, and sets the flag that
// makes ShowAnswer lower it again.
void Cell::HighLightCell() {
    if (btnDicInCell) {
        btnDicInCell->overrideSorting = true;
        btnDicInCell->sortingLayerName = "UI2";
        btnDicInCell->sortingOrder = 6;
    }
    isCellHightLight = true;
}

void Cell::OffButtonDicCanvas() {
    // Layer and order keep their values but have no effect while the override is off.
    if (btnDicInCell) btnDicInCell->overrideSorting = false;
}

// Opens the dictionary on the words running through this cell, for language id 0 only. Lines
// outside the answer list, or that the board does not allow yet, are skipped; if none is left, no
// dialog opens.
void Cell::ShowDictionary() {
    if (LanguageControl::CurrentId() != 0) return;
    WordRegion* board = WordRegion::instance;
    if (!board) return;
    std::vector<std::string> words;
    for (int line : indexLineWord) {
        if (line < 0 || line >= int(board->answer.size()) || !board->CheckShowDictionary(line)) continue;
        std::string w(LevelGrid::Trim(board->answer[line], " \t\r\n"));
        // Lower case makes the duplicate check work: "CAT " and "cat" become one entry. The
        // unsigned char parameter matters because tolower is undefined for negative values.
        std::transform(w.begin(), w.end(), w.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(w);
    }
    if (words.empty()) return;
    if (ConfigController::instance) {
        // Stored before the dialog is shown, so the word list and the flag are in place when it
        // opens.
        ConfigController::instance->ListWordPass = words;
        ConfigController::instance->IsShowDicByClickCell = true;
    }
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::dictionary, DialogShow::REPLACE_CURRENT);
    // The whole board is cleared of its raised buttons and handle nodes, not just the clicked
    // cell.
    for (auto& h : board->listCell) {
        if (!h) continue;
        h->OffButtonDicCanvas();
        Show(h->handle, false);
    }
    if (MainController::instance) MainController::instance->OnDicInWordFirstClick();
}

// Passing true hides both ad buttons. Otherwise exactly one of them is chosen: the explaining
// dialog's button by default, or the direct one once the player has ticked "do not show again".
void Cell::ToggleAdsInCell(bool isOffAll) {
    if (isOffAll) {
        Show(buttonShowAdsReady, false);
        Show(buttonShowDialogAdsIncell, false);
        return;
    }
    bool dontShow = Prefs::IsDontShowAgainLetterInCell();
    Show(buttonShowAdsReady, dontShow);
    Show(buttonShowDialogAdsIncell, !dontShow);
}

void Cell::ShowDialogGetAdsInCell() {
    // The intro hint is put away first so that it does not linger under the dialog that explains
    // the same offer.
    if (MainController::instance) MainController::instance->HideIntroReward5s();
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::RewardIncellDialog, DialogShow::REPLACE_CURRENT);
}
