// The VIP compliments: a short praise word after some of a level's answers. Which answer counts
// earn one is drawn when the board has appeared; the word follows the combo (compliments since
// the last wrong word) through the level's sequence of ten words, tier by tier.
#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Text;
class Animator;
}  // namespace eng

class ComplimentVipPuzzle : public eng::Component {
public:
    eng::Handle<eng::Animator> anim;
    eng::Handle<eng::Text> contentText;
    std::vector<std::string> contentComplimentEN, contentComplimentFR, contentComplimentDE, contentComplimentJA;
    float timeDelay = 0.7f;
    std::vector<std::string> lowerText{"GOOD", "GREAT", "AWESOME"};
    std::vector<std::string> middleText{"AMAZING", "EXCELLENT", "FANTASTIC"};
    std::vector<std::string> hightText{"UNBELIEVABLE", "OUTSTANDING", "marvellous", "wonderful"};
    std::vector<std::string> textShowInLevel;
    std::string complimentEffect = "Vip/EffectCompliment";
    eng::Handle<eng::Node> parentCompliment;
    std::vector<eng::Handle<eng::Node>> listComplimentEffects;
    int NumAnswer = 0;
    int numberComplimentShowInGame = 2;
    std::vector<int> answerShowCompliment;
    int _combo = 0;
    std::vector<std::string> colorsCombo;  // effect background sprite by combo

    // The answer counts that earn a compliment on a level of `n` answers (random draws from 0..9999).
    static std::vector<int> AnswerShowCompliment(int n);

    void ListTextShow();
    void GetNumAnswer();
    bool IsShowCompliment() const;
    void ShowCompliment();
    void ResetCombo() { _combo = 0; }
    bool CheckShowCombo();
    void SetText(eng::Text* text, int index);
    std::vector<std::string> GetListIntRan(std::vector<std::string>& tier);
    void ShowRandom();

    std::string TypeName() const override { return "ComplimentVipPuzzle"; }

protected:
    void Start() override;

private:
    void DelayAnim();
    bool IsAvailable2Show() const;
};
