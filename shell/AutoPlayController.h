// The QA auto-play bot of the gameplay scene: it reads the letters on the wheel, finds the level's
// answers that they can spell and swipes them one after another through the drag input with a
// simulated finger. A won level is saved to the device gallery and the end-of-level dialog moves
// straight on; a level not won within 60 s is reloaded; two quick taps hand the level back to
// the player. It acts only while ConfigController.autoPlay is on.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {
class Text;
}

class AutoPlayController : public eng::Component {
public:
    static inline AutoPlayController* instance = nullptr;
    static constexpr float RELOAD_SECONDS = 60;
    static constexpr const char* GALLERY_ALBUM = "GalleryTest";
    static constexpr const char* GALLERY_FILE = "My img {0}.png";

    float timeOffsetWord = 0.35f;  // pause after each swiped word
    float timeMoveLetter = 0.08f;  // finger time from one letter to the next
    bool autoPassWinDialog = true;
    bool autoPlay = true;
    eng::Handle<eng::Node> pointTouchAuto;  // the simulated finger
    eng::Vec3 touchPoint;                   // where it touches (world), read by the drag input
    std::vector<std::string> letter;        // wheel letters, upper case, in wheel order
    std::vector<eng::Vec3> posletter;       // their world positions
    std::vector<std::string> answerSwipe;
    std::vector<std::string> answerSwipeRandom;
    std::array<char, 3> listchar{' ', '|', '\n'};
    float offset = 0;
    bool isDestroy = false;
    int indexTouch = 0;

    // The wheel is laid out: read it, pick the answers, start swiping once no dialog is open.
    void InitDataSwipe();
    // The board hid a won level's letters.
    void AutoplayPassLevel();
    void RunAutoPlay();
    void StopAutoPlay();
    void PressTouch() { indexTouch = 0; }
    void AutoReloadLevel();

    // Positions of the wheel letters spelling `word`; a wheel letter serves once per word.
    std::vector<eng::Vec3> GetListPosWord(const std::string& word) const;
    std::vector<std::string> FindAnswerSwipe(const std::vector<std::string>& letters);
    static std::vector<std::string> RandomAnswerSwipe(const std::vector<std::string>& answers);
    // Whether the letters can spell the word (each letter used once).
    static bool CheckAnswerSwipe(const std::vector<std::string>& letters, const std::string& word);
    // `s` without the first occurrence of `c`, or without its first character when `c` is absent.
    static std::string CutChar(const std::string& s, const std::string& c);

    // Screen points over the letters of the wheel on screen that spell `word` (for scripts);
    // nothing, with the reason, while no wheel takes input or the word cannot be spelled.
    static std::optional<std::vector<eng::Vec2>> ScreenPathOf(const std::string& word, std::string& why);
    // The wheel letters still on screen, and how they read ("A B C", for a stroke's error text).
    static std::vector<eng::Text*> LiveLetters(const std::vector<eng::Handle<eng::Text>>& texts, std::string& shown);

    std::string TypeName() const override { return "AutoPlayController"; }

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool On() const;
    void ArmDrawer();
    eng::Routine AutoPlayOneAnswer();
    eng::Routine MoveTouch(eng::Handle<eng::Node> touchAuto, std::vector<eng::Vec3> posWord, float time, float delay);
    eng::Routine SaveLevelScreenshot();
    void PlaceFinger(eng::Vec3 p);
    bool WinDialogShowing() const;

    int dialogsClosedToken_ = 0;
};
