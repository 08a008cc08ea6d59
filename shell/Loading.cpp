/*
 * Runs the first scene from the logo to the handover. Awake installs the callback through which
 * the user manager starts `Load`; Start settles the group, the device tier and the blocked flag,
 * which `Load` then reads. `Load` begins a timed bar, and Update turns its progress into one
 * background scene load, then into one `Activation` routine that waits and fades. The two halves
 * share `_progress`, `_end` and `_asyncOperation`: the timer drives the first 70 percent of the
 * bar, the load drives the rest. The next scene is held back until the fade time is over.
 */
#include "shell/Loading.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/input/Screen.h"
#include "foundation/UiKit.h"
#include "engine/Json.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Timer.h"
#include "online/AdsController.h"
#include "online/AppMetricaController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "online/RealtimeDBController.h"
#include "online/UserManager.h"
#include "events/ButterflyGardenController.h"
#include "modes/DailyChallengeController.h"
#include "shop/PromotionController.h"
#include "shell/AssetBundleController.h"
#include "shell/ExternalLinks.h"
#include "shell/LoadingStartup.h"
#include "shell/MemoryManager.h"
#include "shell/PlatformPrompts.h"

namespace {
constexpr int kHomeScene = 1, kGameplayScene = 2;
constexpr float kFirstPhaseSeconds = 2.f, kFirstPhaseShare = 0.7f;
// The first limit is compared with the bar's `_progress`, the second with the scene load's own
// progress.
constexpr float kStartLoadAt = 0.1f, kActivateAt = 0.9f;
constexpr float kAdsAfterLogo = 0.5f;
// Seconds from the load reaching 0.9 to the start of the fade. With the default 0.75 s fade the
// handover comes after 4.25, 3.25 or 1.25 s.
constexpr float kWaitLowTier = 3.5f, kWaitMediumTier = 2.5f, kWaitOther = 0.5f;
constexpr int kTriviaRetries = 3;

// A handle that yields no node is skipped, so callers need not check that a part of the screen
// exists.
void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}

void HideLoadingBackground() {
    if (auto* store = AssetBundleController::Instance()) store->ShowHideBGLoading(false);
}
}  // namespace

std::string DataATT::ToJson() const {
    // Field order is the stored format.
    return "{\"group\":" + std::to_string(group) + ",\"allowed\":" + (allowed ? "true" : "false") +
           ",\"allowInSetting\":" + (allowInSetting ? "true" : "false") + "}";
}

// Missing fields take their defaults: "{}" gives group 0 with both flags false, while an array or
// unparsable text gives nothing.
std::optional<DataATT> DataATT::FromJson(const std::string& text) {
    auto j = eng::JsonParse(text, "data_att");
    if (!j || !j->is_object()) return std::nullopt;
    DataATT d;
    d.group = eng::JsonGet<int>(*j, "group", 0);
    d.allowed = eng::JsonGet<bool>(*j, "allowed", false);
    d.allowInSetting = eng::JsonGet<bool>(*j, "allowInSetting", false);
    return d;
}

void DontDestroyInLoading::Awake() { node()->DontDestroyOnLoad(); }

void Loading::Awake() {
    // The first instance keeps the role; the callback below looks `Instance` up when it is called,
    // not now.
    if (!Instance) Instance = this;
    // The user manager of this scene opens the dictionary and then starts the load sequence.
    UserManager::startLoading = [] {
        if (Instance) Instance->Load();
    };
    // Set here because Start, which runs after Awake, already reads stored values.
    CPlayerPrefs::useRijndael(true);
    SetBar(0);
    if (auto* s = slider.get()) s->node()->SetActive(false);
    _end = _loadScene = false;
    _progress = 0;
    SetActive(titleGame, false);
    SetActive(animLoading, false);
    // Single touch and 60 frames a second are the engine's own settings on this platform.
    logoShowed_ = true;
}

void Loading::OnDestroy() {
    // A second instance must not clear the pointer and callback that the first one still uses.
    if (Instance != this) return;
    Instance = nullptr;
    UserManager::startLoading = nullptr;
}

