/*
 * Ties the game's progress to an email address, to upload it or bring a stored copy back. Panels
 * are swapped by CurrentTab(). Saving and restoring share one path: the address is kept in email,
 * SendEmail() asks for a code, VerifyButtonClick() has it confirmed, and saving_ then decides
 * between an upload and a preview of the cloud copy. In the preview the player picks a side and
 * confirms it. SuccessStart() shows the outcome and marks a completed sync, which makes Close()
 * reload the scene. Service replies can outlive the dialog, so they reach it through a handle.
 */
#include "online/SaveYourProgressDialog.h"

#include <memory>
#include <optional>
#include <regex>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/web/WebConfig.h"
#include "events/AchievementController.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ScreenFader.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "foundation/Toast.h"
#include "modes/DailyChallengeController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "shell/HomeController.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"

namespace {
bool Online() { return eng::WebConfig::IsReachable(); }

// The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can be.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void SetShown(const eng::Handle<eng::Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}

void SetText(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (auto* p = t.get()) p->text = s;
}

void SetPlaceholder(const eng::Handle<eng::InputField>& f, const std::string& s) {
    if (auto* field = f.get())
        if (auto* p = field->placeholder.get()) p->text = s;
}

std::string InputText(const eng::Handle<eng::InputField>& f) { return f ? f->text() : std::string(); }
void ClearInput(const eng::Handle<eng::InputField>& f) {
    if (auto* p = f.get()) p->text("");
}

void Interactable(const eng::Handle<eng::Button>& b, bool on) {
    if (auto* p = b.get()) p->interactable = on;
}

void ShowLoading() {
    if (ScreenFader::instance) ScreenFader::instance->ShowLoading(/*autoHide*/ false, /*hasText*/ false);
}
void HideLoading() {
    if (ScreenFader::instance) ScreenFader::instance->HideLoading();
}

void NoInternetToast() {
    if (Toast::instance) Toast::instance->ShowMessage(UiKit::Tr("no_internet_toast"), 1.5f);
}

const char* ShowTrigger(ShowDialogType t) {
    return t == ShowDialogType::SCALE ? "showScale" : t == ShowDialogType::FADE ? "showFade" : "showScaleFade";
}
const char* HideTrigger(ShowDialogType t) {
    return t == ShowDialogType::SCALE ? "hideScale" : t == ShowDialogType::FADE ? "hideFade" : "hideScaleFade";
}

BI::RealtimeDBController* Db() { return BI::RealtimeDBController::Instance; }
}  // namespace

void SaveYourProgressDialog::Awake() {
    Dialog::Awake();
    instance = this;
}

void SaveYourProgressDialog::OnDestroy() {
    // Another dialog may have taken over instance by now, and its pointer must be left alone.
    if (instance == this) instance = nullptr;
    Dialog::OnDestroy();
}

void SaveYourProgressDialog::Start() {
    Dialog::Start();
    SetShown(loading, false);
    for (auto* t : {&tabSignIn, &tabSave, &tabRestore, &tabVerify, &tabResult, &tabEmailExist, &tabSignedIn, &tabOverwrite,
                    &tabPreview, &tabSignOutConfirm, &tabSignOutDone})
        SetShown(*t, false);
    std::string stored = Prefs::EmailUserLogin();
    bool signedIn = BI::RealtimeDBController::SignedIn();
    // Signed-in players start on their account panel, others on sign-in. currentTab is set
    // directly because CurrentTab() would first play a hide animation with no panel up.
    eng::Handle<eng::Node> first = signedIn ? tabSignedIn : tabSignIn;
    SetShown(first, true);
    currentTab = first;
    if (signedIn) SetText(signedInMessage, l10n::Format(UiKit::Tr("cloud_signed_in_as"), stored));
}

