/*
 * Shows the word being selected, as text and as a row of letter tiles, or a short notice instead
 * of it. SetIndexes turns wheel places into letters using the word Pan stores here in place order,
 * then rebuilds the text and tiles. Showing a notice hides the word box and FadeIn hides the
 * notice, and both first stop running tweens, so a fade left from the previous state can't act on
 * the new one. Tiles can be claimed one at a time through TakeTile; rebuilding the row forgets the
 * claims.
 */
#include "puzzle/TextPreview.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "foundation/ConfigController.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "modes/PanVipPuzzle.h"

namespace {
constexpr float kBackgroundShare = 0.58f, kBackgroundPad = 50;
}

void TextPreview::Start() {
    MainController::OnInitStart.Subscribe(lifetime(), [this] { InitStart(); });
    // Also run once directly, so the colours and hidden boxes are in place before the next level
    // start.
    InitStart();
}

void TextPreview::OnDestroy() {
    MainController::OnInitStart.UnsubscribeOwner(lifetime());
    // Leaves the pointer alone if another preview has taken it over.
    if (instance == this) instance = nullptr;
}

// Null when the box or its CanvasGroup is missing, so callers test the result before fading.
eng::CanvasGroup* TextPreview::ContentGroup() const {
    return content ? content->GetComponent<eng::CanvasGroup>() : nullptr;
}

eng::CanvasGroup* TextPreview::NotifyGroup() const {
    return contentNotify ? contentNotify->GetComponent<eng::CanvasGroup>() : nullptr;
}

// Without a MainController the colours stay as they were, but both boxes are still hidden.
void TextPreview::InitStart() {
    if (auto* mc = MainController::instance) {
        if (backgroundRT)
            if (auto* img = backgroundRT->GetComponent<eng::Image>()) img->color = mc->FilledCell;
        answerColor = mc->FilledCell;
        wrongColor = mc->FilledCell;
    }
    if (content) content->SetActive(false);
    if (contentNotify) contentNotify->SetActive(false);
}

// With word "TCA", places {1, 2, 0} spell "CAT". Places outside the word are skipped, so the
// result can be shorter than the selection.
void TextPreview::SetIndexes(const std::vector<int>& places) {
    // VIP mode reads word_2 and maps each place through PanVipPuzzle; while word_2 is empty it
    // falls back to the ordinary word.
    bool vip = ConfigController::instance && ConfigController::instance->playMode == PlayMode::VIP_PUZZLE &&
               !word_2.empty();
    std::string built;
    for (int place : places) {
        if (vip) {
            int piece = PanVipPuzzle::instance ? PanVipPuzzle::instance->GetIndexForWord(place) : place;
            if (piece >= 0 && piece < int(word_2.size())) built += word_2[size_t(piece)];
        } else if (place >= 0 && place < int(word.size())) {
            built += word[size_t(place)];
        }
    }
    SetText(built);
    SetCellText(built);
}

void TextPreview::SetCellText(const std::string& cellWord) {
    // The claims refer to the old tiles, so they go before the row is rebuilt.
    takenTiles_.clear();
    if (!blockBoder) return;
    for (auto& child : blockBoder->children()) child->Destroy();
    for (char ch : cellWord) {
        eng::Node* tile = eng::Templates::Instantiate(OneLetterPreviewPrefab, blockBoder.get());
        if (!tile) break;
        tile->localScale = {1, 1, 1};
        if (tile->childCount() > 0)
            if (auto* t = tile->GetChild(0)->GetComponent<eng::Text>()) {
                t->text = std::string(1, char(std::toupper(static_cast<unsigned char>(ch))));
                t->color = eng::Color::White();
            }
    }
    float n = float(cellWord.size());
    // The background grows more slowly than the row: three letters make a row three tiles wide and
    // a background of 1.74 tile widths plus 50. An empty word leaves a row of width 0 and a
    // background of 50.
    float bg = kBackgroundShare * kTileWidth * n + kBackgroundPad;
    blockBoder->sizeDelta.x = kTileWidth * n;
    if (backgroundRT) backgroundRT->sizeDelta.x = bg;
    if (backgroundAnswer) backgroundAnswer->node()->sizeDelta.x = bg;
}

std::vector<eng::Text*> TextPreview::TileTexts() const {
    std::vector<eng::Text*> out;
    if (!blockBoder) return out;
    for (auto& tile : blockBoder->children())
        if (!tile->destroyed() && tile->childCount() > 0)
            if (auto* t = tile->GetChild(0)->GetComponent<eng::Text>()) out.push_back(t);
    return out;
}

