// Sharing the game: an invitation with the store link, a text, or a screenshot of the current
// screen with a text, always through the platform's share sheet; after an invitation the
// share-the-game quest is nudged. Also the "rate" hook.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace Korvana {

enum class ShareType { SHARE_SCREENSHOT = 0, SHARE_ONLY_TEXT = 1 };

class KVSocial : public eng::Component {
public:
    static inline KVSocial* instance = nullptr;
    std::string shareMessageText;
    std::string OneStepScreenshotName = "OneStepScreenshot";

    // The invitation "Let's play Dadud of Marlix together!\n" + the store link.
    static void ShareOneLink();
    void ShareSheet(ShareType type, bool isWordList);
    // Shares the current message once the frame is fully drawn.
    void OneStepSharing(ShareType type);

    static void ShareText(const std::string& message, const std::string& subject = "");
    static void ShareImage(const std::string& imagePath, const std::string& message, const std::string& subject = "");
    // Capture (the whole screen, or a rectangle in screen pixels from the top left), save as
    // "<filename>.png" in the data folder and share; the saved path, or "" when capturing failed.
    static std::string ShareScreenshot(const std::string& filename, const std::string& message,
                                       const std::string& subject);
    static std::string ShareScreenshot(float startX, float startY, float width, float height,
                                       const std::string& filename, const std::string& message,
                                       const std::string& subject);
    static std::string SaveScreenshot(float startX, float startY, float width, float height, const std::string& filename);
    static std::string SaveScreenshot(const std::string& filename);
    // The current screen (or a rectangle of it) as PNG bytes; empty when it cannot be drawn.
    static std::string CaptureScreenshot(float startX, float startY, float width, float height);
    static std::string CaptureScreenshot();

    static void CheckQuestShare();
    static void CheckQuestShareDone();
    void ShowRate();

    std::string TypeName() const override { return "KVSocial"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

class AndroidNativeShare {
public:
    // The image and the message through a chooser titled with the subject; a missing file is
    // only warned about.
    static void ShareImage(const std::string& imagePath, const std::string& message, const std::string& subject);
};

class iOSNativeShare {
public:
    static void ShareImage(const std::string&, const std::string&, const std::string&) {}
};

namespace Model {
struct UserModel {
    std::string id, name, teamId, country, avatar;
    int level = 0, score = 0;
    std::string scoreByCountry;
    int tournamentScore = 0;

    UserModel() = default;
    UserModel(std::string id, std::string name, std::string teamId, std::string country, std::string avatar, int level,
              int score, int tournamentScore);
    std::string GetJsonObjUser() const;
    void SetId(std::string v) { id = std::move(v); }
    void SetUserName(std::string v) { name = std::move(v); }
    void SetTeamId(std::string v) { teamId = std::move(v); }
    void SetCountry(std::string v) { country = std::move(v); }
    void SetAvatar(std::string v) { avatar = std::move(v); }
    void SetLevel(int v) { level = v; }
    void SetScore(int v) { score = v; }
    void SetScoreByCountry(std::string v) { scoreByCountry = std::move(v); }
    void SetTournamentScore(int v) { tournamentScore = v; }
};
}  // namespace Model

}  // namespace Korvana

using Korvana::KVSocial;
