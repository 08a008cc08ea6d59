#include "shell/AnimWidgets.h"

#include <cmath>
#include <cstdint>

#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Sound.h"

void EffectShow::Awake() {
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
    smoothDelta_ = smoothDelta_ <= 0 ? dt : smoothDelta_ + (dt - smoothDelta_) * 0.2f;
    eng::Text* t = m_text.get();
    if (!ConfigController::instance || !ConfigController::instance->IsShowFPS) {
        if (t) t->node()->SetActive(false);
        return;
    }
    if (t) t->node()->SetActive(true);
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