// Counts tiles that are neither destroyed nor claimed and still hang under the row; a tile moved
// to another parent no longer counts.
int TextPreview::TilesLeft() const {
    if (!blockBoder) return 0;
    int n = 0;
    for (auto& tile : blockBoder->children())
        if (!tile->destroyed() && tile->parent() == blockBoder.get() &&
            std::find(takenTiles_.begin(), takenTiles_.end(), tile->handle()) == takenTiles_.end())
            ++n;
    return n;
}

// Hands out the first unclaimed tile, so repeated calls follow the order of the letters, and
// returns null once none are left. The tile isn't detached here; the entry in takenTiles_ is what
// stops the next call from returning it again.
eng::Node* TextPreview::TakeTile() {
    if (!blockBoder) return nullptr;
    for (auto& tile : blockBoder->children()) {
        if (tile->destroyed() || std::find(takenTiles_.begin(), takenTiles_.end(), tile->handle()) != takenTiles_.end())
            continue;
        takenTiles_.push_back(tile->handle());
        return tile.get();
    }
    return nullptr;
}

void TextPreview::SetActive(bool show) {
    // An empty text keeps the box hidden even when show is true, so the text has to be set before
    // this call.
    if (content) content->SetActive(show && !GetText().empty());
}

void TextPreview::SetText(const std::string& textStr) {
    text = textStr;
    if (textLabel) textLabel->text = textStr;
}

void TextPreview::SetInnerColor(eng::Color c) {
    if (backgroundAnswer) backgroundAnswer->color = c;
}

// Shows the box at full opacity at once, with no animation. Stopping the tweens first matters: a
// fade left over from FadeContent would otherwise go on to hide the box again, and the notice's
// timers, which run on this component, would keep going.
void TextPreview::FadeIn() {
    if (auto* g = NotifyGroup()) eng::Tweens::KillTweensOf(g);
    eng::Tweens::KillTweensOf(this);
    if (contentNotify) contentNotify->SetActive(false);
    if (content) {
        eng::Tweens::KillTweensOf(content.get());
        content->SetActive(true);
    }
    if (auto* g = ContentGroup()) {
        eng::Tweens::KillTweensOf(g);
        g->alpha = 1;
    }
}

// Hides the box at once. A stopped fade may leave the alpha part way, which FadeIn sets back to 1.
void TextPreview::FadeOut() {
    if (auto* g = ContentGroup()) eng::Tweens::KillTweensOf(g);
    if (content) {
        eng::Tweens::KillTweensOf(content.get());
        content->SetActive(false);
    }
}

// An ordinary word waits for the delay and then fades in 0.2 seconds. An extra word ignores the
// delay: its text fades while the backgrounds swell and collapse.
void TextPreview::FadeContent(float delay, bool isExtraWord) {
    if (!content) return;
    eng::Node* box = content.get();
    eng::Tweens::KillTweensOf(box);
    box->localScale = {1, 1, 1};
    if (isExtraWord) {
        eng::Node* inner = backgroundAnswer ? backgroundAnswer->node() : nullptr;
        eng::Node* outer = backgroundRT.get();
        // Sizes are noted before the collapse so that restore can put them back for the next word.
        eng::Vec2 innerSize = inner ? inner->sizeDelta : eng::Vec2{}, outerSize = outer ? outer->sizeDelta : eng::Vec2{};
        if (auto* g = textCanvasGroup.get()) eng::Tweens::Fade(g, 0, 0.1f);
        auto restore = [this, box, inner, outer, innerSize, outerSize, h = eng::Handle<eng::Node>(box)] {
            if (!h) return;
            for (auto [n, size] : {std::pair{inner, innerSize}, std::pair{outer, outerSize}}) {
                if (!n) continue;
                n->sizeDelta = size;
                n->localScale = {1, 1, 1};
            }
            if (auto* g = textCanvasGroup.get()) g->alpha = 1;
            box->SetActive(false);
        };
        for (eng::Node* bgNode : {inner, outer}) {
            if (!bgNode) continue;
            eng::Tweens::To<eng::Vec2>([bgNode] { return bgNode->sizeDelta; },
                                       [bgNode](eng::Vec2 s) { bgNode->sizeDelta = s; }, eng::Vec2{100, 100}, 0.2f)
                .SetTarget(eng::TargetOf(bgNode));
            eng::Tweens::Scale(bgNode, 1.3f, 0.05f);
            // The swell to 1.3 takes 0.05 seconds and the shrink starts right after it, ending at
            // 0.25, when the 0.2 second resize is already over. Restore hangs on the outer
            // background alone, so it runs once.
            auto shrink = eng::Tweens::Scale(bgNode, 0.3f, 0.2f).SetDelay(0.05f);
            if (bgNode == outer) shrink.OnComplete(restore);
        }
        // With no outer background there is no shrink to wait for, so the box is reset and hidden
        // straight away.
        if (!outer) restore();
        return;
    }
    eng::CanvasGroup* g = ContentGroup();
    if (!g) return;
    eng::Tweens::Fade(g, 0, 0.2f).SetDelay(delay).OnComplete([g, box, h = eng::Handle<eng::Node>(box)] {
        if (!h) return;
        // Opacity returns to full before the box is hidden, so the next showing doesn't start
        // transparent.
        g->alpha = 1;
        box->SetActive(false);
    });
}