// Swaps panels in two steps: the hide trigger now, the swap and show trigger after
// hidingAnimation. currentTab is read when the timer fires, so whatever panel is up at that moment
// gets hidden; until then it still names the old one. A null tab hides the current panel and shows
// nothing.
void SaveYourProgressDialog::CurrentTab(eng::Node* tab) {
    if (auto* a = anim.get()) a->SetTrigger(HideTrigger(showDialogType));
    eng::Handle<eng::Node> next = tab ? tab->handle() : eng::Handle<eng::Node>();
    Timer::Schedule(this, hidingAnimation, [this, next] {
        SetShown(currentTab, false);
        SetShown(next, true);
        currentTab = next;
        if (auto* a = anim.get()) a->SetTrigger(ShowTrigger(showDialogType));
    });
}

void SaveYourProgressDialog::Login(bool) {
    if (!Online()) {
        NoInternetToast();
        return;
    }
    SaveEmailStart();
}

void SaveYourProgressDialog::SaveEmailStart() {
    ClearInput(saveEmailInput);
    ClearInput(saveConfirmInput);
    CurrentTab(tabSave.get());
}

void SaveYourProgressDialog::SaveEmailButtonClick() {
    // Both entries are lowered first, so they may differ in case and still match, and the address
    // keeps one spelling from here on.
    std::string address = Lower(InputText(saveEmailInput));
    std::string confirm = Lower(InputText(saveConfirmInput));
    if (!IsValidEmail(address)) {
        // The error is written to the placeholder, which shows when the field is empty, so the
        // input is cleared along with it.
        SetPlaceholder(saveEmailInput, UiKit::Tr("save_progress_invalid_email"));
        ClearInput(saveEmailInput);
        return;
    }
    if (confirm != address) {
        SetPlaceholder(saveConfirmInput, UiKit::Tr("save_progress_email_not_match"));
        ClearInput(saveConfirmInput);
        return;
    }
    email = address;
    // Remembers which flow asked for the code; VerifyButtonClick() reads it once the service has
    // accepted the code.
    saving_ = true;
    MyLog::Log("Local Email: " + Prefs::EmailUserLogin());
    // Saving under an address needs the code as much as restoring from it: whoever saves first
    // would own the address otherwise.
    SendEmail([this](bool ok) {
        if (ok) AfterCodeSent(true, false);
        else SuccessStart(Online() ? SyncProgressState::RestoreFailedCodeNotSent : SyncProgressState::SaveFailedNoInternet);
    });
}

void SaveYourProgressDialog::EmailExistStart() {
    SetText(emailExistMessage, l10n::Format(UiKit::Tr("cloud_email_exists"), email));
    CurrentTab(tabEmailExist.get());
}

void SaveYourProgressDialog::AfterCodeSent(bool ok, bool failureNeedsNetwork) {
    if (ok) {
        SetEmailText();
        CurrentTab(tabVerify.get());
        return;
    }
    bool offline = failureNeedsNetwork && !Online();
    SuccessStart(offline ? SyncProgressState::RestoreFailedNoInternet : SyncProgressState::RestoreFailedCodeNotSent);
}

// Reached after the code was verified for saving: the address is proved already.
void SaveYourProgressDialog::RestoreEmailExistClick() {
    saving_ = false;
    ShowCloudCopy();
}

// Fetches the copy stored under email and opens the preview with it. Both replies switch the
// verify button back on, since VerifyButtonClick() leaves it off while the request runs.
void SaveYourProgressDialog::ShowCloudCopy() {
    auto* db = Db();
    if (!db) return;
    auto alive = eng::HandleOf(this);
    db->CheckGameDataHasbeenInServer(
        [alive](const BI::UserSavedGame& cloud) {
            auto* s = alive.get();
            if (!s) return;
            Interactable(s->verifyButton, true);
            s->userSavedGame = cloud;
            s->CurrentTab(s->tabPreview.get());
            s->InitPreview();
        },
        email,
        [alive] {
            // A copy with a value of the wrong type or out of range is refused whole.
            auto* s = alive.get();
            if (!s) return;
            Interactable(s->verifyButton, true);
            s->SuccessStart(SyncProgressState::RestoreFailedBadRecord);
        });
}

