/*
 * Drives the developer panel: Show builds the widgets on the first opening, then asks for the
 * access code or goes straight to the cheats, depending on PassCodeDone in ConfigController. Both
 * routes end in OpenContent, whose UpdateAllUI copies the current settings into the switches and
 * into the _on fields, against which the remove-ads, speed and test-mode handlers compare. The
 * number entries are read through ReadNumber; bad input ends in a toast, good input is written to
 * the preferences or controllers, and several handlers then call ReloadHome. TextInput and
 * EntrySelect are the entry widgets the panel reads from.
 */
#include "shell/LogConfig.h"

#include <array>

#include "engine/Clock.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DataBackupIOS.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "foundation/Toast.h"
#include "level/RewardButtonControler.h"
#include "online/GameAnalyticsController.h"
#include "online/RealtimeDBController.h"
#include "online/UserDetectController.h"
#include "shell/LogConfigView.h"
#include "shell/TextFields.h"
#include "events/CollectEventManager.h"

namespace {
constexpr int kHomeScene = 1;
constexpr int kLevels = 10, kSubWorlds = 15;
constexpr int kWordSpellingMax = 211;
constexpr float kTripleSpeed = 3;

void ShowToast(const std::string& msg) {
    if (Toast::instance) Toast::instance->ShowMessage(msg, 1.5f);
}
void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}
bool IsOn(const eng::Handle<eng::Toggle>& t) { return t && t->isOn(); }
// Sets the switch without raising onValueChanged, so that filling the panel from the current
// settings does not run the OnChange handlers and flip those settings.
void ShowSwitch(const eng::Handle<eng::Toggle>& t, bool on) {
    if (auto* p = t.get()) p->SetIsOnWithoutNotify(on);
}

// A non-negative decimal number from the input, trimmed; nothing when it does not parse.
std::optional<int> ReadNumber(const eng::Handle<TextInput>& input) {
    int v = 0;
    // The order matters: the handle is tested before its text is read, and v is compared only
    // after ToInt has filled it. A typed 12 with spaces around it gives 12, while -5 is refused as
    // negative; callers see the same empty result for each kind of failure.
    if (!input || !TextFields::ToInt(TextFields::Trim(input->text), v) || v < 0) return std::nullopt;
    return v;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}
// Indexes the table with the enum's number, so the names must stay in the enum's order, starting
// at 0 with no gaps; a new value needs its own name here or the read runs past the array.
const char* PayingName(PayingPredict p) {
    static constexpr const char* names[] = {"NONE", "BUY_CANCEL", "BUY_CONSUME", "BUY_NON_CONSUME", "BUY_BOTH"};
    return names[int(p)];
}
const char* UserTypeName(UserType t) {
    static constexpr const char* names[] = {"ZERO", "ENGAGED", "ADS_WHALE"};
    return names[int(t)];
}
const char* GroupName(ABTestGroup g) {
    return g == ABTestGroup::A ? "A" : g == ABTestGroup::B ? "B" : "NONE";
}

// The four weekday events in the drop-down's order (entry 1 to 4), with their stored weekdays.
struct WeekdayEvent {
    int entry;
    int (*get)();
    void (*set)(int);
};
const std::array<WeekdayEvent, 4> kWeekdayEvents{{
    {1, [] { return Prefs::IndexDayInWeekShowCollectLeaf(); }, [](int d) { Prefs::IndexDayInWeekShowCollectLeaf(d); }},
    {2, [] { return Prefs::IndexDayInWeekShowCollectKey(); }, [](int d) { Prefs::IndexDayInWeekShowCollectKey(d); }},
    {3, [] { return Prefs::IndexDayInWeekShowCollectLetter(); }, [](int d) { Prefs::IndexDayInWeekShowCollectLetter(d); }},
    {4, [] { return Prefs::IndexDayInWeekShowCollectWord(); }, [](int d) { Prefs::IndexDayInWeekShowCollectWord(d); }},
}};
const WeekdayEvent* ByEntry(int entry) {
    for (auto& e : kWeekdayEvents)
        if (e.entry == entry) return &e;
    return nullptr;
}
}  // namespace

void TextInput::SetText(const std::string& t) {
    text = t;
    if (auto* l = label.get()) l->text = t;
}

