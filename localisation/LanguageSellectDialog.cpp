/*
 * Carries out a language change in two steps. OnshowConfirm keeps the pressed flag's id in
 * idSelectLanguage and opens the pop-up; Yes then plays the hiding animation and applies that id
 * when the timer ends, while ClosePopupConfirm plays the same animation and applies nothing.
 * OnLanguageSellect switches the live texts, the stored id, the saved progress and the scene, in
 * that order.
 */
#include "localisation/LanguageSellectDialog.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsScene.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"

namespace {
constexpr int HOME_SCENE = 1;

void SetText(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->text = s;
}

// Taking a pointer to member lets the array be picked from whatever Current() returns at the
// moment of the call.
const std::string& SceneText(DataMultiLanguageController::Texts DataMultiLanguageController::*array, int id) {
    return DataMultiLanguageController::Text(DataMultiLanguageController::Current().*array, id);
}
}  // namespace

const char* LanguageSellectDialog::TriggerName(nameTriggerConfirmAni t) {
    return t == nameTriggerConfirmAni::ContentShowing ? "ContentShowing" : "ContentHiding";
}

void LanguageSellectDialog::Start() {
    Dialog::Start();
    SetText(title, SceneText(&DataMultiLanguageController::languageSLDialog_title, CUtils::GetIDLanguage()));
    DetectLanguage();
}

void LanguageSellectDialog::DetectLanguage() {
    int current = LanguageControl::CurrentId();
    for (size_t i = 0; i < imagesChoose.size(); ++i)
        if (auto* img = imagesChoose[i].get()) img->node()->SetActive(int(i) == current);
}

// Without a pop-up or an animator this does nothing, but the callers' timers still run, so Yes
// still applies the choice.
void LanguageSellectDialog::SetConfirmTrigger(nameTriggerConfirmAni t) {
    if (!confirmGameObj) return;
    if (auto* a = confirmGameObj->GetComponent<eng::Animator>()) a->SetTrigger(TriggerName(t));
}

void LanguageSellectDialog::OnshowConfirm(int id) {
    // Both ways out of the pop-up switch this node off, so it has to be on again before the
    // showing trigger is sent.
    if (confirmGameObj) confirmGameObj->SetActive(true);
    SetConfirmTrigger(nameTriggerConfirmAni::ContentShowing);
    idSelectLanguage = id;
    // The pop-up speaks the stored language; only the name appended is the pressed flag's.
    int stored = CUtils::GetIDLanguage();
    using C = DataMultiLanguageController;
    SetText(titleConfirmLaguage, SceneText(&C::languageSLDialog_confirmtitle, stored));
    SetText(textMessagerLaguage,
            SceneText(&C::languageSLDialog_confirmMessage, stored) + SceneText(&C::languageSLNameLV_with_English, id));
    SetText(textButtonNo, SceneText(&C::languageSL_text_button_No, stored));
    SetText(textButtonYes, SceneText(&C::languageSL_text_button_Yes, stored));
}

void LanguageSellectDialog::OnYesButtonClick() {
    SetConfirmTrigger(nameTriggerConfirmAni::ContentHiding);
    // The node stays active for hidingClip seconds so the animation can play; switching it off at
    // once would cut it short.
    Timer::Schedule(this, hidingClip, [this] {
        if (confirmGameObj) confirmGameObj->SetActive(false);
        OnLanguageSellect(idSelectLanguage);
    });
}

void LanguageSellectDialog::ClosePopupConfirm() {
    SetConfirmTrigger(nameTriggerConfirmAni::ContentHiding);
    Timer::Schedule(this, hidingClip, [this] {
        if (confirmGameObj) confirmGameObj->SetActive(false);
    });
}

void LanguageSellectDialog::OnLanguageSellect(int valueLanguage) {
    // When the pending choice is already the stored language, nothing is cleared or reloaded and
    // the dialog stays open.
    if (idSelectLanguage == CUtils::GetIDLanguage()) return;
    // Values other than 1 and 2 fall back to 0, so 7 and -1 both give 0.
    int id = valueLanguage == 2 ? 2 : valueLanguage == 1 ? 1 : 0;
    if (LanguageControl::instance) LanguageControl::instance->SetLanguage(id);
    else MyLog::LogWarning("[Language] no language holder; only the stored choice changes");
    // Has to come after the check at the top, which compares against the stored id and would
    // otherwise end the change.
    CUtils::SetIDLanguage(id);
    ClearDataProgressLevel();
    Close();
    CUtils::LoadScene(HOME_SCENE, false, false, false);
    Prefs::butterflyProcess(0);
    DetectLanguage();
}

void LanguageSellectDialog::ClearDataProgressLevel() {
    // Saved boards belong to the old language's levels.
    CUtils::ClearDataLevelProgress();
    CUtils::ClearDataLevelProgressDaily();
}
