/*
 * Plays the save-progress dialog, the profile dialog and the input field as a player would,
 * against a cloud store kept in a temporary folder. A test types into fields and calls the click
 * handlers, then runs frames so that requests and panel changes finish. It then checks the panel
 * shown, the device's prefs and the stored record. Codes are read from the local outbox, and saves
 * from "another device" are written straight into the store. The dialog tests share one fixture,
 * while the checks of a cloud answer and of typing run without it.
 */
#include <gtest/gtest.h>

#include "common/CloudKit.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/MainThread.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/web/WebConfig.h"
#include "events/AchievementController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/Prefs.h"
#include "online/CloudSaveViews.h"
#include "online/ProfileInfoDialog.h"
#include "online/RealtimeDBController.h"
#include "online/SaveYourProgressDialog.h"
#include "platform/clouddb/CloudClient.h"

namespace {

namespace Cloud = plat::CloudClient;
using State = SyncProgressState;

// Holds one device and its cloud service for a test. The prefs, clock, web settings and engine are
// global, so SetUp and TearDown both reset them to keep tests apart.
class CloudSaveTest : public ::testing::Test {
protected:
    // The order matters: the data folder and resets come first, then the components, then the
    // dialogs. One frame runs before InitRealtimeDB so the new components have been stepped, and
    // another after it so its requests finish before the test begins.
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_cloudsave");
        Cloud::ResetForTests();
        eng::WebConfig::Reset();
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
        auto* game = eng::Node::Create("GameManager");
        game->DontDestroyOnLoad();
        config = game->AddComponent<ConfigController>();
        db = game->AddComponent<RealtimeDBController>();
        DialogViews::EnsureDialogLayer();
        CloudSaveViews::RegisterTemplates();
        // Dereferences DialogController::instance, so the dialog layer has to exist by now.
        CloudSaveViews::AssignSlots(*DialogController::instance);
        Frames(1);
        db->InitRealtimeDB();
        Frames(1);
    }
    // The engine goes first, then a pump lets requests still under way finish. The store is closed
    // before its folder is removed. The outbox variable belongs to the whole process, so it is
    // cleared here or a test that sets it would affect later ones.
    void TearDown() override {
        eng::Engine::Reset();
        testkit::PumpWeb();
        store.reset();
        Cloud::ResetForTests();
        unsetenv("WV_CLOUD_OUTBOX");
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        eng::WebConfig::Reset();
        std::error_code ec;
        // The error code overload keeps a folder that can't be removed from throwing out of
        // TearDown.
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    // Frames of game time; requests to the cloud service finish between them, as on a quick link.
    void Frames(int n) {
        // Pumping comes before the step, so an answer to the last frame's request is there when
        // the game code runs. A step is 1/60 s, so Frames(30) is half a second and Frames(60) a
        // full one.
        for (int i = 0; i < n; ++i) {
            testkit::PumpWeb();
            eng::Engine::Instance().Step(1.f / 60.f);
        }
        // Finishes what the last step started, so the store can be read straight after Frames
        // returns.
        testkit::PumpWeb();
    }
    // Half a second of frames lets the dialog come up. The result is the dialog's own static
    // instance, not the controller's current dialog.
    SaveYourProgressDialog* Open() {
        DialogController::instance->ShowDialog(DialogType::SaveProgressDialog);
        Frames(30);
        return SaveYourProgressDialog::instance;
    }
    // With no tab set this gives an empty string, so a comparison with a panel name fails instead
    // of crashing.
    static std::string Shown(SaveYourProgressDialog* d) { return d->currentTab ? d->currentTab->name : std::string(); }
    static void Type(const eng::Handle<eng::InputField>& f, const std::string& s) { f->text(s); }
    // Opened on first use and kept for the rest of the test. The reference is good until TearDown
    // closes the store.
    cloud::Store& Store() {
        if (!store) store = testkit::OpenCloudStore(dir / "cloud" / "cloud.db");
        return *store;
    }
    // A save another device made for `mail`, straight into the service's store.
    void PutCloud(const std::string& mail, const BI::UserSavedGame& r) {
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(testkit::PutFromOtherDevice(Store(), mail, 0, r.ToJson()));
    }
    // Gives JSON null when the address has no account or the account has no save, so is_null()
    // means "nothing saved". Indexing that null gives null again, so a check such as ["level_max"]
    // fails without throwing.
    nlohmann::json Saved(const std::string& mail) {
        auto account = Store().AccountId(mail);
        auto save = account ? Store().GetSave(*account, "release") : std::nullopt;
        return save ? nlohmann::json::parse(save->record) : nlohmann::json();
    }
    // The code in the newest mail to `mail`, as the player reads it.
    static std::string Mailed(const std::string& mail) { return testkit::NewestMailedCode(Cloud::LocalOutbox(), mail); }
    // Mails a code for `mail` from the restore panel and lands on the verification panel.
    void AskCode(SaveYourProgressDialog* d, const std::string& mail) {
        // Needs the dialog open. It doesn't check where it lands, so a test that depends on the
        // verification panel asserts that itself.
        d->RestoreButtonClick();
        Frames(30);
        Type(d->restoreEmailInput, mail);
        d->RestoreEmailButtonClick();
        Frames(60);
    }

    std::filesystem::path dir;
    std::unique_ptr<cloud::Store> store;
    // Neither is owned here: both are components of the GameManager node.
    ConfigController* config = nullptr;
    RealtimeDBController* db = nullptr;
};

// Capitals, dots, dashes and underscores pass. A one-letter ending, a space, a missing name, a
// missing host and empty text don't. The check is static, so no dialog is opened.
TEST_F(CloudSaveTest, AddressesAreCheckedByTheirPattern) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"ana@example.com", true}, {"Ana.B-c_d@Mail.Example.COM", true}, {"ana@example.c", false},
                 {"ana example@x.com", false}, {"@example.com", false}, {"ana@", false}, {"", false}};
    for (auto c : cases) EXPECT_EQ(SaveYourProgressDialog::IsValidEmail(c.text), c.ok) << c.text;
}

