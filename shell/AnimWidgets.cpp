/*
 * Small components that change their object through frame updates, a coroutine or tweens, plus a
 * slot-machine row made of SpinNumber digits. SlotDigits::Build gives each digit a looping clip
 * whose end event calls CheckTop and then SetResult. RollTo sets the targets and starts the
 * animators; a delayed call later sets stop, which lets CheckTop end the roll once the target
 * digit is showing. The tween callbacks and delayed calls test a lifetime token or a handle before
 * they touch a component.
 */
#include "shell/AnimWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Sound.h"
#include "foundation/UiKit.h"

void EffectShow::Awake() {
    // Kept before anything is hidden, because SetAlpha rebuilds the image's colour from it and
    // changes only the alpha.
    if (auto* img = node()->GetComponent<eng::Image>()) startColor_ = img->color;
    if (typeShow == TypeShow::FADE_ALPHA) SetAlpha(0);
    else if (typeShow == TypeShow::SCALE) node()->localScale = {0, 0, 0};
}

void EffectShow::SetAlpha(float a) {
    if (auto* group = node()->GetComponent<eng::CanvasGroup>()) group->alpha = a;
    else if (auto* img = node()->GetComponent<eng::Image>()) img->color = {startColor_.r, startColor_.g, startColor_.b, a};
}

void EffectShow::OnEnable() {
    MonoUtils* mono = MonoUtils::instance;
    if (!mono || typeShow == TypeShow::NONE) return;
    std::weak_ptr<const void> alive = lifetime();
    auto done = [this, alive] {
        if (!alive.expired()) eventDone.Raise();
    };
    if (typeShow == TypeShow::FADE_ALPHA) {
        // With neither component there is nothing to fade, and eventDone is not raised.
        if (!node()->GetComponent<eng::CanvasGroup>() && !node()->GetComponent<eng::Image>()) return;
        mono->ValueToByTime(
            [this, alive](float a) {
                if (!alive.expired()) SetAlpha(a);
            },
            0, 1, timeShow, done, node());
        return;
    }
    mono->ScaleByTime(node(), {1, 1, 1}, timeShow, done);
}

void FPSAndPing::Update() {
    float dt = eng::Time::deltaTime;
    // The first frame seeds the average; later ones move it a fifth of the way, so 0.016 followed
    // by 0.026 gives 0.018. This runs before the switch is tested, so the average is current when
    // the counter is turned on.
    smoothDelta_ = smoothDelta_ <= 0 ? dt : smoothDelta_ + (dt - smoothDelta_) * 0.2f;
    eng::Text* t = m_text.get();
    if (!ConfigController::instance || !ConfigController::instance->IsShowFPS) {
        if (t) t->node()->SetActive(false);
        return;
    }
    if (t) t->node()->SetActive(true);
    // The timer is reloaded on one frame and counted down on the following ones; the text changes
    // on the frame that brings it to zero or below.
    if (timer <= 0) timer = refresh;
    else timer -= smoothDelta_;
    if (timer > 0) return;
    // A hair of slack: 1 / (1/60) in floats is 59.99...
    avgFramerate = smoothDelta_ > 0 ? float(std::floor(1.0 / double(smoothDelta_) + 1e-4)) : 0;
    if (!t) return;
    std::string s = display;
    if (size_t at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(int(avgFramerate)));
    t->text = s;
}

void LightEffectGift::Start() {
    key = true;
    light = eng::HandleOf(node()->GetComponent<eng::Image>());
    StartRoutine(Fade(1));
}

void LightEffectGift::Update() {
    if (key) node()->localRotation += speed * eng::Time::deltaTime;
}

eng::Routine LightEffectGift::Fade(float time) {
    auto blend = [this](float from, float to, float t) {
        // 8-bit channels, as the picture's colour is stored.
        float a = std::round((from + (to - from) * std::min(t, 1.f)) * 255.f) / 255.f;
        if (auto* img = light.get()) img->color = {1, 1, 1, a};
    };
    for (float t = 0; t < 1;) {
        // Each half takes time / 2, so Fade(1) is 0.5 s out, a 0.2 s pause and 0.5 s back in. The
        // last step may carry t past 1, which blend clamps.
        t += eng::Time::deltaTime / (time / 2);
        blend(1, 0, t);
        co_await eng::NextFrame{};
    }
    co_await eng::WaitForSeconds{time / 5};
    for (float t = 0; t < 1;) {
        t += eng::Time::deltaTime / (time / 2);
        blend(0, 1, t);
        co_await eng::NextFrame{};
    }
    key = false;
    node()->SetActive(false);
}

void RotationSpin::Update() {
    // The wrap keeps the angle small, so float precision holds over a long run. The cosine is the
    // height: 60 degrees gives 0.5, 90 gives 0, and 180 gives -1, the picture upside down.
    angle = std::fmod(angle + speed * eng::Time::deltaTime, 360.f);
    node()->localScale.y = std::cos(angle * eng::kPi / 180.f);
}

void SpinNumber::Start() {
    anim = eng::HandleOf(node()->GetComponent<eng::Animator>());
    value = 7;
    stop = false;
}

void SpinNumber::Spin() {
    if (auto* a = anim.get()) a->SetBool("spin", true);
}

void SpinNumber::CheckTop() {
    // The value is the digit now showing, so the roll ends on the pass after the target came up.
    // Once stop is set this can take up to ten more passes, as the digits go round from 9 to 0.
    if (value == result && stop) {
        if (auto* a = anim.get()) a->SetEnabled(false);
        SetResult(result);
        if (isNumber3 && Sound::instance) Sound::instance->Play(Sound::Others::SpinFinish);
    }
    if (isNumber3 && Sound::instance) Sound::instance->Play(Sound::Others::Spin);
    value = value == 9 ? 0 : value + 1;
}