void SaveYourProgressDialog::CancelEmailExistClick() {
    email.clear();
    CurrentTab(tabSignIn.get());
}

void SaveYourProgressDialog::RestoreButtonClick() {
    if (!Online()) {
        NoInternetToast();
        return;
    }
    CurrentTab(tabRestore.get());
}

void SaveYourProgressDialog::RestoreEmailButtonClick() {
    std::string address = Lower(InputText(restoreEmailInput));
    if (!IsValidEmail(address)) {
        ClearInput(restoreEmailInput);
        SetPlaceholder(restoreEmailInput, UiKit::Tr("save_progress_invalid_email"));
        return;
    }
    email = address;
    saving_ = false;
    SendEmail([this](bool ok) { AfterCodeSent(ok, /*failureNeedsNetwork*/ false); });
}

void SaveYourProgressDialog::SendEmail(std::function<void(bool)> callback) {
    StartRoutine(SendRoutine(std::move(callback)));
}

// Asks for a code and tells callback whether it went out. The loading cover stays up until the
// answer comes or 60 seconds have passed, and is taken down before callback runs, so callback can
// switch panels in view.
eng::Routine SaveYourProgressDialog::SendRoutine(std::function<void(bool)> callback) {
    ShowLoading();
    co_await eng::WaitForSeconds{0.3f};
    // The service draws the code and mails it; the earlier code is void from here on.
    auto answer = std::make_shared<std::optional<bool>>();
    // answer is shared with the reply, so one that comes after the 60-second limit still writes to
    // live memory; by then the routine has gone on with false.
    if (auto* db = Db()) db->RequestCode(email, [answer](bool sent) { *answer = sent; });
    else *answer = false;
    eng::WaitUntil answered{[answer] { return answer->has_value(); }, 60.f};
    co_await answered;
    bool ok = answer->value_or(false);
    // The time is stored on success alone, so a failed request does not restart the five-minute
    // window that VerifyButtonClick() measures.
    if (ok) CPlayerPrefs::SetString(SEND_TIME_KEY, eng::Clock::Now().Format("yyyy-MM-dd HH:mm:ss"));
    co_await eng::NextFrame{};
    HideLoading();
    if (callback) callback(ok);
}

// The countdown runs beside the request and does not wait for its result, so the resend button
// stays locked for a minute even if sending fails early.
void SaveYourProgressDialog::ResendCodeButtonClick() {
    SetShown(verifyMessage, true);
    StartRoutine(StartCountDown());
    SendEmail([this](bool ok) {
        if (!ok) SuccessStart(Online() ? SyncProgressState::RestoreFailedCodeNotSent : SyncProgressState::RestoreFailedNoInternet);
    });
    MyLog::Log("Resend Email !");
}

eng::Routine SaveYourProgressDialog::StartCountDown() {
    SetShown(resendLabel, false);
    if (auto* t = timerText.get()) t->node()->SetActive(true);
    Interactable(resendButton, false);
    for (int left = 60; left >= 1; --left) {
        SetText(timerText, std::to_string(left) + "s");
        co_await eng::WaitForSeconds{1.f};
    }
    Interactable(resendButton, true);
    SetShown(resendLabel, true);
    if (auto* t = timerText.get()) t->node()->SetActive(false);
}

