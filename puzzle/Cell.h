// One square of the crossword board: its letter, the answer lines through it, whether the letter
// is shown and the item it carries. The board places, pools and reveals cells; a cell knows how
// to show itself, react to its item and change its look. Its widgets come from the cell template
// (BoardCellView).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {
class Image;
class Text;
class Canvas;
}  // namespace eng

// The item a board cell carries.
enum class TypeCell { NONE = 0, STAR = 1, BEE = 2, SQUIRREL = 3, GIFT = 4, GOLD_SQUIRREL = 5, BTF = 6, BUTTER_GARDEN = 7 };

class Cell : public eng::Component {
public:
    // Widgets of the template.
    eng::Handle<eng::Text> letterText;
    eng::Handle<eng::Node> starBlock;
    eng::Handle<eng::Node> gift;
    eng::Handle<eng::Image> image;
    eng::Handle<eng::Node> effect;  // flash played when the letter shows
    eng::Handle<eng::Node> handle;  // guide marker
    eng::Handle<eng::Canvas> btnDicInCell;
    eng::Handle<eng::Image> cocoonImage;
    eng::Handle<eng::Node> buttonShowDialogAdsIncell;
    eng::Handle<eng::Node> buttonShowAdsReady;
    eng::Handle<eng::Node> itemInCell;

    std::string cellShow, cellNotShow;  // sprites picked by SetSpriteCell
    std::string cellShowWithBGDark = "panel_small", cellShowWithBGWhite = "panel_small";
    std::string cellNotShowWithBGDark = "panel_small", cellNotShowWithBGWhite = "panel_small";
    std::string cellEndWordShow = "panel_small";
    std::string spriteGuide = "panel_small";
    // Unshown background tint by theme; the end-word look is a warm tint of the same panel.
    eng::Color notShowColorDark = eng::Color::White();
    eng::Color notShowColorWhite = eng::Color::FromRGBA8(0xe4, 0xe4, 0xea);
    eng::Color endWordColor = eng::Color::FromRGBA8(0xff, 0xf1, 0xc9);

    std::string letter;  // upper case
    bool isShown = false;
    std::vector<int> indexLineWord;
    int col = 0, row = 0;
    float scaleCell = 1;
    eng::Color OriginalColor;
    eng::Vec3 originLetterScale{1, 1, 1};
    bool isCellHightLight = false;
    float _maxAngleRotateByPickUp = 5;
    float _speed = 4;

    TypeCell GetTypeCell() const { return _typeCell; }
    void SetTypeCell(TypeCell t) { _typeCell = t; }
    bool IsHasReward5s() const { return _isHasReward5s; }
    void IsHasReward5s(bool v) { _isHasReward5s = v; }
    bool IsHasPumkind() const { return _isHasPumkind; }
    int Index() const { return _index; }

    void InitState(TypeCell kind);
    void InitScaleTextCell(float scale);
    void SetSpriteCell(bool isBGWhite);
    void ChangingImageGuide(bool isEndWord);
    void ShowImageEndWord();
    void SetCocconImage(const std::string& sprite);

    void ShowAnswer(bool hasScaleText);
    void ShowHint(bool hasEffect);
    void ExcuteHint(bool hasScaleText);
    void EffectHintShowDone();
    void ShowText();
    void AnimateLetter(bool hasScaleText);
    void ChangeSpriteCell();
    void ChangeAndScaleSpriteCell(float timeScale, float timeDelay);
    void AnimateEndLetterFinish(std::function<void()> callback);
    void AnimateWordEndShowEffect();
    void CreateEffectStar();
    void EffectFlash(std::function<void()> callback);
    void MoveCellByPickUp(Cell* target, float force, float time);
    void OnCellTargetClick();
    void OnButtonDicCanvas(float delay);
    void HighLightCell();
    void OffButtonDicCanvas();
    void ShowDictionary();
    void ToggleAdsInCell(bool isOffAll);
    void ShowDialogGetAdsInCell();
    void AnimButterGarden() {}
    void EffectTargetShowDone() {}

    std::string TypeName() const override { return "Cell"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void OnDestroy() override { StopAllRoutines(); }

private:
    // The reaction of the item to a reveal; runs once per reveal.
    void ReactByKind();
    void AnimateStar();
    void AnimGift();
    void AnimBTF();
    void AnimCocoon();
    eng::Routine ScaleLetter(eng::Vec3 remembered, float timeUp, float timeDown);
    eng::Routine Bounce(float factor, float half, std::function<void()> done, bool endWord);
    eng::Routine ShrinkStarBlock();
    eng::Routine Shove(eng::Vec3 step, float time);
    void SetBackground(const std::string& sprite, eng::Color tint);

    TypeCell _typeCell = TypeCell::NONE;
    bool _isHasReward5s = false;
    bool _isHasPumkind = false;
    int _index = 0;
    // Set when a hint reveal has run the item's reaction, so the later reveal call does not.
    bool _hintReacted = false;
};
