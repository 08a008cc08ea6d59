// The backgrounds behind every screen: cell colours per background, chapter titles, the ambient
// effects over a chapter picture, the cameras of a chapter change and the fader. The pictures
// themselves live in the store (AssetBundleController) on the same object.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"

class AssetBundleController;
namespace eng {
class Text;
}

class BackGroundController : public eng::Component {
public:
    static inline BackGroundController* Instance = nullptr;
    using Callback = std::function<void()>;

    eng::Handle<AssetBundleController> assetBundleController;
    eng::Handle<eng::Camera> camMain, camRenBgCur, camRenBGNext;
    eng::Handle<eng::SpriteRenderer> bgNextRenSpr;
    eng::Handle<eng::SpriteRenderer> mainTemp;  // the old picture while a chapter change plays
    std::map<int, std::string> uiColor;
    std::map<int, std::string> uiColorVip;
    std::string currentEffect;
    bool isChangeChapter = true;
    std::vector<eng::Handle<eng::Node>> backgroundEffectList;
    std::array<std::string, 11> backgroundEffect{"1", "2-6", "2_1-4", "1", "6", "7", "1", "0", "1", "1-3", "1"};

    BackGroundController();

    eng::Color CellEmpty() const;
    eng::Color FilledCell() const;
    eng::Color CellEmptyVip() const;
    eng::Color FilledCellVip() const;
    std::string GetColor() const;
    std::string GetVipColor() const;
    static eng::Color HexToColor(std::string hex);
    // The two colours of a table entry "a_b".
    static eng::Color EmptyColorOf(const std::string& entry);
    static eng::Color FilledColorOf(const std::string& entry);

    // Both background render cameras to the class's camera size times the canvas factor.
    void InitCamOrthographicSize(float ratioCanvas);

    std::string GetPreviousTitleChapter() const;
    std::string GetCurrentTitleChapter() const;
    std::string GetNextTitleChapter() const;

    void FetchBg();
    void FetchBgVip();
    void FetchBgNext();
    void FaderInBG(Callback callBack, bool isChangeBG);
    void FaderOutBG(Callback callBack);
    bool IsChangeBG() const { return _isChangeBG; }
    void IsChangeBG(bool v) { _isChangeBG = v; }
    bool HasFaderInBG() const { return _hasFaderInBG; }

    void LoadEffectBackground(bool isNextChapter);
    bool CheckEffect(const std::string& idEffect);
    void ChangeLayerEffect(bool up, float timeFade);
    void ClearEffectBackground();
    void OffEffect();

    std::string TypeName() const override { return "BackGroundController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int CurIdBg() const;
    bool _hasFaderInBG = false;
    bool _isChangeBG = false;
};

// One chapter background's title and whether the picture is light.
struct InforBG {
    std::string title;
    bool isBGWhite = true;
};

// The chapter titles and light-picture flags by background id, and the trivia landmark ends.
class DataMiniGame : public eng::Component {
public:
    static inline DataMiniGame* instance = nullptr;
    // One line per background id: 3 leading characters, the title, a 13-character marker.
    std::string textAssetChapter;
    std::vector<InforBG> lstTextChapter;
    std::string baseStr = "xxwhitexx.jpg";
    std::vector<int> dataMiniGames{-1, 0, 0};

    // Parses the chapter text (done at creation; tests and scenes may call it again).
    void Parse(const std::string& text);
    // The title in the player's language (the English one when the names table lacks it).
    std::string GetTextChapter(int curIdBG) const;
    // An English title in language `id`: "Green Meadow II" is the row "Green Meadow" with its
    // number kept.
    static std::string TitleIn(const std::string& title, int id);
    static constexpr const char* TITLES_TABLE = "localisation/chapter_titles.tsv";
    InforBG GetInforBG(int index) const;
    std::string TypeName() const override { return "DataMiniGame"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Writes the old and the new chapter titles into the chapter-change banner.
class AnimEffectChapter : public eng::Component {
public:
    eng::Handle<eng::Text> currentText, nextText;
    void SetTextTitleText();
    std::string TypeName() const override { return "AnimEffectChapter"; }
};