// Judges the typed code in two stages: format and age here, without the network, then the verdict
// of the service. The button goes off at the click so that the same code is not sent twice while a
// reply is pending. Once the code is accepted, saving_ splits the flow: upload, ask about an
// existing copy, or open the preview.
void SaveYourProgressDialog::VerifyButtonClick() {
    Interactable(verifyButton, false);
    std::string typed = InputText(codeInput);
    std::string problem;
    static const std::regex digits("^\\d+$");
    long long value = -1;
    if (std::regex_match(typed, digits)) {
        // Leading zeros do not count; a value beyond 32 bits is simply wrong.
        size_t first = typed.find_first_not_of('0');
        std::string significant = first == std::string::npos ? "0" : typed.substr(first);
        // At most ten digits reach stoll, which a long long holds, so it cannot throw. "0123456"
        // becomes 123456 and passes; "012345" becomes 12345 and is refused below.
        if (significant.size() <= 10) value = std::stoll(significant);
    }
    // Input that was empty, not all digits or too long still has -1 here and fails the same test.
    if (value < 100000 || value > 999999) {
        problem = UiKit::Tr("save_progress_invalid_code");
    } else {
        auto sent = eng::DateTime::Parse(CPlayerPrefs::GetString(SEND_TIME_KEY, ""));
        eng::DateTime now = eng::Clock::Now();
        // With no readable send time, sent counts as now, which gives 0 minutes and leaves expiry
        // to the service. A code sent at 10:00:00 is still tried at 10:04:59 and refused from
        // 10:05:00.
        double minutes = (now - sent.value_or(now)).TotalMinutes();
        MyLog::Log("Verification code minutes since sent: " + std::to_string(minutes));
        if (minutes >= 5) problem = UiKit::Tr("save_progress_expred_code");
    }
    auto reject = [this](const std::string& message) {
        Interactable(verifyButton, true);
        ClearInput(codeInput);
        SetPlaceholder(codeInput, message);
    };
    if (!problem.empty()) {
        reject(problem);
        return;
    }
    auto* db = Db();
    if (!db) return;
    auto alive = eng::HandleOf(this);
    // The service holds the code: it checks it, its expiry and the tries left.
    db->VerifyCode(email, std::to_string(value), [alive](BI::RealtimeDBController::CodeCheck check) {
        auto* self = alive.get();
        // The dialog and the database controller are both looked up again, since either may have
        // gone while the request ran.
        if (!self || !Db()) return;
        using Check = BI::RealtimeDBController::CodeCheck;
        if (check == Check::Wrong || check == Check::Expired) {
            Interactable(self->verifyButton, true);
            ClearInput(self->codeInput);
            SetPlaceholder(self->codeInput,
                           UiKit::Tr(check == Check::Wrong ? "save_progress_invalid_code" : "save_progress_expred_code"));
            return;
        }
        if (check == Check::Unreachable) {
            Interactable(self->verifyButton, true);
            self->SuccessStart(SyncProgressState::RestoreFailedNoInternet);
            return;
        }
        Db()->CheckEmailIsOnServer(self->email, [alive](bool exists) {
            auto* self = alive.get();
            if (!self || !Db()) return;
            if (self->saving_) {
                Interactable(self->verifyButton, true);
                // An existing copy is not overwritten straight away: the player is told about it
                // first and can restore it instead.
                if (exists) {
                    self->EmailExistStart();
                    return;
                }
                ShowLoading();
                Db()->PostUserSaveGame(
                    [alive](bool ok) {
                        // The loading cover belongs to ScreenFader, not to the dialog, so it is
                        // taken down even when the dialog has gone.
                        HideLoading();
                        if (auto* s = alive.get())
                            s->SuccessStart(ok       ? SyncProgressState::SaveSuccess
                                            : Online() ? SyncProgressState::SaveFailedError
                                                       : SyncProgressState::SaveFailedNoInternet);
                    },
                    self->email);
                return;
            }
            if (!exists) {
                Interactable(self->verifyButton, true);
                self->SuccessStart(Online() ? SyncProgressState::RestoreFailedAccountNotFound
                                            : SyncProgressState::RestoreFailedNoInternet);
                return;
            }
            self->ShowCloudCopy();
        });
    });
}

