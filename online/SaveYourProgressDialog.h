// Saving progress to the cloud under an e-mail address, or restoring it, after proving the
// address with a six-digit code that the cloud service makes, mails and checks. Being signed in
// is the address in "EmailUserLogin" with the session the service gave for it. A small state
// machine over panels; every move goes through CurrentTab.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/Routine.h"
#include "foundation/Dialog.h"
#include "online/RealtimeDBController.h"

namespace eng {
class Button;
class InputField;
class Text;
}  // namespace eng

enum class SyncProgressState {
    SaveSuccess = 0, SaveFailedNoInternet, SaveFailedError, RestoreSuccess, RestoreFailedNoInternet,
    RestoreFailedAccountNotFound, RestoreFailedCodeNotSent,
    RestoreFailedBadRecord  // the cloud copy holds a value of the wrong type or out of range
};

class SaveYourProgressDialog : public Dialog {
public:
    static inline SaveYourProgressDialog* instance = nullptr;
    static constexpr const char* SEND_TIME_KEY = "DateTimeSendVerificationEmail";

    std::string email;
    bool isSyncComplete = false;
    BI::UserSavedGame userSavedGame;
    bool isSaveFromCloud = false;

    // Panels.
    eng::Handle<eng::Node> loading, tabSignIn, tabSave, tabRestore, tabVerify, tabResult, tabEmailExist, tabSignedIn,
        tabSignOutConfirm, tabSignOutDone, tabPreview, tabOverwrite;
    eng::Handle<eng::Node> currentTab;
    // Save panel.
    eng::Handle<eng::InputField> saveEmailInput, saveConfirmInput;
    // Restore panel.
    eng::Handle<eng::InputField> restoreEmailInput;
    // Verification panel.
    eng::Handle<eng::Text> verifyAddressText, timerText;
    eng::Handle<eng::InputField> codeInput;
    eng::Handle<eng::Node> verifyMessage, resendLabel;
    eng::Handle<eng::Button> resendButton, verifyButton;
    // Result, e-mail exists, signed in.
    eng::Handle<eng::Text> resultTitle, resultMessage, emailExistMessage, signedInMessage;
    // Preview: level, score, stars, hints, pick-ups, bees, spins, flashes, rockets, VIP level.
    eng::Handle<eng::Node> localOn, localOff, cloudOn, cloudOff;
    std::array<eng::Handle<eng::Text>, 10> localTexts, cloudTexts;
    eng::Handle<eng::Button> restoreButton;
    // Overwrite confirmation.
    eng::Handle<eng::Node> iconSaveLocal, iconSaveCloud;
    eng::Handle<eng::Text> overwriteTitle, overwriteMessage;
    eng::Handle<eng::Button> confirmButton;

    void CurrentTab(eng::Node* tab);

    void Login(bool ignored = false);
    void SaveEmailButtonClick();
    void RestoreEmailExistClick();
    void CancelEmailExistClick();
    void RestoreButtonClick();
    void RestoreEmailButtonClick();
    void ResendCodeButtonClick();
    void VerifyButtonClick();
    void OnLocalButtonClick();
    void OnCloudButtonClick();
    void OnRestoreButtonClick();
    void CancelOverwrite();
    void SignOutClick();
    void SignOut();
    void SignOutConfirm();
    void SetEmailText();
    void Close() override;

    void SendEmail(std::function<void(bool)> callback);
    void InitPreview();
    void SetUIOnOff(bool isLocal);
    void InitTabOverwrite();
    void SuccessStart(SyncProgressState state);
    void EmailExistStart();
    void SaveEmailStart();
    static void SyncDataFromServer(const BI::UserSavedGame& record);
    static bool IsValidEmail(const std::string& text);

    std::string TypeName() const override { return "SaveYourProgressDialog"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine SendRoutine(std::function<void(bool)> callback);
    eng::Routine StartCountDown();
    void AfterCodeSent(bool ok, bool failureNeedsNetwork);
    void ShowCloudCopy();
    bool saving_ = false;  // the code proves an address to save under (else to restore from)
};
