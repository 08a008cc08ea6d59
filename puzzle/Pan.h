// The letter wheel under the board: the level's letters on a circle inside a dish, a shuffle
// button and three combo rings. The starting order is a shuffle seeded with the level number, so
// a level always shows the same wheel; the drag input reads the places' world positions.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "puzzle/GameLevel.h"

class TextPreview;

class Pan : public eng::Component {
public:
    static inline Pan* instance = nullptr;

    // Layout by letter count: 2..9 letters, anything else as 9.
    static float RadiusFor(int letterCount);
    static int FontSizeFor(int letterCount);
    // Place s of n at 90 + s * 360/n degrees (the angle stepped in single precision).
    static std::vector<eng::Vec3> PlaceLocalPositions(int letterCount, float radius);

    float RADIUS = 100;
    eng::Handle<eng::Node> centerPoint;
    eng::Handle<TextPreview> textPreview;
    eng::Color colorLetterSelect = eng::Color::White();
    eng::Handle<eng::Canvas> dishCanvas;
    eng::Handle<eng::Image> dishImage;
    eng::Handle<eng::Node> effectComboNormal, effectComboNormal1, effectComboNormal2;
    std::string comboFx = "Game/ComboFx";
    std::vector<eng::Color> colorCombo;
    eng::Handle<eng::Button> cheatAnswerButton;
    eng::Handle<eng::Button> shuffleBtn;
    std::string dishWhite;
    std::string dishOrigin;
    int world = 0, subWorld = 0, level = 0;
    std::vector<int> indexes;  // indexes[s]: position in the level word of the letter on place s
    std::vector<eng::Vec3> letterPositions;
    std::vector<eng::Vec3> letterLocalPositions;
    int numLetters = 0;
    std::string panWord;
    std::optional<GameLevel> gameLevel;
    std::vector<eng::Handle<eng::Text>> letterTexts;  // in the order of the level word
    std::string letterTemplate = "Game/Letter";

    // Seasonal pumpkin and candy letter markers; nothing sets them but the level start.
    int IdPumpkin = 0;
    int IdCandi = -1;
    eng::Handle<eng::Node> ThisCandy;

    int FontSizeLetter() const { return fontSizeLetter; }
    void FontSizeLetter(int v) { fontSizeLetter = v; }

    void Load(const GameLevel& level);
    void InitStart();
    void DelayLoad();
    void GetPanWord();
    void GetShuffeWord();
    void Shuffle();
    void ShuffleClick();
    void ShowHint();
    void SetGuideDish(bool show);
    void InitCombo();
    void ShowCombo(int streak);
    void SetEffectCombo(int comboLevel);
    void HideCombo();
    void OnCheatClick();
    void FixRadiusLetter(int letterCount) { RADIUS = RadiusFor(letterCount); }
    float GetScaleLetter(int letterCount) const;

    eng::Node* ComboBadge() const { return comboBadge_.get(); }

    std::string TypeName() const override { return "Pan"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine HintRoutine(float step);
    bool IsWhiteTheme() const;

    int fontSizeLetter = 0;
    std::string word_;
    eng::Handle<eng::Node> comboBadge_;
};
