// Praise and combos on the gameplay screen: a floating compliment word when the board grants one,
// and the combo (answers found in a row in the main mode without a wrong word between), which
// from the second answer of a streak pays extra acorns and lights the wheel's combo rings.
// `EffectCompliment` is one floating bubble; `ComboFx` the badge beside the rings.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Animator;
class Image;
class ParticleSystem;
class Text;
}  // namespace eng

class EffectCompliment : public eng::Component {
public:
    eng::Handle<eng::Text> textMesh;     // the bubble's combo line
    eng::Handle<eng::Text> contentText;  // the word
    eng::Handle<eng::Image> complimentBG;
    std::string _strCombo = "Combo X<size=%80>{0}</size>";
    void InitCombo(int) {}
    void DestroyGameOject();
    std::string TypeName() const override { return "EffectCompliment"; }
};

class ComboFx : public eng::Component {
public:
    std::vector<eng::Handle<eng::Image>> img;
    void InitCombo(int idCombo);
    std::string TypeName() const override { return "ComboFx"; }
};

class Compliment : public eng::Component {
public:
    static inline Compliment* instance = nullptr;
    static constexpr const char* BUBBLE_TEMPLATE = "Level/ComplimentEffect";

    eng::Handle<eng::Animator> anim;
    eng::Handle<eng::Text> contentText;
    std::vector<std::string> contentComplimentEN, contentComplimentFR, contentComplimentDE, contentComplimentJA;
    eng::Handle<eng::Animator> comboAnim;
    eng::Handle<eng::Image> complimentBG;
    float timeDelay = 0.7f;
    std::vector<std::string> lowerText = {"GOOD", "GREAT", "AWESOME"};
    std::vector<std::string> middleText = {"AMAZING", "EXCELLENT", "FANTASTIC"};
    std::vector<std::string> hightText = {"UNBELIEVABLE", "OUTSTANDING", "marvellous", "wonderful"};
    std::vector<std::string> textShowInLevel;
    std::string complimentEffect = BUBBLE_TEMPLATE;
    eng::Handle<eng::Node> parentCompliment;
    std::vector<eng::Handle<eng::Node>> listComplimentEffects;
    eng::Handle<eng::ParticleSystem> comboEffect;
    eng::Handle<eng::ParticleSystem> complimentParticle;
    int NumAnswer = 0;
    int numberComplimentShowInGame = 2;
    std::vector<int> answerShowCompliment;
    int _combo = 0;
    bool _isShow = false;
    std::vector<std::string> colorsCombo = {"panel_small"};  // bubble backgrounds by combo
    bool _ignoreIntroEvent = false;

    void InitStart();
    void GetNumAnswer();
    void ShowCompliment();
    bool CheckShowCombo(EffectCompliment* effectCompliment = nullptr);
    void AddAcorn(int value);
    void ResetCombo();
    void ActiveComboEffect(bool active);
    void ShowCombo(int value);
    void ClearAllCompliment();
    void SetText(eng::Text* text, int i);
    void ListTextShow();
    std::vector<std::string> GetListIntRan(int tier);
    // The answer-count schedule (no flow consults it): true when it holds NumberAnswerShowed.
    bool IsShowCompliment() const;

    std::string TypeName() const override { return "Compliment"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
