/*
 * Plays a looping demonstration in which a finger spells the first unfinished answer over the VIP
 * wheel. CallShowGuide starts it; ShowGuide picks the word, turns its letters into tile positions,
 * draws the line and starts the MoveTouchPoint routine, which schedules the next ShowGuide when
 * its pass ends. So at any time the guide is either a running routine, held in demo_, or a pending
 * Invoke, and CancelGuide has to clear both. The board is reached only through the static `links`
 * callbacks.
 */
#include "level/GuideVipControllerKV.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/LineRenderer.h"
#include "level/GuideControllerKV.h"

using eng::Node;
using eng::Vec3;

namespace {
// Joins the upper-cased letters into one string, so a two-letter tile such as "ch" can be compared
// as "CH".
std::string Upper(std::string_view s) {
    std::string out;
    for (auto& l : GuideControllerKV::UpperLetters(s)) out += l;
    return out;
}
}  // namespace

void GuideVipControllerKV::Awake() {
    // The first instance wins and a later one destroys its own node. Start and OnDestroy compare
    // against Instance too, so a duplicate neither sets up a line nor clears the survivor's
    // pointer.
    if (Instance && Instance != this) {
        node()->Destroy();
        return;
    }
    Instance = this;
}

void GuideVipControllerKV::Start() {
    if (Instance != this) return;
    if (!lineRenderer) lineRenderer = eng::HandleOf(node()->GetComponent<eng::LineRenderer>());
    if (auto* line = lineRenderer.get()) {
        line->SetPositionCount(0);
        // The colour is read once, here, so links.filledCell must be set before Start for the line
        // to take it.
        if (links.filledCell) line->startColor = line->endColor = links.filledCell();
    }
    IsShowGuide = false;
}

void GuideVipControllerKV::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GuideVipControllerKV::CallShowGuide() {
    ShowGuide();
    SetCanvas();
}

void GuideVipControllerKV::ResetFinger() {
    if (auto* img = fingerImage.get()) {
        // The fade is killed before the colour is restored. Left running, it would go on lowering
        // the alpha, and its completion would hide the finger in the middle of the next pass.
        eng::Tweens::KillTweensOf(eng::TargetOf(img).id);
        img->color = eng::Color::White();
    }
    if (auto* f = pointTouch.get()) f->SetActive(false);
}

std::string GuideVipControllerKV::WordToGuide() const {
    if (!links.answers) return "";
    auto answers = links.answers();
    for (size_t i = 0; i < answers.size(); ++i)
        if (!(links.lineComplete && links.lineComplete(int(i)))) return answers[i];
    return "";
}

// A tile matches a character, or (for any character but the last) the character and the next.
void GuideVipControllerKV::GetListPosLetterWord(const std::string& answer) {
    letterPoint.clear();
    struct Tile {
        std::string text;
        Vec3 pos;
    };
    std::vector<Tile> pool;
    if (Node* tiles = centerPoint.get())
        for (auto& child : tiles->children()) {
            auto* t = child->GetComponentInChildren<eng::Text>(true);
            pool.push_back({Upper(t ? t->text : std::string()), child->position()});
        }
    const auto word = GuideControllerKV::UpperLetters(answer);
    for (size_t i = 0; i < word.size(); ++i) {
        const std::string& one = word[i];
        const std::string two = i + 1 < word.size() ? word[i] + word[i + 1] : std::string();
        auto it = std::find_if(pool.begin(), pool.end(),
                               [&](const Tile& t) { return t.text == one || (!two.empty() && t.text == two); });
        // A letter with no tile is skipped, which is also how the second half of a two-letter tile
        // passes. With tiles CH, A and T, the word CHAT matches CH at C, finds nothing for H, then
        // takes A and T: three points for four letters.
        if (it == pool.end()) continue;
        letterPoint.push_back(it->pos);
        // Each tile is used once, so a doubled letter goes to two different tiles.
        pool.erase(it);
    }
}

void GuideVipControllerKV::ShowGuide() {
    if (demo_) {
        StopRoutine(demo_);
        demo_ = {};
        ResetFinger();
    }
    const std::string word = WordToGuide();
    // When every line is complete, nothing is started or scheduled, so the cycle ends here.
    if (word.empty()) return;
    GetListPosLetterWord(word);
    if (auto* line = lineRenderer.get()) {
        line->SetEnabled(true);
        // The whole path is drawn before the finger sets off; the finger then follows a finished
        // line.
        line->SetPositions(letterPoint);
    }
    IsShowGuide = true;
    if (Node* f = pointTouch.get()) demo_ = StartRoutine(MoveTouchPoint(f, 1.5f));
}

eng::Routine GuideVipControllerKV::MoveTouchPoint(Node* finger, float timeOneStep) {
    if (letterPoint.empty()) co_return;
    letterPointCurrent.clear();
    finger->SetPosition(letterPoint.front());
    finger->SetActive(true);
    letterPointCurrent.push_back(letterPoint.front());
    co_await GuideControllerKV::WalkPath(finger, letterPoint, timeOneStep, &letterPointCurrent);
    co_await eng::WaitForSeconds{0.4f};
    if (auto* img = fingerImage.get()) {
        eng::Handle<Node> fh = finger->handle();
        eng::Handle<eng::Image> ih = fingerImage;
        // The fade is not awaited: its 0.5 s run inside the 2 s wait below. Once the finger is
        // hidden its alpha goes back to 1, so the next pass starts opaque.
        eng::Tweens::Float(eng::TargetOf(img), [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, 0,
                           0.5f)
            .OnComplete([fh, ih] {
                if (auto* n = fh.get()) n->SetActive(false);
                if (auto* i = ih.get()) i->color.a = 1;
            });
    } else {
        finger->SetActive(false);
    }
    co_await eng::WaitForSeconds{2.f};
    // Cleared first, so the scheduled ShowGuide does not try to stop a pass that is over. With the
    // default offset, the gap after the last letter is 0.4 + 2 + 4 = 6.4 s.
    demo_ = {};
    CancelInvoke("ShowGuide");
    Invoke("ShowGuide", _offsetTimeGuide, [this] { ShowGuide(); });
}

void GuideVipControllerKV::SetCanvas() {
    Node* tiles = centerPoint.get();
    if (!tiles) return;
    auto lift = [](Node* n, int order) {
        auto* c = n->GetComponent<eng::Canvas>();
        // An existing canvas is reused, so calling this again adds no second one. Tiles sort at 14
        // and the line at 13, which keeps the line beneath them.
        if (!c) c = n->AddComponent<eng::Canvas>();
        c->overrideSorting = true;
        c->sortingLayerName = "MyLineRenderer";
        c->sortingOrder = order;
    };
    for (auto& tile : tiles->children()) {
        lift(tile.get(), 14);
        if (auto* t = tile->GetComponentInChildren<eng::Text>(true); t && t->text.size() == 1) t->color = eng::Color::White();
        for (auto& child : tile->children()) lift(child.get(), 13);
    }
    if (auto* line = lineRenderer.get()) {
        line->sortingLayerName = "MyLineRenderer";
        line->sortingOrder = 13;
    }
}

void GuideVipControllerKV::CancelGuide() {
    // Between passes only this pending call exists, and it would bring the finger back if it were
    // left.
    CancelInvoke("ShowGuide");
    if (demo_) StopRoutine(demo_);
    demo_ = {};
    ResetFinger();
    if (auto* line = lineRenderer.get()) {
        line->SetPositionCount(0);
        line->SetEnabled(false);
    }
    IsShowGuide = false;
}