// Whoever saved first would own an address otherwise: saving proves it with a code too.
TEST_F(CloudSaveTest, SavingUnderAnAddressNeedsItsCode) {
    // Counts from zero, so 8 is shown to the player as level 9. The same 8 must be in the cloud
    // record at the end.
    config->levelMaxReached = 8;
    auto* d = Open();
    ASSERT_TRUE(d);
    EXPECT_EQ(Shown(d), "SignIn");
    d->Login();
    Frames(30);
    EXPECT_EQ(Shown(d), "SaveEmail");

    Type(d->saveEmailInput, "not-an-address");
    d->SaveEmailButtonClick();
    // The complaint appears as the field's placeholder, set within the click itself, so no frames
    // are needed before checking it.
    EXPECT_EQ(d->saveEmailInput->placeholder->text, "Invalid Email, Please enter again!");
    Type(d->saveEmailInput, "Ana@Example.com");
    // Differs in its ending, not just in case. The retry below differs only in case and is
    // accepted, and the address is shown in lower case from then on.
    Type(d->saveConfirmInput, "ana@example.org");
    d->SaveEmailButtonClick();
    EXPECT_EQ(d->saveConfirmInput->placeholder->text, "Your email does not match!");
    EXPECT_EQ(d->saveConfirmInput->text(), "");

    Type(d->saveConfirmInput, "ANA@example.com");
    d->SaveEmailButtonClick();
    Frames(60);
    ASSERT_EQ(Shown(d), "Verification");
    EXPECT_EQ(d->verifyAddressText->text, "ana@example.com");
    // Asking for a code changes nothing yet: no save in the cloud and no address on the device
    // until the code is verified.
    EXPECT_TRUE(Saved("ana@example.com").is_null());
    EXPECT_EQ(Prefs::EmailUserLogin(), "");

    Type(d->codeInput, Mailed("ana@example.com"));
    d->VerifyButtonClick();
    Frames(40);
    EXPECT_EQ(Shown(d), "Result");
    EXPECT_EQ(d->resultTitle->text, "CONGRATULATION !");
    EXPECT_EQ(Prefs::EmailUserLogin(), "ana@example.com");
    EXPECT_TRUE(RealtimeDBController::SignedIn());
    EXPECT_TRUE(d->isSyncComplete);
    EXPECT_EQ(Saved("ana@example.com")["level_max"], 8);
}