void SpinNumber::SetResult(int r) {
    struct Strips {
        bool show0;
        float y0;
        bool show1;
        float y1;
    };
    // A strip moves down 90 for each digit: strip 0 shows 3 at -270, and strip 1, whose origin is
    // 5, shows 7 at -180. For 4 strip 1 stands on its own 4, so the step to 5 is seamless; for 7
    // to 9 strip 0 waits one cell above the window with its 0. These offsets must match kCell and
    // the zeroAt values in Build.
    static constexpr Strips kTable[10] = {
        {true, 0, false, 0},     {true, -90, false, 0},   {true, -180, false, 0},  {true, -270, false, 0},
        {true, -360, true, 90},  {true, -450, true, 0},   {true, -450, true, -90}, {true, 90, true, -180},
        {true, 90, true, -270},  {true, 90, true, -360},
    };
    if (r < 0 || r > 9) return;
    const Strips& s = kTable[r];
    if (auto* l = line0.get()) {
        l->SetActive(s.show0);
        l->anchoredPosition = {0, s.y0};
    }
    if (auto* l = line1.get()) {
        l->SetActive(s.show1);
        if (s.show1) l->anchoredPosition = {0, s.y1};
    }
}

// ---- slot digits ----

eng::Node* SlotDigits::Build(eng::Node* parent, int digits, eng::Vec2 pos, float scale) {
    constexpr float kWidth = 60;
    eng::Node* row = UiKit::Box("Slot", parent, {kWidth * float(digits), kCell}, pos);
    row->localScale = {scale, scale, 1};
    for (int i = 0; i < digits; ++i) {
        // Windows are centred on the row: three digits sit at x = -60, 0 and 60.
        eng::Node* window = UiKit::Box("Digit" + std::to_string(i), row, {kWidth - 4, kCell},
                                       {(float(i) - float(digits - 1) / 2.f) * kWidth, 0});
        UiKit::AddImage(window, "panel_small", eng::Color{1, 1, 1, 0.92f})->raycastTarget = false;
        window->AddComponent<eng::RectMask2D>();
        // Strip 0 holds 0 to 4 upwards from the window, strip 1 holds 4 to 9 (the 4 for the hand-over).
        auto strip = [&](const char* name, int from, int to, int zeroAt) {
            eng::Node* line = eng::Node::Create(name, window);
            line->sizeDelta = {kWidth, kCell};
            for (int d = from; d <= to; ++d)
                UiKit::Display(UiKit::Label(std::to_string(d), line, std::to_string(d), 64, {kWidth, kCell},
                                            {0, kCell * float(d - zeroAt)}, UiKit::Palette::Body));
            return line;
        };
        eng::Node* line0 = strip("Line0", 0, 4, 0);
        eng::Node* line1 = strip("Line1", 4, 9, 5);
        auto* digit = window->AddComponent<SpinNumber>();
        digit->line0 = line0->handle();
        digit->line1 = line1->handle();
        digit->isNumber3 = i == digits - 1;
        // The roll: each pass of the clip shows the next digit at the top.
        auto* anim = window->AddComponent<eng::Animator>();
        eng::AnimationClip roll("Roll", 0.07f, true);
        roll.AddEvent(0.07f, [h = eng::HandleOf(digit)] {
            SpinNumber* n = h.get();
            if (!n) return;
            n->CheckTop();
            // CheckTop moves value on even in the pass that stops the roll, so without the enabled
            // test the strips would jump one digit past the result.
            if (eng::Animator* a = n->anim.get(); a && a->enabled()) n->SetResult(n->value);
        });
        anim->AddState("Idle");
        anim->AddState("Roll", std::move(roll));
        // This is the only transition; a roll ends when CheckTop disables the animator, not by a
        // change of state.
        anim->AddTransition({"Idle", "Roll", {{eng::Animator::Condition::IfTrue, "spin"}}});
        digit->anim = eng::HandleOf(anim);
        digit->SetResult(0);
    }
    return row;
}

void SlotDigits::RollTo(eng::Node* row, int value, float firstStop, float gap) {
    if (!row) return;
    auto digits = row->GetComponentsInChildren<SpinNumber>(true);
    const int n = int(digits.size());
    if (n == 0) return;
    value = std::max(0, value);
    // Example: 42 on three digits has shown = 2, so the left digit is hidden, the others get 4 and
    // 2, and they stop after 0.5 and 0.75 s with the default times. A number longer than the row
    // loses its leading digits; a negative one counts as 0.
    int shown = int(std::to_string(value).size());
    for (int i = 0; i < n; ++i) {
        SpinNumber* d = digits[size_t(i)];
        int place = n - 1 - i;  // 0: units
        int p = 1;
        // The power of ten fits a 32-bit int up to place 9, so a row may have at most ten digits.
        for (int k = 0; k < place; ++k) p *= 10;
        d->node()->SetActive(place < shown || i == n - 1);
        d->result = (value / p) % 10;
        d->stop = false;
        if (auto* a = d->anim.get()) {
            // CheckTop left the animator disabled at the end of the previous roll.
            a->SetEnabled(true);
            a->Rebind();
        }
        d->Spin();
        int order = i - (n - std::min(n, shown));  // the first shown digit stops first
        eng::Tweens::DelayedCall(eng::TargetOf(d), firstStop + gap * float(std::max(0, order)), [h = eng::HandleOf(d)] {
            if (auto* x = h.get()) x->stop = true;
        });
    }
}