// Both arrays list their values in the same order, which localTexts and cloudTexts must share.
// Levels are stored one lower than shown: a stored maximum of 11 reads "Level 12", and without a
// config the device side reads "Level 1".
void SaveYourProgressDialog::InitPreview() {
    auto* config = ConfigController::instance;
    int levelMax = config ? config->GetLevelMaxReached() : 0, vip = config ? config->GetLevelMaxReachedVip() : 0;
    std::array<std::string, 10> local = {"Level " + std::to_string(levelMax + 1), std::to_string(CUtils::GetScoreUser()),
                                         std::to_string(CurrencyController::GetBalance()), std::to_string(Prefs::numHint()),
                                         std::to_string(Prefs::numPickUp()), std::to_string(CurrencyController::GetBee()),
                                         std::to_string(Prefs::NumLuckySpin()), std::to_string(Prefs::numPowUp()),
                                         std::to_string(Prefs::NumRocket()), "Level " + std::to_string(vip + 1)};
    const auto& c = userSavedGame;
    std::array<std::string, 10> cloud = {"Level " + std::to_string(c.level_max + 1), std::to_string(c.score),
                                         std::to_string(c.gold), std::to_string(c.hint), std::to_string(c.pick_up),
                                         std::to_string(c.bee), std::to_string(c.spin), std::to_string(c.pow_up),
                                         std::to_string(c.rocket), "Level " + std::to_string(c.level_max_vip + 1)};
    for (size_t i = 0; i < 10; ++i) {
        SetText(localTexts[i], local[i]);
        SetText(cloudTexts[i], cloud[i]);
    }
}

void SaveYourProgressDialog::SetUIOnOff(bool isLocal) {
    SetShown(localOn, isLocal);
    SetShown(localOff, !isLocal);
    SetShown(cloudOn, !isLocal);
    SetShown(cloudOff, isLocal);
}

// The choice is kept in isSaveFromCloud for the overwrite panel, and the restore button becomes
// usable now that a side is picked.
void SaveYourProgressDialog::OnLocalButtonClick() {
    if (Sound::instance) Sound::instance->PlayButton();
    SetUIOnOff(true);
    isSaveFromCloud = false;
    Interactable(restoreButton, true);
}

void SaveYourProgressDialog::OnCloudButtonClick() {
    if (Sound::instance) Sound::instance->PlayButton();
    SetUIOnOff(false);
    isSaveFromCloud = true;
    Interactable(restoreButton, true);
}

void SaveYourProgressDialog::OnRestoreButtonClick() {
    CurrentTab(tabOverwrite.get());
    InitTabOverwrite();
}

void SaveYourProgressDialog::InitTabOverwrite() {
    // The icon tells where the data goes: keeping the device's copy means writing to the cloud, so
    // iconSaveCloud goes with isSaveFromCloud being false.
    SetShown(iconSaveCloud, !isSaveFromCloud);
    SetShown(iconSaveLocal, isSaveFromCloud);
    if (isSaveFromCloud) {
        SetText(overwriteTitle, UiKit::Tr("cloud_keep_cloud_title"));
        SetText(overwriteMessage, UiKit::Tr("cloud_keep_cloud_message"));
    } else {
        SetText(overwriteTitle, UiKit::Tr("cloud_keep_device_title"));
        SetText(overwriteMessage, UiKit::Tr("save_progress_overwrite_to_cloud_message_0"));
    }
    auto* button = confirmButton.get();
    if (!button) return;
    // This method runs again when the player cancels and comes back; without clearing, one press
    // would then run two handlers and apply the choice twice.
    button->onClick.Clear();
    auto alive = eng::HandleOf(this);
    button->onClick.Subscribe([alive] {
        auto* self = alive.get();
        if (!self) return;
        if (Sound::instance) Sound::instance->PlayButton();
        if (self->isSaveFromCloud) {
            SyncDataFromServer(self->userSavedGame);
            self->SuccessStart(SyncProgressState::RestoreSuccess);
            return;
        }
        if (!Db()) return;
        Db()->PostUserSaveGame(
            [alive](bool ok) {
                if (auto* s = alive.get()) s->SuccessStart(ok ? SyncProgressState::SaveSuccess : SyncProgressState::SaveFailedError);
            },
            self->email);
    });
}