// Takes the same steps as a first save, but the address already holds level_max 40. The device's
// lower progress must not be uploaded over it, so the player is offered a restore, and the stored
// 40 is checked again at the end.
TEST_F(CloudSaveTest, SavingUnderAnAddressWithASaveOffersItsProgress) {
    BI::UserSavedGame cloud;
    cloud.level_max = 40;
    PutCloud("ana@example.com", cloud);
    auto* d = Open();
    d->Login();
    Frames(30);
    Type(d->saveEmailInput, "ana@example.com");
    Type(d->saveConfirmInput, "ana@example.com");
    d->SaveEmailButtonClick();
    Frames(60);
    Type(d->codeInput, Mailed("ana@example.com"));
    d->VerifyButtonClick();
    Frames(40);
    ASSERT_EQ(Shown(d), "EmailExists");
    EXPECT_EQ(d->emailExistMessage->text,
              "Email <color=yellow>ana@example.com</color> already exists. Do you want to restore the game progress "
              "using this email ?");
    // Noted before the click, so that finding the same newest code afterwards shows no new mail
    // went out.
    std::string code = Mailed("ana@example.com");
    d->RestoreEmailExistClick();  // the address is proved already: no second code
    Frames(40);
    EXPECT_EQ(Shown(d), "Preview");
    EXPECT_EQ(d->cloudTexts[0]->text, "Level 41");
    EXPECT_EQ(Mailed("ana@example.com"), code);
    EXPECT_EQ(Saved("ana@example.com")["level_max"], 40);
}

TEST_F(CloudSaveTest, CodesAreComparedAsNumbersAndExpireAtFiveMinutes) {
    BI::UserSavedGame cloud;
    cloud.level_max = 30;
    cloud.gold = 777;
    PutCloud("p@x.io", cloud);
    auto* d = Open();
    AskCode(d, "P@X.io");
    ASSERT_EQ(Shown(d), "Verification");
    std::string code = Mailed("p@x.io");
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(d->verifyAddressText->text, "p@x.io");

    // One below the real code, so 123456 gives 123455. The code 100000 goes up instead, since
    // 99999 would have only five digits.
    std::string wrong = code == "100000" ? "100001" : std::to_string(std::stoi(code) - 1);
    // A letter, nothing, a number too large for 64 bits and a plain wrong code all get the same
    // message. The button stays usable, so a failed try doesn't block the next one.
    for (const std::string& typed : {std::string("12a"), std::string(), std::string("99999999999999999999"), wrong}) {
        Type(d->codeInput, typed);
        d->VerifyButtonClick();
        Frames(5);
        EXPECT_EQ(d->codeInput->placeholder->text, "Invalid verification code") << typed;
        EXPECT_TRUE(d->verifyButton->interactable);
    }
    // At 300 seconds the code already counts as expired. No frames run between the click and the
    // check, so the device decides this without waiting for the service.
    eng::Clock::Move(eng::TimeSpan::FromSeconds(5 * 60));
    Type(d->codeInput, code);
    d->VerifyButtonClick();
    EXPECT_EQ(d->codeInput->placeholder->text, "Your verification code is expired");

    // Back under five minutes (the send moment is stored to the whole second, so keep a margin).
    eng::Clock::Move(eng::TimeSpan::FromSeconds(-2));
    // Leading zeros vanish when the text is read as a number: 000123456 equals 123456. It also
    // shows that the wrong and late tries above did not use up the code.
    Type(d->codeInput, "000" + code);
    d->VerifyButtonClick();
    Frames(40);
    EXPECT_EQ(Shown(d), "Preview") << d->codeInput->placeholder->text;
    EXPECT_EQ(d->cloudTexts[0]->text, "Level 31");
    EXPECT_EQ(d->cloudTexts[2]->text, "777");
    EXPECT_EQ(d->localTexts[0]->text, "Level 1");
}

// An address without a save reaches the same verification panel as one with a save, so asking for
// a code doesn't reveal which it is. The player learns it only after proving the address, and no
// session is left behind.
TEST_F(CloudSaveTest, UnknownAddressStillMailsACodeAndFailsOnlyAfterIt) {
    auto* d = Open();
    AskCode(d, "nobody@x.io");
    ASSERT_EQ(Shown(d), "Verification");
    Type(d->codeInput, Mailed("nobody@x.io"));
    d->VerifyButtonClick();
    Frames(40);
    EXPECT_EQ(Shown(d), "Result");
    EXPECT_EQ(d->resultMessage->text, "We couldn't find your account...\nPlease check your email and try again!");
    EXPECT_FALSE(RealtimeDBController::SignedIn());
}