void Loading::Start() {
    ConfigController* config = ConfigController::instance;
    // Decided once, while the key is missing: true for a player already above the ad start level,
    // false without a config.
    if (!CPlayerPrefs::HasKey("IsFirstShowInterstitial"))
        Prefs::IsFirstShowInterstitial(config && config->levelMaxReached > AdsRemote::levelStartShowAds);
    if (GameAnalyticsController::instance) GameAnalyticsController::instance->CheckInitNewUser();
    if (auto* metrica = AppMetricaController::Instance()) metrica->Init();
    // Must come before `CheckInitGroup`, which reads the flag set here to decide whether a group
    // may stand.
    if (config) LoadingStartup::CheckEnableABTest(*config);
    CheckInitGroup();

    if (auto* scaler = canvasScaler.get()) {
        // Without the resolution helper the canvas is matched as for a 9:16 screen.
        auto ratio = ResolutionFixed3D::instance ? ResolutionFixed3D::instance->currRatio : ResolutionFixed3D::Ratio::Ratio916;
        scaler->matchWidthOrHeight = ResolutionFixed3D::CanvasMatchFor(ratio, eng::Screen::width, eng::Screen::height);
    }
    if (auto* memory = MemoryManager::Instance) {
        // The tier is asked for after `Init`. Without a memory manager the device counts as not
        // medium, which later selects the early ads start.
        memory->Init();
        _isDeviceMedium = memory->IsDeviceLevelMedium();
    }
    std::string userId = GameAnalyticsController::GetAfUserId();
    MyLog::Log("userId = " + userId);
    if (auto* t = userIdText.get()) t->text = UiKit::Tr("setting_dialog_user_id") + userId;
    if (auto* t = versionText.get()) t->text = UiKit::Tr("version") + " " + GameAnalyticsController::AppVersion();
    if (auto* store = AssetBundleController::Instance()) store->FetchBGLoading();

    // A blocked player stops here, before the wallet is set up and the stored background is shown.
    // `Load` reads the flag and stops early as well.
    if (MemoryManager::Instance && MemoryManager::Instance->IsUserBlockAll(userId)) {
        MyLog::Log("IsUserBlockAll = true");
        _isUserBlocked = true;
        Timer::Schedule(this, _timeShowLogo, [this] { ShowTitle(); });
        return;
    }
    LoadingStartup::InitWallet();
    if (auto* store = AssetBundleController::Instance()) store->ShowHideBGLoading(true);
}

void Loading::CheckInitGroup() {
    ConfigController* config = ConfigController::instance;
    bool isNew = config && config->IsNewUser;
    // Runs before the shared step below, which can still replace the group with none when testing
    // is off.
    if (!isNew && RealtimeDBController::Instance) RealtimeDBController::Instance->InitGroup();
    if (config) LoadingStartup::CheckInitGroup(*config, isNew);
    // A new player's draw would start the load once the bar's step has run; the bar's step
    // comes later in every run, so it is the one that starts it.
    if (isNew && _fetchDone) LoadGame();
    // Tells Update that the group is settled, so the bar's step may start the load.
    _fetchDone = true;
}

void Loading::ShowTitle() {
    SetActive(logoBlock, false);
    SetActive(animLoading, true);
    SetActive(titleGame, true);
    logoShowed_ = false;
}

