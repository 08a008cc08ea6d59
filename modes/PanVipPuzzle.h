// The letter wheel of the VIP track: the level's tiles (a tile may hold several letters) on a
// circle in level order, which tile stands in which slot, the shuffle, and the text a slot stands
// for. In the developers' final-test mode the shuffle button solves the board instead.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "puzzle/GameLevel.h"

class TextPreview;

class PanVipPuzzle : public eng::Component {
public:
    static inline PanVipPuzzle* instance = nullptr;

    // The tiles of a VIP wheel word: trimmed, split on '|', each upper-cased.
    static std::vector<std::string> SplitTiles(const std::string& word);
    static int FontSizeFor(int tileCount);
    static float RadiusFor(int tileCount);
    // The drawn font of a tile: 0.7 of the wheel's for a multi-letter tile.
    static int TileFontSize(const std::string& tile, int fontSizeLetter);

    int numLetters = 0;
    std::string panWord;
    std::vector<std::string> letters;
    float RADIUS = 100;
    std::vector<eng::Vec3> letterPositions;
    std::vector<eng::Vec3> letterLocalPositions;
    std::vector<eng::Handle<eng::Text>> letterTexts;
    std::vector<int> indexes;  // slot -> tile
    int world = 0, subWorld = 0, level = 0;
    eng::Handle<eng::Node> centerPoint;
    eng::Handle<TextPreview> textPreview;
    eng::Color colorLetterSelect = eng::Color::White();
    eng::Handle<eng::Image> dishImage;
    eng::Handle<eng::Button> shuffleBtn;
    int baseFontSize = 0;
    int _lvNeed = 0;
    std::string dishWhite;
    std::string letterTemplate = "Game/Letter";

    int FontSizeLetter() const { return fontSizeLetter; }
    bool IsLightTheme() const;

    void Load(const GameLevel& gameLevel);
    void DelayLoad();
    int GetIndexForWord(int index) const;
    void ShuffleClick();
    void Shuffle();
    void GetShuffeWord();
    void GetPanWord();
    void ShowHint();
    void FixRadiusLetter(int tileCount) { RADIUS = RadiusFor(tileCount); }
    static float GetScaleLetter(int tileCount);

    std::string TypeName() const override { return "PanVipPuzzle"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine HintNext();
    int fontSizeLetter = 0;
};