TEST_F(CloudSaveTest, MailThatCannotBeSentAndTheResendWait) {
    auto* d = Open();
    AskCode(d, "p@x.io");
    ASSERT_EQ(Shown(d), "Verification");
    std::string first = Mailed("p@x.io");
    d->ResendCodeButtonClick();
    Frames(60);
    // One second of frames has passed since the resend, so a 60-second wait shows 59s. The 3600
    // frames further down run out the rest.
    EXPECT_FALSE(d->resendButton->interactable);
    EXPECT_EQ(d->timerText->text, "59s");
    std::string second = Mailed("p@x.io");
    // Two codes can come out equal by chance. The first would then be valid, so the check is
    // skipped.
    if (first != second) {  // the older code is void
        Type(d->codeInput, first);
        d->VerifyButtonClick();
        Frames(5);
        EXPECT_EQ(d->codeInput->placeholder->text, "Invalid verification code");
    }
    Frames(60 * 60);
    EXPECT_TRUE(d->resendButton->interactable);

    // A plain file where a folder is expected makes the mail fail. Both lines must come before the
    // click that sends it.
    setenv("WV_CLOUD_OUTBOX", (dir / "outbox-file").c_str(), 1);  // the service can no longer mail
    eng::Files::WriteFile(dir / "outbox-file", "not a folder");
    d->ResendCodeButtonClick();
    Frames(60);
    EXPECT_EQ(Shown(d), "Result");
    EXPECT_EQ(d->resultTitle->text, "FAILED TO SEND");
}

// A restore never grants remove-ads, even from a record that claims it.
TEST_F(CloudSaveTest, KeepingTheCloudCopyAppliesItToTheDevice) {
    // The device starts with values that differ from the cloud's, so each check below tells "kept"
    // from "overwritten": coins stay 321, while gold keys go from 5 to 0 and hints from 9 to 0.
    CurrencyController::SetBalance(321);
    Prefs::TotalKeyGold(5);
    BI::UserSavedGame cloud;
    cloud.level_max = 24;
    cloud.gold = 0;           // keeps the device's coins
    cloud.remove_ads = true;  // an old record's claim
    cloud.hint = 0;           // written whatever its value
    cloud.user_id = "cloud-user";
    cloud.achievement_progress = "tracking";
    PutCloud("p@x.io", cloud);
    Prefs::numHint(9);
    CUtils::SetIsClaimAchievementPurchase(true);
    auto* d = Open();
    AskCode(d, "p@x.io");
    Type(d->codeInput, Mailed("p@x.io"));
    d->VerifyButtonClick();
    Frames(40);
    ASSERT_EQ(Shown(d), "Preview");
    // Restoring takes three steps: pick a side, press Restore to get the question, then confirm.
    // The question's title names the side picked.
    d->OnCloudButtonClick();
    EXPECT_TRUE(d->restoreButton->interactable);
    d->OnRestoreButtonClick();
    Frames(30);
    EXPECT_EQ(d->overwriteTitle->text, "ARE YOU SURE YOU WANT TO KEEP THE CLOUD SAVED DATA ?");
    d->confirmButton->Press();
    Frames(30);
    EXPECT_EQ(Shown(d), "Result");
    EXPECT_EQ(d->resultTitle->text, "CONGRATULATION !");
    EXPECT_EQ(config->GetLevelMaxReached(), 24);
    EXPECT_EQ(CurrencyController::GetBalance(), 321);
    EXPECT_FALSE(CUtils::IsOnlyAdsRemoved());
    EXPECT_EQ(Prefs::TotalKeyGold(), 0);  // an empty key text is "0|0|0"
    EXPECT_EQ(Prefs::numHint(), 0);
    EXPECT_EQ(CUtils::GetAfUserId(), "cloud-user");
    EXPECT_EQ(AchievementController::GetAchievementString(), "purchase_tracking") << "the claims are merged";
    EXPECT_EQ(Prefs::EmailUserLogin(), "p@x.io");
    EXPECT_TRUE(RealtimeDBController::SignedIn());
}