void SaveYourProgressDialog::CancelOverwrite() { CurrentTab(tabPreview.get()); }

// Writes a cloud copy over this device's progress. Not every value is a plain replacement: the
// threshold flags are turned on but not off, and gold or score of 0 leaves the device's own value
// in place.
void SaveYourProgressDialog::SyncDataFromServer(const BI::UserSavedGame& r) {
    CUtils::SetUserSyncData();
    if (auto* config = ConfigController::instance) {
        config->SetLevelMaxReached(r.level_max);
        config->SetLevelDailyMaxReached(r.level_daily_max);
        config->SetLevelMaxReachedVip(r.level_max_vip);
    }
    Prefs::CurrentWordSpellingLevel(r.level_wordspelling_max);
    // n is the level as shown, one above the stored maximum. With level_max 13, n is 14, which
    // sets the first three flags and leaves the one for 25 untouched.
    int n = r.level_max + 1;
    if (n >= 4) CUtils::SetIsShowIntroHint(true);
    if (n >= 12) Prefs::isShowGuideDaily(true);
    if (n >= 14) CUtils::SetFirstShowSpin(true);
    if (n >= 25) CUtils::SetIsShowFirstGuildeQuest(true);
    if (r.gold > 0) {
        CurrencyController::SetBalance(r.gold);
        // The recorded maximum must not be below the balance, so it is raised to the restored gold
        // when lower and kept otherwise.
        if (CurrencyController::GetMaxBalance() < r.gold) CurrencyController::SetMaxBalance(r.gold);
    }
    if (r.score > 0) {
        CUtils::SetScoreUser(r.score);
        CUtils::SetScoreThisLevel(0);
    }
    // Remove-ads is an entitlement of the store, never taken from a save.
    if (CPlayerPrefs::HasKey("level_progress")) CPlayerPrefs::DeleteKey("level_progress");
    CUtils::SetAfUserId(r.user_id);
    Prefs::MaxDailyStreak(r.daily_streak);

    // Bronze | silver | gold; a missing or unreadable part counts as 0 so the apply never stops half-way.
    std::string keys = r.magic_key.empty() ? "0|0|0" : r.magic_key;
    std::array<int, 3> counts{0, 0, 0};
    size_t start = 0;
    // Reads up to three parts between bars. "3|x|5" gives 3, 0, 5 with a warning for x; "7" gives
    // 7, 0, 0; "2||4" gives 2, 0, 4 without a warning. After a closing bar start equals the size,
    // where substr() still returns an empty part instead of throwing.
    for (int i = 0; i < 3 && start <= keys.size(); ++i) {
        size_t bar = keys.find('|', start);
        std::string part = keys.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        char* end = nullptr;
        long v = std::strtol(part.c_str(), &end, 10);
        // strtol stops at the first character it cannot read, so testing end for the terminator
        // refuses "4a" as a whole instead of taking the 4.
        if (!part.empty() && end && *end == '\0') counts[size_t(i)] = int(v);
        else if (!part.empty()) eng::Log::Warning("[CloudSave] key counter \"" + part + "\" is not a number; read as 0");
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    Prefs::TotalKeyBronze(counts[0]);
    Prefs::TotalKeySliver(counts[1]);
    Prefs::TotalKeyGold(counts[2]);

    Prefs::numHint(r.hint);
    Prefs::numPickUp(r.pick_up);
    CurrencyController::SetBee(r.bee);
    Prefs::numPowUp(r.pow_up);
    Prefs::NumRocket(r.rocket);
    Prefs::NumLuckySpin(r.spin);
    CUtils::SetLevelPointDone(r.level_point_done);
    Prefs::DailyChallengeData(r.daily_data);
    if (auto* daily = DailyChallengeController::Instance) daily->SetData();
    AchievementController::SetAchievement(r.achievement_progress);

    // The timer is tied to the analytics controller, not to the dialog, which may be gone before
    // 0.2 seconds are up. The level is read when the timer fires, after the restored one has been
    // set.
    if (auto* analytics = FirebaseAnalyticsController::instance)
        Timer::Schedule(analytics, 0.2f, [] {
            plat::AnalyticsSdk::SetUserId(GameAnalyticsController::GetAfUserId());
            int level = (ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() : 0) + 1;
            plat::AnalyticsSdk::SetUserProperty("level", std::to_string(level));
        });
}

void SaveYourProgressDialog::SuccessStart(SyncProgressState state) {
    struct Texts {
        const char* title;    // rows of the text table
        const char* message;
    };
    static const Texts texts[] = {
        {"cloud_result_done_title", "save_progress_save_success_message_0"},
        {"save_progress_save_fail_no_internet_title", "cloud_result_no_internet"},
        {"save_progress_save_fail_title", "cloud_result_save_failed"},
        {"cloud_result_done_title", "save_progress_restore_success_message_0"},
        {"save_progress_restore_fail_no_internet_title", "cloud_result_no_internet"},
        {"save_progress_restore_fail_title", "save_progress_restore_fail_message_0"},
        {"save_progress_restore_fail_code_title", "save_progress_restore_fail_code_message_0"},
    };
    // This state has no row in texts and is handled apart. Other states index the table by their
    // integer value, so the rows must stay in enum order.
    if (state == SyncProgressState::RestoreFailedBadRecord) {
        SetText(resultTitle, UiKit::Tr("save_progress_restore_fail_title"));
        SetText(resultMessage, UiKit::Tr("save_progress_restore_fail_record_message_0"));
    } else {
        const Texts& t = texts[int(state)];
        SetText(resultTitle, UiKit::Tr(t.title));
        SetText(resultMessage, UiKit::Tr(t.message));
    }
    if (state == SyncProgressState::SaveSuccess || state == SyncProgressState::RestoreSuccess) {
        // Either success binds the device to email: the address is stored, the session kept, and
        // isSyncComplete tells Close() to reload.
        isSyncComplete = true;
        Prefs::EmailUserLogin(email);
        if (auto* db = Db()) db->KeepSession(email);
    }
    CurrentTab(tabResult.get());
}

void SaveYourProgressDialog::SignOutClick() { CurrentTab(tabSignOutConfirm.get()); }
void SaveYourProgressDialog::SignOut() {
    Prefs::EmailUserLogin("");
    if (auto* db = Db()) db->SignOutSession();
    else BI::RealtimeDBController::ClearSession();
}
// Shows the signed-out panel and refreshes the profile button on the home screen; the login itself
// is cleared by SignOut(). Setting isSyncComplete makes closing reload the scene, as after a sync.
void SaveYourProgressDialog::SignOutConfirm() {
    CurrentTab(tabSignOutDone.get());
    if (auto* home = HomeController::instance) home->CheckShowBtnMyProfile();
    isSyncComplete = true;
}

void SaveYourProgressDialog::SetEmailText() { SetText(verifyAddressText, email); }

// The reload waits for onDialogCompleteClosed, so the scene is not swapped while the dialog is
// still closing. The subscription is added after Dialog::Close() returns, so it relies on the
// event coming later than that call.
void SaveYourProgressDialog::Close() {
    if (ConfigController::instance) ConfigController::instance->LoginAndPlay = false;
    bool reload = isSyncComplete;
    Dialog::Close();
    if (reload) onDialogCompleteClosed.Subscribe([] { CUtils::LoadScene(1, false, false, false); });
}

// The whole text must match: letters, digits, dots, underscores and hyphens before the @, and at
// least two letters after the last dot. Spaces around the address are not trimmed and make it
// fail.
bool SaveYourProgressDialog::IsValidEmail(const std::string& text) {
    static const std::regex pattern("^[a-zA-Z0-9._-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$");
    return std::regex_match(Lower(text), pattern);
}
