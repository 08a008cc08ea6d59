#include "events/IconEvent.h"

#include <charconv>

#include "engine/ui/Text.h"
#include "level/MainController.h"
#include "foundation/TweenControl.h"
#include "puzzle/WordRegion.h"

eng::Node* IconEvent::Badge() const {
    switch (iconPosition) {
        case IconPosition::LEFT: return leftBlock.get();
        case IconPosition::RIGHT: return rightBlock.get();
    }
    return nullptr;
}

eng::Text* IconEvent::ValueText() const {
    switch (iconPosition) {
        case IconPosition::LEFT: return valueLeftText.get();
        case IconPosition::RIGHT: return valueRightText.get();
    }
    return nullptr;
}

float IconEvent::HiddenX() const { return iconPosition == IconPosition::RIGHT ? rectXRight : rectXLeft; }

void IconEvent::Init() {
    if (iconPosition == IconPosition::RIGHT) {
        if (leftBlock) leftBlock->SetActive(false);
        if (rightBlock) {
            rightBlock->SetActive(true);
            rightBlock->anchoredPosition = {rectXRight, 0};
        }
    } else {
        if (leftBlock) {
            leftBlock->SetActive(true);
            leftBlock->anchoredPosition = {rectXLeft, 0};
        }
        if (rightBlock) rightBlock->SetActive(false);
    }
    if (icon) icon->SetActive(true);
}

void IconEvent::SetValue(int value) { SetValue(std::to_string(value)); }

void IconEvent::SetValue(const std::string& value) {
    if (auto* t = ValueText()) t->text = value;
}

int IconEvent::GetValue() const {
    auto* t = ValueText();
    if (!t) return 0;
    int v = 0;
    std::from_chars(t->text.data(), t->text.data() + t->text.size(), v);
    return v;
}

// A right-edge acorn count stays in once the level is complete.
bool IconEvent::StaysIn() const {
    if (!autoHide) return true;
    return iconPosition == IconPosition::RIGHT && _iconEventType == IconEventType::ACORN && WordRegion::instance &&
           WordRegion::instance->LevelComplete();
}

void IconEvent::EndSlideOut() {
    if (onHideDone) onHideDone();
    _onShow = false;
    if (iconPosition == IconPosition::LEFT) node()->SetActive(false);
}

void IconEvent::SlideOut(float delay) {
    eng::Node* b = Badge();
    auto* tc = TweenControl::GetInstance();
    if (!b || !tc) return;
    eng::Handle<IconEvent> self = eng::HandleOf(this);
    tc->MoveRectX(b, HiddenX(), _timeMove, [self] {
        if (self) self->EndSlideOut();
    }, EaseType::Linear, delay);
}

void IconEvent::Show() {
    if (_onShow && !autoHide) return;
    if (auto* mc = MainController::instance; mc && mc->beeButton && mc->beeButton->activeSelf()) mc->beeButton->SetActive(false);
    node()->SetActive(true);
    eng::Node* b = Badge();
    auto* tc = TweenControl::GetInstance();
    if (!b) return;
    if (_onShow) {
        if (tc) tc->KillTweener(b, false);
        b->anchoredPosition = {0, 0};
        if (onShowDone) onShowDone();
        if (StaysIn()) return;
        SlideOut(timeShow);
        return;
    }
    _onShow = true;
    b->anchoredPosition = {HiddenX(), 0};
    if (!tc) return;
    eng::Handle<IconEvent> self = eng::HandleOf(this);
    tc->MoveRectX(b, 0, _timeMove, [self] {
        if (!self) return;
        if (self->onShowDone) self->onShowDone();
        if (!self->StaysIn()) self->SlideOut(self->timeShow);
    });
}

void IconEvent::Hide() {
    eng::Node* b = Badge();
    if (!b) return;
    if (!_onShow) {
        b->anchoredPosition = {HiddenX(), 0};
        if (iconPosition == IconPosition::LEFT) node()->SetActive(false);
        return;
    }
    if (auto* tc = TweenControl::GetInstance()) tc->KillTweener(b, false);
    b->anchoredPosition = {0, 0};
    SlideOut(0);
}