// Only the entry held in the shared focused handle takes the keys. Changes are gathered in a copy,
// so the label is written at most once per frame and only when the text differs. Backspace comes
// last: 5 and Backspace in the same frame cancel out.
void TextInput::Update() {
    if (focused.get() != this) return;
    std::string t = text;
    for (const char* k : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-"})
        if (eng::Input::GetKeyDown(k)) t += k;
    if (eng::Input::GetKeyDown("Space")) t += ' ';
    if (eng::Input::GetKeyDown("Backspace") && !t.empty()) t.pop_back();
    if (t != text) SetText(t);
}

void EntrySelect::SetValue(int v) {
    value = v;
    if (auto* l = label.get()) l->text = v >= 0 && v < int(options.size()) ? options[size_t(v)] : "";
}

void LogConfig::Start() { WireButtons(); }

// Idempotent: each wiring replaces the button's listeners.
void LogConfig::WireButtons() {
    // Skips buttons that do not exist yet, so Start can run before Show has built the widgets. The
    // subscription is tied to this component's lifetime because the lambda holds a raw this.
    auto wire = [this](const eng::Handle<eng::Button>& b, void (LogConfig::*fn)()) {
        if (auto* p = b.get()) {
            p->onClick.Clear();
            p->onClick.Subscribe(lifetime(), [this, fn] { (this->*fn)(); });
        }
    };
    wire(clearAllDataButton, &LogConfig::ClearAllData);
    wire(setGoldButton, &LogConfig::SetGold);
    wire(SetLevelButton, &LogConfig::SetLevel);
    wire(setGrammarLvButton, &LogConfig::SetGrammarQuizLv);
    wire(codeOkButton, &LogConfig::OkPassClick);
    wire(SetVipLvButton, &LogConfig::OnSetVipLvClick);
}

void LogConfig::Show() {
    ++shown;
    // An empty passCodePanel handle means that the widgets are not built yet. The new buttons come
    // without handlers, so WireButtons has to follow Build even if Start already ran.
    if (!passCodePanel) {
        LogConfigView::Build(*this);
        WireButtons();
    }
    if (auto* c = codeIpf.get()) c->SetText("");
    node()->SetActive(true);
    if (ConfigController::instance && ConfigController::instance->PassCodeDone) {
        OpenContent();
        // A moment without touches, so the tap that opened the panel does not land on it.
        if (auto* g = canvasGroup.get()) {
            g->blocksRaycasts = false;
            eng::Handle<eng::CanvasGroup> h = canvasGroup;
            Timer::Schedule(this, 1, [h] {
                if (h) h->blocksRaycasts = true;
            });
        }
        return;
    }
    SetActive(passCodePanel, true);
    SetActive(contentPanel, false);
}

void LogConfig::OpenContent() {
    SetActive(passCodePanel, false);
    SetActive(contentPanel, true);
    SetActive(logLocalPanel, false);
    UpdateAllUI();
}

void LogConfig::OkPassClick() {
    if (!codeIpf || codeIpf->text != accessCode) {
        ShowToast("Code invalid");
        return;
    }
    if (ConfigController::instance) ConfigController::instance->PassCodeDone = true;
    OpenContent();
}

// When two events share today's weekday, the first in the test order wins. The result of ByEntry
// is used unchecked because the four numbers tested are exactly those in kWeekdayEvents.
int LogConfig::TodayWeekdayEntry() {
    int today = eng::Clock::Now().DayOfWeek();
    // Tested in the order key, leaf, word, letter.
    for (int entry : {2, 1, 4, 3})
        if (ByEntry(entry)->get() == today) return entry;
    return 0;
}

void LogConfig::UpdateAllUI() {
    ConfigController* config = ConfigController::instance;
    _onRemoveAds = CUtils::IsAdsRemoved();
    _onTimeScale = eng::Time::timeScale == kTripleSpeed;
    _onTestMode = config && config->FinalTestMode;
    _easyTestMode = config && config->IsModeEasy();
    ShowSwitch(removeAdsToggle, _onRemoveAds);
    ShowSwitch(timeScaleToggle, _onTimeScale);
    ShowSwitch(testModeToggle, _onTestMode);
    ShowSwitch(easyTestModeToggle, _easyTestMode);
    ShowSwitch(enableLogToggle, MyLog::EnableLog());
    if (auto* s = weekdayEventSelect.get()) s->SetValue(TodayWeekdayEntry());

    PayingPredict paying = UserDetectController::payingPredict();
    UserType type = UserDetectController::GetUserType();
    // Depends on the enum order: BUY_CONSUME and the values after it count as paying, and paying
    // wins over the ads type. A BUY_CANCEL player who is an ADS_WHALE therefore gets "ad_whale".
    std::string userType = paying >= PayingPredict::BUY_CONSUME ? "paying" : type == UserType::ADS_WHALE ? "ad_whale" : "normal";
    std::string rewardType;
    switch (RewardButtonControler::GetRewardTypeUser()) {
        case RewardUserType::MINNOW: rewardType = "MINNOW"; break;
        case RewardUserType::DOLPHINS: rewardType = "DOLPHINS"; break;
        case RewardUserType::ADSWHALE: rewardType = "ADSWHALE"; break;
        default: rewardType = "NONE";
    }
    _logMessage += "- User IAP (none/buy_cancel/buy_consume/buy_non_consume/buy_both): " + Lower(PayingName(paying)) + "\n";
    _logMessage += "- User ADS (zero/ads_whale/engaged): " + Lower(UserTypeName(type)) + "\n";
    _logMessage += "- UserType (user_normal/paying/ads_whale): " + userType + "\n";
    _logMessage += std::string("- Group A/B Test: ") + GroupName(RealtimeDBController::abTestGroup) +
                   " Enable ABTest = " + (config && config->EnableABTest ? "True" : "False") + "\n";
    // Whether a token is stored, never the token.
    _logMessage += std::string("- InstallationsToken: ") + (CPlayerPrefs::HasKey("InstallationsToken") ? "True" : "False") + "\n";
    if (auto* db = RealtimeDBController::Instance)
        _logMessage += RealtimeDBController::LogUserProfile(db->GetUserProfile(GameAnalyticsController::GetAfUserId())) + "\n";
    _logMessage += "- End Level RW Type: " + Lower(rewardType) + "\n";
    bool deviceTest = RealtimeDBController::Instance && RealtimeDBController::Instance->DeviceTest;
    _logMessage += std::string("- IDFA Device Test: ") + (deviceTest ? "True" : "False") + "\n";
    _logMessage += "- List Day Retention: " + CUtils::GetDataRetention() + "\n";
    if (auto* t = logText.get()) t->text = _logMessage;
}

// Acts only when the switch differs from the state UpdateAllUI recorded, and then inverts the
// stored setting rather than copying the switch.
void LogConfig::OnChangeToggleRemoveAds() {
    if (IsOn(removeAdsToggle) != _onRemoveAds) CUtils::SetRemoveAds(!CUtils::IsOnlyAdsRemoved());
}

void LogConfig::OnChangeToggleTimeScale() {
    if (IsOn(timeScaleToggle) != _onTimeScale) eng::Time::timeScale = eng::Time::timeScale == kTripleSpeed ? 1.f : kTripleSpeed;
}

void LogConfig::OnChangeToggleTestMode() {
    if (IsOn(testModeToggle) != _onTestMode && ConfigController::instance)
        ConfigController::instance->FinalTestMode = !ConfigController::instance->FinalTestMode;
}

void LogConfig::OnChangeEasyTestMode() {
    auto* config = ConfigController::instance;
    if (IsOn(easyTestModeToggle) != _easyTestMode && config) config->IsModeEasy(!config->IsModeEasy());
}

void LogConfig::OnChangeShowFPS() {
    if (ConfigController::instance) ConfigController::instance->IsShowFPS = IsOn(showFPSToggle);
}

void LogConfig::OnChangeEnableLog() { MyLog::EnableLog(IsOn(enableLogToggle)); }

void LogConfig::SetGold() {
    auto v = ReadNumber(goldIpf);
    if (!v) {
        ShowToast("Data invalid");
        return;
    }
    CurrencyController::SetBalance(*v);
    CurrencyController::onBalanceReduce.Raise();
    ShowToast("Set gold ok: Gold=" + std::to_string(CurrencyController::GetBalance()));
}

// Splits the index into world, sub-world and level, with 10 levels to a sub-world and 150 to a
// world. For 163: 163 / 150 gives world 1, the remainder 13 / 10 gives sub-world 1, and 163 % 10
// gives level 3. The level needs no reduction by 150 first, since 150 is a multiple of 10.
void LogConfig::SetLevelMaxReached(int levelMax) {
    ConfigController::UnlockedWorld(levelMax / (kSubWorlds * kLevels));
    ConfigController::UnlockedSubWorld(levelMax % (kSubWorlds * kLevels) / kLevels);
    ConfigController::UnlockedLevel(levelMax % kLevels);
}

void LogConfig::ReloadHome() {
    if (DialogController::instance) DialogController::instance->CloseCurrentDialog();
    CUtils::LoadScene(kHomeScene, true, true);
}

void LogConfig::SetLevel() {
    auto v = ReadNumber(levelIpf);
    // Level numbers start at 1; a 0 would ask for a cursor before the first level.
    if (!v || *v < 1) {
        ShowToast("Data invalid");
        return;
    }
    // The entry counts levels from 1 and the cursor from 0, so typing 164 stores index 163.
    SetLevelMaxReached(*v - 1);
    CUtils::SetScoreThisLevel(0);
    ShowToast("Set level ok: level =" + std::to_string(*v));
    ReloadHome();
    CPlayerPrefs::SetString("answer_progress", "");
    auto* config = ConfigController::instance;
    if (config) config->UpdateLevelMaxReached();
    Prefs::VersionCheck("none");
    // Read after UpdateLevelMaxReached and turned back into a 1-based number; without a controller
    // it is the number typed. Level 30 passes both tests below, 12 to 25 sets only the daily guide
    // flag, and 11 or less leaves both as they are.
    int shownLevel = (config ? config->levelMaxReached : *v - 1) + 1;
    if (shownLevel > 25) CUtils::SetIsShowFirstGuildeQuest(true);
    if (shownLevel > 11) Prefs::isShowGuideDaily(true);
}

void LogConfig::OnSetVipLvClick() {
    auto v = ReadNumber(levelVipIpf);
    if (!v) {
        ShowToast("Data invalid");
        return;
    }
    if (ConfigController::instance) ConfigController::instance->SetLevelMaxReachedVip(*v);
    ReloadHome();
}

void LogConfig::SetGrammarQuizLv() {
    auto v = ReadNumber(grammarIpf);
    if (!v) {
        ShowToast("Data invalid");
        return;
    }
    // Numbers above the limit are lowered rather than refused: 500 is stored as 211, and 0 is
    // accepted.
    Prefs::CurrentWordSpellingLevel(std::min(*v, kWordSpellingMax));
    Prefs::WordSpellingEventsIsLock(false);
    Prefs::NumWordSpellingEventsPlayed(0);
    ReloadHome();
}

// The wipe comes first, so that it cannot remove what the reset of the cursor to 0 stores
// afterwards.
void LogConfig::ClearAllData() {
    CPlayerPrefs::DeleteAll();
    CPlayerPrefs::Save();
    DataBackupIOS::ClearAllData();
    SetLevelMaxReached(0);
    if (ConfigController::instance) ConfigController::instance->UpdateLevelMaxReached();
    ShowToast("Delete All Data successfull");
}

// Moves the chosen event to today by swapping weekdays with the event that holds today. If today
// is 3, leaf is on 3 and key on 5, choosing key sets key to 3 and leaf to 5, so both keep a day.
// If no event holds today, only the chosen one moves. The collect data is reset first, even when
// the choice is none or already today's event.
void LogConfig::SetWeekdayEvent() {
    CollectEventManager::ResetDataEventCollect();
    int chosen = weekdayEventSelect ? weekdayEventSelect->value : 0;
    const WeekdayEvent* event = ByEntry(chosen);
    if (!event) return;
    // Must be looked up before the chosen event is moved to today; afterwards the lookup could
    // return the chosen event itself and the swap would lose its partner.
    int todayEntry = TodayWeekdayEntry();
    if (todayEntry == chosen) return;
    int d = event->get();
    event->set(eng::Clock::Now().DayOfWeek());
    if (const WeekdayEvent* today = ByEntry(todayEntry)) today->set(d);
    ShowToast("Change Weekday Event Success");
    ReloadHome();
}

void LogConfig::ShowAdsReview() {
    MyLog::Log("[LogConfig] mediation debugger");
    if (showMediationDebugger) showMediationDebugger();
}

void LogConfig::ShowLogLocalPanel() {
    SetActive(logLocalPanel, true);
    if (auto* t = logLocalText.get()) t->node()->SetActive(false);
}

void LogConfig::CloseLogLocalPanel() {
    // Handles whose label is already gone are skipped; clearing the list leaves a second close
    // nothing to destroy.
    for (auto it = _texts.rbegin(); it != _texts.rend(); ++it)
        if (auto* t = it->get()) t->node()->Destroy();
    _texts.clear();
    SetActive(logLocalPanel, false);
}