void TextPreview::AnimScaleContent() {
    Timer::Schedule(this, 0.01f, [this] {
        if (!content) return;
        eng::Node* box = content.get();
        eng::Tweens::KillTweensOf(box);
        // Back to normal size first, so a repeated call doesn't start its pulse from a half-grown
        // box.
        box->localScale = {1, 1, 1};
        eng::Tweens::Sequence(eng::Tweens::Scale(box, 1.2f, 0.1f), eng::Tweens::Scale(box, 1.f, 0.1f));
    });
}

// Swings the box to -5, 5, -2.5 and back to 0, about 0.3 seconds in all. The box is tested again
// after each wait because it may be destroyed between frames.
eng::Routine TextPreview::Shake() {
    eng::Handle<eng::Node> box = content;
    const float x = 0, strength = 5;
    const struct { float to, time; } steps[] = {
        {x - strength, 0.05f}, {x + strength, 0.1f}, {x - strength / 2, 0.1f}, {x, 0.05f}};
    for (auto step : steps) {
        if (!box) co_return;
        float from = box->anchoredPosition.x, t = 0;
        while (t < 1) {
            // With 0.02 second frames a 0.05 second leg goes 0.4, 0.8, then 1.2 clamped to 1, so
            // each leg ends exactly on its target.
            t = eng::Clamp01(t + eng::Time::deltaTime / step.time);
            if (!box) co_return;
            box->anchoredPosition.x = eng::Lerp(from, step.to, t);
            co_await eng::NextFrame{};
        }
    }
    if (box) box->anchoredPosition.x = x;
}

void TextPreview::VibratePreviewText() {
    if (!content) return;
    // Centres the box first, since an earlier shake may have left it off to one side.
    content->anchoredPosition.x = 0;
    StartRoutine(Shake());
}

void TextPreview::ShowNotify(const std::string& message, bool isWordLength) {
    if (auto* g = ContentGroup()) eng::Tweens::KillTweensOf(g);
    if (content) content->SetActive(false);
    if (textNotify) textNotify->text = message;
    if (backgroundNotify) backgroundNotify->sizeDelta.x = isWordLength ? kNoticeWidthWordLength : kNoticeWidth;
    // Stops both stages of an earlier notice, which run on this component, so the new message gets
    // its full time.
    eng::Tweens::KillTweensOf(this);
    if (auto* g = NotifyGroup()) {
        eng::Tweens::KillTweensOf(g);
        g->alpha = 1;
    }
    if (contentNotify) contentNotify->SetActive(true);
    // The notice holds for a second (its opacity barely moves), then fades out.
    auto self = eng::TargetOf(this);
    // The second stage starts from the first one's completion, so a notice lasts 1.4 seconds.
    // Afterwards its box stays active at zero opacity until FadeIn or InitStart switches it off.
    eng::Tweens::FromTo<float>([this](float v) { OnUpdateNotifyDelay(v); }, 1.f, 0.9f, 1.f)
        .SetTarget(self)
        .OnComplete([this, self] {
            eng::Tweens::FromTo<float>([this](float v) { OnUpdateNotify(v); }, 1.f, 0.f, 0.4f).SetTarget(self);
        });
}

void TextPreview::OnUpdate(float value) {
    if (auto* g = ContentGroup()) g->alpha = value;
}

// Looks the group up on each tick, so a missing notice box just means no change.
void TextPreview::OnUpdateNotify(float value) {
    if (auto* g = NotifyGroup()) g->alpha = value;
}

void TextPreview::OnUpdateNotifyDelay(float value) { OnUpdateNotify(value); }