// A host's answer is believed only as far as the service's own rules go: a version that is no
// number or any value of the wrong type or out of range refuses the whole copy.
TEST(CloudCopy, AHostsAnswerIsCheckedValueByValue) {
    // Starts from a default record that passes, and each bad record changes one field of a copy. A
    // refusal can then come only from that field.
    const nlohmann::json good = nlohmann::json::parse(BI::UserSavedGame{}.ToJson());
    auto with = [&](const char* field, nlohmann::json value) {
        nlohmann::json r = good;
        r[field] = std::move(value);
        return r;
    };
    struct Case {
        const char* what;
        nlohmann::json body;
        bool used;
    } cases[] = {
        {"a sound copy", {{"version", 3}, {"record", good}}, true},
        {"no version yet", {{"record", good}}, true},
        {"a version that is no number", {{"version", "x"}, {"record", good}}, false},
        {"coins beyond any device", {{"version", 1}, {"record", with("gold", 2147483647)}}, false},
        {"pick-ups below zero", {{"version", 1}, {"record", with("pick_up", -1)}}, false},
        {"a level as text", {{"version", 1}, {"record", with("level_max", "12")}}, false},
        {"key counts that are no numbers", {{"version", 1}, {"record", with("magic_key", "a|b|c")}}, false},
        {"daily data that is no JSON", {{"version", 1}, {"record", with("daily_data", "{oops")}}, false},
        {"a record that is no object", {{"version", 1}, {"record", "gold"}}, false},
    };
    // A copy has either a record or a refusal, never both and never neither, so both are checked
    // against the same flag.
    for (auto& c : cases) {
        auto copy = BI::RealtimeDBController::ReadCloudCopy(c.body, "p@x.io");
        EXPECT_EQ(copy.record.has_value(), c.used) << c.what << ": " << copy.refusal;
        EXPECT_EQ(copy.refusal.empty(), c.used) << c.what;
    }
}

TEST_F(CloudSaveTest, ACopyWithALyingValueIsRefusedWholeWithTheDialogsError) {
    CurrencyController::SetBalance(321);
    Prefs::numPickUp(4);
    nlohmann::json lie = nlohmann::json::parse(BI::UserSavedGame{}.ToJson());
    lie["level_max"] = 40;
    // The largest 32-bit int: it fits the type but is out of range for coins. The level of 40 is
    // fine by itself and must still not be applied.
    lie["gold"] = 2147483647;
    lie["pick_up"] = -1;
    // The store accepts this record, so the refusal has to come from the device when it reads the
    // copy.
    ASSERT_TRUE(testkit::PutFromOtherDevice(Store(), "p@x.io", 0, lie.dump()));
    auto* d = Open();
    AskCode(d, "p@x.io");
    Type(d->codeInput, Mailed("p@x.io"));
    d->VerifyButtonClick();
    Frames(60);
    EXPECT_EQ(Shown(d), "Result");
    EXPECT_EQ(d->resultTitle->text, "FAILED TO RESTORE");
    EXPECT_EQ(d->resultMessage->text, "We couldn't read your saved progress...\nPlease try again later!");
    EXPECT_TRUE(d->verifyButton->interactable);
    // Nothing of it reached the device, and the device's copy was not written over it either.
    EXPECT_EQ(CurrencyController::GetBalance(), 321);
    EXPECT_EQ(Prefs::numPickUp(), 4);
    EXPECT_EQ(config->GetLevelMaxReached(), 0);
    EXPECT_EQ(Saved("p@x.io")["gold"], 2147483647);
}

// Calls the static sync directly, without a dialog. Level 24 marks the guides as seen and level 2
// doesn't; where the limit lies between them isn't tested.
TEST_F(CloudSaveTest, LevelReachedMarksTheEarlyGuidesAsSeen) {
    struct Case {
        int levelMax;
        bool seen;
    } cases[] = {{24, true}, {2, false}};
    for (auto c : cases) {
        // Clears the flags and keys set by the case before, or the level 2 case would find the
        // guides already seen.
        eng::PrefStore::ResetForTests();
        BI::UserSavedGame r;
        r.level_max = c.levelMax;
        // The parts are bronze, silver and gold in that order, so this text gives 1, 0 and 3.
        r.magic_key = "1|x|3";  // an unreadable part reads as 0, the rest still applies
        SaveYourProgressDialog::SyncDataFromServer(r);
        EXPECT_EQ(CUtils::IsShowIntroHint(), c.seen) << c.levelMax;
        EXPECT_EQ(Prefs::isShowGuideDaily(), c.seen) << c.levelMax;
        EXPECT_EQ(CUtils::IsFirstShowSpin(), c.seen) << c.levelMax;
        EXPECT_EQ(CUtils::GetIsShowFirstGuildeQuest(), c.seen) << c.levelMax;
        EXPECT_EQ(Prefs::TotalKeyBronze(), 1);
        EXPECT_EQ(Prefs::TotalKeySliver(), 0);
        EXPECT_EQ(Prefs::TotalKeyGold(), 3);
    }
}

