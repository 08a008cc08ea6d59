/*
 * Turns share requests into a message, a subject and an optional picture path for the platform
 * share sheet. ShareSheet stores the message on the component, then OneStepSharing starts a
 * routine that reads it back at the end of the frame, so the message has to be set first.
 * Screenshots go from a UI draw list to an image, to PNG bytes and to a file in the data folder,
 * whose path is passed on. The static share and capture helpers work without a component instance.
 * After an invitation, a delayed check may point the player to the quest dialog.
 */
#include "online/KVSocial.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/web/WebConfig.h"
#include "events/AchievementController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/PngEncode.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "localisation/NotifyController.h"
#include "online/GameAnalyticsController.h"
#include "platform/share/ShareSheet.h"
#include "shell/iOSHapticFeedback.h"

namespace Korvana {
namespace {
std::string SceneText(std::string_view name) {
    // An unknown name gives an empty string, so a missing text row leads to a share without words
    // instead of a null access.
    const auto& texts = DataMultiLanguageController::Current();
    const auto* row = texts.Find(name);
    return row ? DataMultiLanguageController::Text(*row, LanguageControl::CurrentId()) : std::string();
}

eng::Routine AfterFrame(KVSocial* self, ShareType type) {
    // The message and the screenshot name are read after this wait, so a change made to them
    // earlier in the same frame is the one shared.
    co_await eng::WaitForEndOfFrame{};
    if (type == ShareType::SHARE_ONLY_TEXT)
        KVSocial::ShareText(self->shareMessageText);
    else
        KVSocial::ShareScreenshot(self->OneStepScreenshotName, self->shareMessageText, "");
}

// The screen as the next frame draws it, read back as an image.
std::optional<eng::SpriteImage> Capture(std::optional<eng::Rect> area) {
    // Refresh has to come before BuildFrame so that the list is built from the updated UI. The
    // list is local, so this capture does not touch a list held elsewhere.
    eng::UiSystem::Refresh();
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    return eng::RenderToImage(list, eng::Screen::width, eng::Screen::height, area);
}

// A path comes back when capture, encoding and writing have all succeeded. An empty string stands
// for failure at any of the three, and ShareScreenshot relies on that.
std::string Save(std::optional<eng::Rect> area, const std::string& filename) {
    auto image = Capture(area);
    if (!image) return {};
    std::string png, error;
    if (!EncodePng(*image, png, error)) {
        eng::Log::Error("[Share] screenshot not encoded: " + error);
        return {};
    }
    // The extension is added here, so callers pass a bare name: "OneStepScreenshot" becomes
    // "OneStepScreenshot.png".
    auto path = eng::Files::DataDir() / (filename + ".png");
    if (!eng::Files::WriteFile(path, png)) return {};  // logged
    return path.string();
}
}  // namespace

void KVSocial::Awake() {
    // The first component keeps the slot; a later one does not replace it.
    if (!instance) instance = this;
}

void KVSocial::Start() { shareMessageText = SceneText("androidContentShareMain_content"); }

void KVSocial::OnDestroy() {
    // A second component that goes away must not clear the pointer to the first.
    if (instance == this) instance = nullptr;
}

void KVSocial::ShareOneLink() {
    auto* ga = GameAnalyticsController::instance;
    if (!ga) return;  // no link without the attribution layer
    // The callback captures nothing, so it does not depend on a component still being alive when
    // the link arrives.
    ga->GetOneLink([](const std::string& link) {
        MyLog::Log("[BI] Link: " + link);
        plat::ShareSheet::Open({"Let's play Dadud of Marlix together!\n" + link, "", ""});
        CheckQuestShare();
    });
}

void KVSocial::ShareSheet(ShareType type, bool isWordList) {
    MyLog::LogWarning("TOUCHED SHARE SHEET SHARE");
    if (type == ShareType::SHARE_ONLY_TEXT) {
        shareMessageText = SceneText("androidContentShareEndChapter_content");
    } else {
        // For screenshots isWordList picks the end-of-chapter text over the general one; the
        // text-only branch above uses the end-of-chapter text in either case.
        shareMessageText = SceneText(isWordList ? "androidContentShareEndChapter_content" : "androidContentShareMain_content");
        if (Sound::instance) Sound::instance->Play(Sound::Others::SrceenShot);
    }
    OneStepSharing(type);
}

void KVSocial::OneStepSharing(ShareType type) { StartRoutine(AfterFrame(this, type)); }

void KVSocial::ShareText(const std::string& message, const std::string& subject) {
    plat::ShareSheet::Open({message, subject, ""});
}

void KVSocial::ShareImage(const std::string& imagePath, const std::string& message, const std::string& subject) {
    // The desktop sheet carries the text; the saved picture travels as its path.
    plat::ShareSheet::Open({message, subject, imagePath});
}

std::string KVSocial::ShareScreenshot(const std::string& filename, const std::string& message, const std::string& subject) {
    std::string path = SaveScreenshot(filename);
    // With no saved file the sheet stays closed, and the caller sees the empty path.
    if (!path.empty()) ShareImage(path, message, subject);
    return path;
}

std::string KVSocial::ShareScreenshot(float startX, float startY, float width, float height, const std::string& filename,
                                      const std::string& message, const std::string& subject) {
    std::string path = SaveScreenshot(startX, startY, width, height, filename);
    if (!path.empty()) ShareImage(path, message, subject);
    return path;
}

std::string KVSocial::SaveScreenshot(float startX, float startY, float width, float height, const std::string& filename) {
    return Save(eng::Rect{startX, startY, width, height}, filename);
}

std::string KVSocial::SaveScreenshot(const std::string& filename) { return Save(std::nullopt, filename); }

std::string KVSocial::CaptureScreenshot(float startX, float startY, float width, float height) {
    auto image = Capture(eng::Rect{startX, startY, width, height});
    std::string png, error;
    // The && stops before *image when the capture is empty, and a failed encoding gives an empty
    // string rather than partial bytes.
    return image && EncodePng(*image, png, error) ? png : std::string();
}

std::string KVSocial::CaptureScreenshot() {
    auto image = Capture(std::nullopt);
    std::string png, error;
    return image && EncodePng(*image, png, error) ? png : std::string();
}

void KVSocial::CheckQuestShare() {
    // Nothing happens unless the share counter is above zero and today's share achievement is
    // still unclaimed.
    if (Prefs::numShareTheGameAchivement() <= 0 || CUtils::GetIsClaimAchivementShareInDay()) return;
    if (auto* quests = AchievementController::Instance) quests->UpdateNumAchievement();
    auto* dialogs = DialogController::instance;
    if (!dialogs) return;
    Timer::Schedule(dialogs, 2.f, [] {
        // Two seconds have passed since the checks above, so the controller is fetched again
        // instead of being captured, and an achievement dialog opened meanwhile cancels the
        // notice.
        auto* dc = DialogController::instance;
        if (!dc || !dc->CheckShowNotifyQuest(NotifyType::QUEST_SHARE)) return;
        if (dc->GetAchievementDialog()) return;
        if (!NotifyController::Instance) return;
        NotifyController::Instance->Show(DialogController::MessageNotify[4], "quest", "Go", [] {
            // The player can open the achievement dialog by hand while the notice is up, so the
            // button checks again before replacing the current dialog.
            auto* d = DialogController::instance;
            if (d && !d->GetAchievementDialog()) d->ShowDialog(DialogType::AchivementDialog, DialogShow::REPLACE_CURRENT);
        }, 5.f);
    });
}

void KVSocial::CheckQuestShareDone() {}

void KVSocial::ShowRate() {
    // Returning here, ahead of SetRateGame, keeps an offline player from being marked as having
    // rated.
    if (!eng::WebConfig::IsReachable()) {
        MyLog::Log("Show rate cancel -> no internet");
        return;
    }
    MyLog::Log("Show Rate");
    CUtils::SetRateGame(true);
    if (auto* haptics = iOSHapticFeedback::Instance()) haptics->UseHaptic();
}

void AndroidNativeShare::ShareImage(const std::string& imagePath, const std::string& message, const std::string& subject) {
    std::error_code ec;
    // The error_code overload does not throw on a file system error; it returns false, so an
    // unreadable path is handled like a missing file.
    if (!std::filesystem::exists(imagePath, ec)) {
        eng::Log::Warning("Sharing failed: image file not found.");
        return;
    }
    plat::ShareSheet::Open({message, subject, imagePath});
}

namespace Model {
// scoreByCountry is not a parameter and stays empty until SetScoreByCountry is called.
UserModel::UserModel(std::string id_, std::string name_, std::string teamId_, std::string country_, std::string avatar_,
                     int level_, int score_, int tournamentScore_)
    : id(std::move(id_)), name(std::move(name_)), teamId(std::move(teamId_)), country(std::move(country_)),
      avatar(std::move(avatar_)), level(level_), score(score_), tournamentScore(tournamentScore_) {}

std::string UserModel::GetJsonObjUser() const {
    // ordered_json keeps the keys in the order written here, where the plain json type would sort
    // them by name.
    nlohmann::ordered_json j{{"id", id},       {"name", name},   {"teamId", teamId},
                             {"country", country}, {"avatar", avatar}, {"level", level},
                             {"score", score}, {"scoreByCountry", scoreByCountry}, {"tournamentScore", tournamentScore}};
    return j.dump();
}
}  // namespace Model

}  // namespace Korvana