void Loading::Load() {
    if (GameAnalyticsController::instance) GameAnalyticsController::instance->Init();
    SetActive(allowTrackingDialog, false);
    // The title still replaces the logo, but `FirstPhase` never starts from here, so `_progress`
    // stays 0 and Update does not reach its loading step.
    if (_isUserBlocked) {
        Timer::Schedule(this, _timeShowLogo, [this] { ShowTitle(); });
        return;
    }
    for (auto* b : {allowBtnA.get(), closeBtnA.get(), allowBtnB.get(), closeBtnB.get(), allowBtnC.get(), closeBtnC.get()})
        if (b) {
            // Cleared first so that a second `Load` does not leave two handlers on a button. Allow
            // and close share one handler; the stored answer comes from the prompt that follows.
            b->onClick.Clear();
            b->onClick.Subscribe(lifetime(), [this] { OnShowATT(); });
        }
    if (auto* store = AssetBundleController::Instance()) store->LoadBGWithHome();
    Timer::Schedule(this, _timeShowLogo, [this] {
        CUtils::SetNumCurrentChangeMiniGame(kTriviaRetries);
        ShowTitle();
        StartRoutine(FirstPhase());
        if (auto* s = slider.get()) s->node()->SetActive(true);
        // Ads start 0.5 s after the title appears, 1.5 s after `Load`. Medium devices leave it to
        // `Activation`, when the heavy part of the scene load is behind them.
        if (!_isDeviceMedium)
            Timer::Schedule(this, kAdsAfterLogo, [] {
                if (AdsController::instance) AdsController::instance->InitAds();
            });
    });
}

eng::Routine Loading::FirstPhase() {
    float t = 0;
    while (t < 1) {
        co_await eng::NextFrame{};
        // The last frame can overshoot, say to 1.02; the clamp below still ends the phase at
        // exactly 0.7.
        t += eng::Time::deltaTime / kFirstPhaseSeconds;
        _progress = kFirstPhaseShare * std::clamp(t, 0.f, 1.f);
        SetBar(_progress);
    }
    // From here Update draws the bar from the load. If that already stands at 0.9, the bar jumps
    // from 0.7 to 0.97.
    _end = true;
}

float Loading::BarValue() const { return slider ? slider->value() : 0.f; }

void Loading::SetBar(float v) {
    // Set without notifying, so listeners on the slider do not take the animation for a change of
    // value.
    if (auto* s = slider.get()) s->SetValueWithoutNotify(v);
}

void Loading::Update() {
    // After the timed phase the load fills the last 0.3: a load at 0.5 shows 0.7 + 0.3 * 0.5 =
    // 0.85. Before that, its progress stays hidden.
    if (_asyncOperation && !_asyncOperation->isDone)
        SetBar(_end ? kFirstPhaseShare + (1 - kFirstPhaseShare) * _asyncOperation->progress : _progress);
    // Whichever of this step and `CheckInitGroup` comes second finds `_fetchDone` set and may
    // load. `_loadScene` keeps this step to one run.
    if (!_loadScene && _progress > kStartLoadAt) {
        if (_fetchDone) LoadGame();
        _fetchDone = true;
        _loadScene = true;
    }
    // `isChecked` stops later frames from starting a second routine while the first one waits. The
    // timed phase need not be over.
    if (_asyncOperation && _asyncOperation->progress >= kActivateAt && !isChecked) {
        isChecked = true;
        StartRoutine(Activation());
    }
}

void Loading::LoadGame() {
    if (_asyncOperation) return;  // one next scene per run of the loading screen
    if (auto* promotion = PromotionController::instance) promotion->InitInstallApp();
    if (auto* garden = ButterfliesGardenController::instance) garden->Init();
    if (auto* daily = DailyChallengeController::Instance) daily->Init();
    ConfigController* config = ConfigController::instance;
    // Home needs a config, a player who is not new and a level other than 0. A returning player
    // still at level 0 goes to gameplay.
    bool toHome = config && !config->IsNewUser && config->levelMaxReached != 0;
    indexLoadScene = toHome ? kHomeScene : kGameplayScene;
    if (toHome) config->IsLoadingToHome = true;
    _asyncOperation = eng::SceneManager::LoadSceneAsync(indexLoadScene);
    // Held from the start: the activation routine lets it through after the fade.
    _asyncOperation->allowSceneActivation = false;
}

