/*
 * Counts the streak of right answers, pays its acorns and shows praise bubbles. InitStart, run at
 * both level-start events, rebuilds a word pool ordered from mild to strong. CheckShowCombo
 * advances _combo, which ShowCompliment then only reads to choose the word and background, so the
 * count has to be raised before the bubble is made. ResetCombo returns everything to zero when a
 * level ends. The schedule built by GetNumAnswer stands apart from this path.
 */
#include "level/Compliment.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "foundation/CUtilsCollections.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "level/MainController.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/Pan.h"
#include "puzzle/WordRegion.h"

namespace {

PlayMode Mode() { return ConfigController::instance ? ConfigController::instance->playMode : PlayMode::MAIN; }

// An empty list gives -1, so callers test for emptiness first. A combo of 12 over 10 words gives
// index 9, the last one.
int Clamp(int v, size_t count) { return std::min(std::max(v, 0), int(count) - 1); }

// Works byte by byte and so suits single-byte letters only; SetText uses it just for language 0.
std::string Upper(std::string s) {
    for (auto& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// A draw from 0 to 9999 picks the candidate at that position modulo their number.
int PickOf(const std::vector<int>& candidates) { return candidates[eng::Random::Range(0, 10000) % candidates.size()]; }

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

}  // namespace

// ---- EffectCompliment and ComboFx ----

void EffectCompliment::DestroyGameOject() {
    node()->Destroy();
    if (Compliment::instance) Compliment::instance->listComplimentEffects = {};
}

// Visits only the first idCombo images and lights those up to half of it: for 4, images 0 to 2 go
// on, 3 goes off, and later ones keep their state. The colour, by contrast, goes to the whole
// list, and only if the pan has an entry for this combo.
void ComboFx::InitCombo(int idCombo) {
    if (idCombo < 0) {
        MyLog::LogError("Error idCombo");
        return;
    }
    for (int k = 0; k < idCombo && k < int(img.size()); ++k)
        if (img[k]) img[k]->node()->SetActive(k <= idCombo / 2);
    if (Pan* pan = Pan::instance; pan && idCombo < int(pan->colorCombo.size()))
        for (auto& i : img)
            if (i) i->color = pan->colorCombo[idCombo];
}

// ---- Compliment ----

void Compliment::Awake() {
    // The first instance keeps the slot; a later one does not replace it, and OnDestroy clears the
    // slot only for its holder.
    if (!instance) instance = this;
    MainController::OnInitStart.Subscribe(lifetime(), [this] { InitStart(); });
    MainController::OnStartGame.Subscribe(lifetime(), [this] { InitStart(); });
    // A streak never carries over into the next level.
    MainController::OnEndGame.Subscribe(lifetime(), [this] { ResetCombo(); });
}

void Compliment::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Shuffles a copy by drawing entries until none are left, so no entry is drawn twice and the
// member list stays intact. Any tier other than 1 or 2 means the strongest list.
std::vector<std::string> Compliment::GetListIntRan(int tier) {
    std::vector<std::string> copy = tier == 1 ? lowerText : tier == 2 ? middleText : hightText;
    std::vector<std::string> out;
    while (!copy.empty()) {
        int at = eng::Random::Range(0, int(copy.size()));
        out.push_back(copy[at]);
        copy.erase(copy.begin() + at);
    }
    return out;
}

// Only the order inside a tier is random. With the default lists, positions 0 to 2 are mild, 3 to
// 5 middle and 6 to 9 strong, so using the combo as index makes the praise grow with the streak.
void Compliment::ListTextShow() {
    textShowInLevel.clear();
    for (int tier = 1; tier <= 3; ++tier) {
        auto part = GetListIntRan(tier);
        textShowInLevel.insert(textShowInLevel.end(), part.begin(), part.end());
    }
}

void Compliment::InitStart() {
    ListTextShow();
    // The bubbles go with their own animation.
    listComplimentEffects.clear();
    ActiveComboEffect(true);
}

void Compliment::GetNumAnswer() {
    WordRegion* board = WordRegion::instance;
    if (MainController::instance && board && board->gameLevel) {
        // Answers are counted by their separators, so stray bars at the ends must go first:
        // "A|B|C|" becomes "A|B|C", two bars, three answers.
        std::string_view text = LevelGrid::Trim(board->gameLevel->answers, " \t\r\n");
        text = LevelGrid::Trim(text, " |");
        NumAnswer = text.empty() ? 0 : int(std::count(text.begin(), text.end(), '|')) + 1;
    }
    // Half the answers, rounded down, but at least 2: 7 answers give 3, 8 give 4, 11 give 5.
    numberComplimentShowInGame = NumAnswer < 6 ? 2 : NumAnswer / 2;
    answerShowCompliment.clear();
    int m = numberComplimentShowInGame, n = NumAnswer;
    // From 12 answers on the half is 6 or more, and the schedule stays empty.
    if (m < 2 || m > 5) return;
    answerShowCompliment = {1, n};
    if (m == 3) answerShowCompliment.push_back(PickOf(Range(2, 3)));
    if (m == 4) {
        answerShowCompliment.push_back(PickOf(Range(2, 4)));
        // Here n is 8 or 9; the smaller upper bound for 8 keeps the pick clear of the last answer,
        // which is already listed.
        answerShowCompliment.push_back(PickOf(Range(5, n == 8 ? 6 : 7)));
    }
    if (m == 5) {
        std::vector<int> low = Range(2, 5);
        int first = PickOf(low);
        // Removing the first pick keeps the second from repeating it. Ten answers may end up as 1,
        // 10, 3, 5 and 7.
        low.erase(std::find(low.begin(), low.end(), first));
        answerShowCompliment.push_back(first);
        answerShowCompliment.push_back(PickOf(low));
        answerShowCompliment.push_back(PickOf(Range(6, 8)));
    }
}

bool Compliment::IsShowCompliment() const {
    int shown = Prefs::NumberAnswerShowed();
    return std::find(answerShowCompliment.begin(), answerShowCompliment.end(), shown) != answerShowCompliment.end();
}

// Only language 0 uses the index i; the others draw at random from their own list. Each early
// return leaves the label's text as it was.
void Compliment::SetText(eng::Text* text, int i) {
    if (!text) return;
    std::string word;
    switch (CUtils::GetIDLanguage()) {
        case 0:
            if (i < 0 || i >= int(textShowInLevel.size())) return;
            word = Upper(textShowInLevel[i]);
            break;
        case 1:
            if (contentComplimentFR.empty()) return;
            word = CUtils::GetRandom(contentComplimentFR);
            break;
        case 2:
            if (contentComplimentDE.empty()) return;
            word = CUtils::GetRandom(contentComplimentDE);
            break;
        case 3:
            if (contentComplimentJA.empty()) return;
            word = CUtils::GetRandom(contentComplimentJA);
            break;
        default: return;
    }
    text->text = std::string(LevelGrid::Trim(word, " \t\r\n"));
}

void Compliment::ShowCompliment() {
    eng::Node* parent = parentCompliment ? parentCompliment.get() : node();
    // Without the template a bare node is used. The component added to it has empty handles, which
    // is why each part is tested before use.
    eng::Node* bubble = eng::Templates::Has(complimentEffect) ? eng::Templates::Instantiate(complimentEffect, parent)
                                                              : eng::Node::Create("ComplimentEffect", parent);
    if (!bubble) return;
    auto* fx = bubble->GetComponent<EffectCompliment>();
    if (!fx) fx = bubble->AddComponent<EffectCompliment>();
    if (auto* a = bubble->GetComponent<eng::Animator>()) a->SetTrigger("show");
    // A streak of one is no combo yet, so its line is hidden and only the word shows.
    if (_combo <= 1 && fx->textMesh) fx->textMesh->node()->SetActive(false);
    if (!textShowInLevel.empty()) SetText(fx->contentText.get(), Clamp(_combo, textShowInLevel.size()));
    if (fx->complimentBG && !colorsCombo.empty()) fx->complimentBG->sprite = colorsCombo[Clamp(_combo, colorsCombo.size())];
    listComplimentEffects.push_back(bubble->handle());
    if (Mode() == PlayMode::MAIN && complimentParticle) complimentParticle->Play();
    if (Sound::instance) Sound::instance->Play(Sound::Others::Compliment, 1.f);
}

// Returns true only when a combo was shown. Outside the main mode nothing is counted. Each answer
// from the second on pays the streak's length, so four in a row pay 2 + 3 + 4 = 9 here.
bool Compliment::CheckShowCombo(EffectCompliment*) {
    if (Mode() != PlayMode::MAIN) return false;
    ++_combo;
    // The first answer of a streak: the board adds its one acorn itself.
    if (_combo <= 1) return false;
    AddAcorn(_combo);
    ShowCombo(_combo);
    // Tested for equality so that the effect and the dish pulse start once per streak; ResetCombo
    // stops the effect.
    if (_combo == 3 && Pan::instance) {
        if (comboEffect && !BoardServices::Get().IsDeviceLevelLow()) comboEffect->Play(true);
        if (eng::Image* dish = Pan::instance->dishImage.get()) {
            eng::Node* n = dish->node();
            eng::Tweens::Sequence(eng::Tweens::Scale(n, 1.05f, 0.2f))
                .AppendInterval(0.05f)
                .Append(eng::Tweens::Scale(n, 1.f, 0.15f));
        }
    }
    return true;
}

void Compliment::AddAcorn(int value) {
    if (Mode() != PlayMode::MAIN) return;
    if (MainController* mc = MainController::instance)
        mc->AddAcorn(value);
    else
        CUtils::SetScoreThisLevel(CUtils::GetScoreThisLevel() + value);
}

void Compliment::ShowCombo(int value) {
    if (WordRegion::instance && WordRegion::instance->_levelComplete) {
        _ignoreIntroEvent = true;
        MyLog::LogError("Show Combo _ignore");
    }
    _isShow = true;
    if (Pan::instance && Mode() != PlayMode::MINIGAME) Pan::instance->ShowCombo(value);
}

void Compliment::ResetCombo() {
    _combo = 0;
    if (comboEffect) comboEffect->Stop(true);
    // The hide trigger goes out only if ShowCombo ran since the last reset, so repeated resets do
    // not replay it.
    if (_isShow) {
        _isShow = false;
        if (comboAnim) comboAnim->SetTrigger("hide");
    }
    if (Pan::instance && Mode() != PlayMode::MINIGAME) Pan::instance->HideCombo();
    ClearAllCompliment();
}

// Handles of bubbles already gone test false and are skipped. The entries themselves stay in the
// list until InitStart or DestroyGameOject empties it.
void Compliment::ClearAllCompliment() {
    for (auto it = listComplimentEffects.rbegin(); it != listComplimentEffects.rend(); ++it)
        if (*it) (*it)->Destroy();
}

// Changes only whether the effect loops; it neither starts nor stops it.
void Compliment::ActiveComboEffect(bool active) {
    if (comboEffect) comboEffect->looping = active;
}

void Compliment::DumpInfo(nlohmann::json& out) const {
    out["combo"] = _combo;
    out["bubbles"] = listComplimentEffects.size();
}
