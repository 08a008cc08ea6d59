// The box above the letter wheel that shows the word being swiped, one letter tile per letter,
// and in its place short notices. The drag input fills it; the word check colours, pulses,
// shakes and fades it by the outcome.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TextPreview : public eng::Component {
public:
    static inline TextPreview* instance = nullptr;

    static constexpr float kTileWidth = 110;
    static constexpr float kNoticeWidthWordLength = 900, kNoticeWidth = 750;

    eng::Handle<eng::Node> content;        // the box (with a canvas group)
    eng::Handle<eng::Node> contentNotify;  // the notice box (with a canvas group)
    eng::Handle<eng::Node> backgroundRT;   // outer background, tinted with the filled-cell colour
    eng::Handle<eng::Node> textRT;
    eng::Handle<eng::Node> backgroundNotify;
    eng::Handle<eng::Image> backgroundAnswer;  // inner background: its colour is the word's state
    std::string word;                          // the wheel's letters in place order, upper case
    std::vector<std::string> word_2;           // VIP mode: the wheel's word pieces
    // The swiped word (what the board reads), and the label that shows it.
    std::string text;
    eng::Handle<eng::Text> textLabel;
    eng::Handle<eng::Text> textNotify;
    eng::Color answerColor{0.30f, 0.72f, 0.36f, 1}, validColor{0.96f, 0.58f, 0.16f, 1},
        wrongColor{0.88f, 0.30f, 0.30f, 1}, existColor{0.95f, 0.76f, 0.20f, 1}, defaultColor{1, 1, 1, 0};
    std::string OneLetterPreviewPrefab = "Game/PreviewLetter";
    eng::Handle<eng::Node> blockBoder;  // the row of tiles
    eng::Handle<eng::CanvasGroup> textCanvasGroup;

    void InitStart();
    void SetIndexes(const std::vector<int>& places);
    void SetCellText(const std::string& cellWord);
    void SetActive(bool show);
    void ClearText() { SetText(""); }
    void SetText(const std::string& textStr);
    const std::string& GetText() const { return text; }
    void SetAnswerColor() { SetInnerColor(answerColor); }
    void SetWrongColor() { SetInnerColor(wrongColor); }
    void SetDefaultColor() { SetInnerColor(defaultColor); }
    void SetValidColor() { SetInnerColor(validColor); }
    void SetExistColor() { SetInnerColor(existColor); }
    void FadeIn();
    void FadeOut();
    void FadeContent(float delay, bool isExtraWord);
    void AnimScaleContent();
    void VibratePreviewText();
    void ShowNotify(const std::string& message, bool isWordLength);
    void OnUpdate(float value);
    void OnUpdateNotify(float value);
    void OnUpdateNotifyDelay(float value);

    bool IsShown() const { return content && content->activeSelf(); }
    // The tiles' letters, in order.
    std::vector<eng::Text*> TileTexts() const;
    // The board flies the tiles to the cells: each call hands over the next tile not yet taken.
    int TilesLeft() const;
    eng::Node* TakeTile();

    std::string TypeName() const override { return "TextPreview"; }

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

private:
    void SetInnerColor(eng::Color c);
    eng::CanvasGroup* ContentGroup() const;
    eng::CanvasGroup* NotifyGroup() const;
    eng::Routine Shake();

    std::vector<eng::Handle<eng::Node>> takenTiles_;
};