eng::Routine Loading::Activation() {
    if (auto op = _asyncOperation) op->allowSceneActivation = false;
    // Medium devices do here what others did after the logo: ads start now, provided the analytics
    // task check returns true.
    if (_isDeviceMedium) {
        if (auto* fa = FirebaseAnalyticsController::instance) {
            fa->LoadingSceneDone(true);
            if (fa->OnTaskInit() && AdsController::instance) AdsController::instance->InitAds();
        }
    }
    MemoryManager* memory = MemoryManager::Instance;
    // Low is tested first, so it wins over medium; without a memory manager the wait is the short
    // one.
    float wait = memory && memory->IsDeviceLevelLow() ? kWaitLowTier : _isDeviceMedium ? kWaitMediumTier : kWaitOther;
    co_await eng::WaitForSeconds{wait};
    FadeToNextScene();
}

void Loading::FadeToNextScene() {
    // 0.5 + 0.25 = 0.75 s with the default, used for the tweens and the timers alike so that they
    // end together.
    float fade = timeLoad + 0.25f;
    std::weak_ptr<const void> alive = lifetime();
    auto allow = [this, alive] {
        // The tween that calls this is bound to the canvas group, not to this component, so the
        // component may be gone by then.
        if (alive.expired()) return;
        if (_asyncOperation) _asyncOperation->allowSceneActivation = true;
    };
    if (auto* bg = loadingBackground.get())
        eng::Tweens::ColorTo(eng::TargetOf(bg), [bg] { return bg->color; }, [bg](eng::Color c) { bg->color = c; },
                             eng::Color{1, 1, 1, 0}, fade);
    auto* group = canvasGroupLoading.get();
    // Into gameplay the background is hidden first and the scene let through in the same callback,
    // which fixes their order.
    if (indexLoadScene == kGameplayScene) {
        if (group) eng::Tweens::Float(eng::TargetOf(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0, fade);
        // The home background is not part of the way into play: it is tinted away too.
        Timer::Schedule(this, fade, [allow] {
            HideLoadingBackground();
            allow();
        });
        return;
    }
    Timer::Schedule(this, fade, [] { HideLoadingBackground(); });
    // Into home the end of the canvas fade lets the scene through. Without a canvas group a timer
    // of equal length does it, otherwise the load would stay held.
    if (group)
        eng::Tweens::Float(eng::TargetOf(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0, fade)
            .OnComplete(allow);
    else
        Timer::Schedule(this, fade, allow);
}

void Loading::OnShowATT() {
    for (auto* b : {allowBtnA.get(), allowBtnB.get()})
        if (b) b->interactable = false;
    SetActive(allowTrackingDialog, false);
    Timer::Schedule(this, 0.1f, [this] {
        MyLog::Log("ShowATT OnShowATT");
        AskTrackingPrompt(true);
    });
}

void Loading::ShowATTGroup1Done() {
    MyLog::Log("ATT ShowATTGroup1Done");
    AskTrackingPrompt(false);
}

void Loading::AskTrackingPrompt(bool logAnswer) {
    if (!RequestATTracking::Instance) return;
    std::weak_ptr<const void> alive = lifetime();
    RequestATTracking::Instance->ShowATT([this, alive, logAnswer](bool allow) {
        // The answer can arrive after this screen is destroyed; it is then neither stored nor
        // followed by a load.
        if (alive.expired()) return;
        SaveDataATT(allow);
        if (logAnswer) MyLog::Log(std::string("CallBack OnShowATT allow = ") + (allow ? "True" : "False"));
        LoadGame();
    });
}

void Loading::SaveDataATT(bool allow) {
    if (ConfigController::instance) ConfigController::instance->HasShowATT = true;
    // The settings flag is stored as false whatever the answer. Group 0 with consent gives
    // {"group":0,"allowed":true,"allowInSetting":false}.
    DataATT data{_groupATT, allow, false};
    CUtils::SetDataATT(data.ToJson());
}

void Loading::OnTermsOfServiceClick() { ExternalLinks::Open(""); }

void Loading::OnPrivacyPolicyClick() { ExternalLinks::Open(privacyPolicyUrl); }

void Loading::DumpInfo(nlohmann::json& out) const {
    // Read from the slider, not `_progress`, which stops at 0.7 while the bar goes on with the
    // load.
    out["progress"] = BarValue();
    out["logoShowed"] = logoShowed_;
    out["indexLoadScene"] = indexLoadScene;
}