TEST_F(CloudSaveTest, ProfileShowsSignInStateAndPlaces) {
    config->levelMaxReached = 1;
    Prefs::TotalTournamentTop2(4);
    DialogController::instance->ShowDialog(DialogType::ProfileInfoDialog);
    Frames(30);
    auto* p = dynamic_cast<ProfileInfoDialog*>(DialogController::instance->current.get());
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->greenTick->activeSelf());
    EXPECT_TRUE(p->redX->activeSelf());
    p->Close();
    Frames(30);

    // The dialog is opened anew after the address is set. It must still show the red cross, as
    // being signed in takes a session too.
    Prefs::EmailUserLogin("ana@example.com");  // an address with no session saves nothing
    DialogController::instance->ShowDialog(DialogType::ProfileInfoDialog);
    Frames(30);
    p = dynamic_cast<ProfileInfoDialog*>(DialogController::instance->current.get());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->redX->activeSelf());
    // A place never won shows a dash, not 0. The level is again one more than the stored value, so
    // 1 reads as 2.
    EXPECT_EQ(p->top1Text->text, "-");
    EXPECT_EQ(p->top2Text->text, "4");
    EXPECT_EQ(p->currentLevelText->text, "2");
    // rfind from position 0 matches only at the start, so this checks the prefix and leaves the id
    // itself open.
    EXPECT_EQ(p->txtUserId->text.rfind("USER ID: ", 0), 0u);
    p->ShowCollectionMenu();
    EXPECT_TRUE(p->collectionMenu->activeSelf());
    // The scroll area has to be given the menu as its content, or it would go on scrolling the
    // previous panel.
    EXPECT_EQ(p->scrollRect->content.get(), p->collectionMenu.get());
}

TEST(InputFieldTest, TypingEditsTheFocusedFieldOnly) {
    testkit::ResetWorld();
    auto* root = eng::Node::Create("Root");
    // Builds a field with a child Text node as its textComponent, both under one root.
    auto make = [&](const char* name, eng::InputField::ContentType type) {
        auto* n = eng::Node::Create(name, root);
        auto* f = n->AddComponent<eng::InputField>();
        f->contentType = type;
        f->textComponent = eng::HandleOf(eng::Node::Create("Text", n)->AddComponent<eng::Text>());
        return f;
    };
    auto* code = make("Code", eng::InputField::ContentType::IntegerNumber);
    auto* name = make("Name", eng::InputField::ContentType::Standard);
    name->characterLimit = 4;
    eng::Engine::Instance().StepFrames(1);

    code->ActivateInputField();
    // The integer field drops the letter and keeps the digits around it, so 12a3 becomes 123.
    eng::Input::InjectText("12a3");
    eng::Engine::Instance().StepFrames(1);
    EXPECT_EQ(code->text(), "123");
    eng::Input::InjectKey("backspace");
    eng::Engine::Instance().StepFrames(2);
    EXPECT_EQ(code->text(), "12");

    // Activating one field takes the focus from the other, so the text typed next must leave the
    // code at 12.
    name->ActivateInputField();
    EXPECT_FALSE(code->isFocused());
    // The limit of 4 counts characters, not bytes: "Grüß" takes six bytes in UTF-8. Backspace
    // likewise removes the two-byte ß whole.
    eng::Input::InjectText("Grüße!");
    eng::Engine::Instance().StepFrames(1);
    EXPECT_EQ(name->text(), "Grüß");
    EXPECT_EQ(code->text(), "12");
    eng::Input::InjectKey("backspace");
    eng::Engine::Instance().StepFrames(2);
    EXPECT_EQ(name->text(), "Grü");
    eng::Input::InjectKey("return");
    eng::Engine::Instance().StepFrames(2);
    EXPECT_FALSE(name->isFocused());
    // There is no fixture here to clean up, so the test takes its own nodes down.
    eng::Engine::Reset();
}

}  // namespace
