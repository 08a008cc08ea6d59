// The scene transition (a covering animation with its own "Loading." text, played out before a
// load and back in after it) and the loading overlay other screens raise while they wait.
#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"

namespace eng {
class Animator;
class Image;
class Text;
}  // namespace eng

class ScreenFader : public eng::Component {
public:
    static inline ScreenFader* instance = nullptr;

    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::Node> loadingOverlay;
    float fadeOutClip = 0.35f;  // lengths of the two halves
    float fadeInClip = 0.35f;
    eng::Handle<eng::Text> loadingText;
    bool fader = false;
    eng::Handle<eng::Image> titleImage;
    std::string titleGameAnd = "star", titleGameIos = "star";
    eng::Handle<eng::Text> loadingTextTransition;
    eng::Handle<eng::Image> transitionBackground;
    eng::Handle<eng::Image> cover;  // takes the touches while a transition runs
    int countFrame = 0;
    int count = 0;
    bool transitioning = false;

    void GotoScene(int sceneIndex, bool forceChange = false);
    void FadeOut(std::function<void()> onComplete, bool forceChange = false);
    void FadeIn(std::function<void()> onComplete = {});
    void ShowLoading(bool autoHideLoading = false, bool hasTextLoading = false);
    void HideLoading();

    std::string TypeName() const override { return "ScreenFader"; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(int scene);
    eng::Routine WaitToFadeIn();
    void StepTransitionText();
    void StepOverlayText();
    int sceneToken_ = 0;
};
