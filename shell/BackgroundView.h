// The pictures behind the screens: renderers that the background store fills (home, chapter,
// next chapter and the fading overlay on the persistent background object, the loading ones in
// the loading scene), each kept covering the main camera's view; the chapter-title table; the
// ambient effect templates; and the chapter-change fade that the gameplay's banner plays.
#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {
class RawImage;
class SpriteRenderer;
class Text;
}  // namespace eng

// Scales and places its sprite so that the picture covers the main camera's whole view (the
// surplus is cut evenly on both sides), every frame, whatever camera the scene has.
class BackgroundFit : public eng::Component {
public:
    std::string TypeName() const override { return "BackgroundFit"; }

protected:
    void LateUpdate() override;
};

// The chapter-change banner: while it is shown the next chapter's picture fades in over the
// old one and the titles of both chapters are written into it. Hiding it hides the next picture.
class ChapterChangeView : public eng::Component {
public:
    float fadeTime = 1.f;
    eng::Handle<eng::Node> banner;
    // A round window on the banner showing the coming chapter's picture.
    eng::Handle<eng::RawImage> thumbnail;
    std::string TypeName() const override { return "ChapterChangeView"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

namespace BackgroundView {
inline constexpr const char* TITLES_PATH = "backgrounds/chapter_titles";
// Renderers, the title table and the effect templates on the background object (once).
void Build(eng::Node& background);
// The loading picture and the home picture the loading scene ends on: objects of the loading
// scene, gone with it.
void BuildLoadingPictures();
// The gameplay scene's chapter-change banner, hidden; its node is the gameplay's `bgBlock`.
eng::Node* BuildChapterChange(eng::Node* layer);
}  // namespace BackgroundView
