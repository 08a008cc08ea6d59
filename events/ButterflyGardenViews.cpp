/*
 * Runs the butterfly garden's screens: the home button, the introduction, the garden with its
 * hatch panel, and the collection with its reward. Progress lives in Prefs as two counts,
 * butterflies completed and butterflies hatched, and the gap between them is what waits to be
 * hatched. The garden dialog offers those one by one: the hatch panel raises the hatched count,
 * hands back to the dialog for a star that fills the upgrade ring, and the dialog then opens the
 * panel again or moves on to the collection. Flying and sitting butterflies in the scene are made
 * by ButterflyControl and moved by ButterflyMove. The builders at the end put each node tree
 * together and wire its handles, so RegisterTemplates and AssignSlots must run before these
 * dialogs are opened by type.
 */
#include "events/ButterflyGardenViews.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/ButterflyGardenController.h"
#include "events/EventViews.h"
#include "events/IconEvent.h"
#include "level/MainController.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "foundation/UiKit.h"
#include "level/WinVeskoDialog.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "localisation/TextFormat.h"

namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;

// Sizes the colour table and bounds the indices into it. TakeCocoon compares with
// Const::NUM_BUTTERFLIES_GARDEN instead, so the two have to agree.
constexpr int kButterflies = 9;

std::string Tx(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }

// Does nothing when the handle is unset or its node is gone, so callers can pass optional parts
// unchecked.
void Active(const eng::Handle<Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}

void SetText(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (auto* p = t.get()) p->text = s;
}

// Can be null, so each caller tests it or has a fallback.
ButterfliesGardenController* Garden() { return ButterfliesGardenController::instance; }

// The colours of the nine species: one picture, tinted.
const Color kSpecies[kButterflies] = {
    Color::FromRGBA8(255, 150, 40),  Color::FromRGBA8(250, 220, 70), Color::FromRGBA8(70, 140, 255),
    Color::FromRGBA8(230, 60, 60),   Color::FromRGBA8(200, 90, 220), Color::FromRGBA8(255, 170, 190),
    Color::FromRGBA8(190, 230, 80),  Color::FromRGBA8(150, 230, 240), Color::FromRGBA8(60, 200, 120),
};

// The same path is used to register the butterfly templates and to fill butterflyMovePrefabs, so
// both sides build it here.
std::string ButterflyTemplate(int i) { return "Garden/Butterfly" + std::to_string(i); }

// Scale in from zero (out-back) or out to zero (in-back), then an optional action.
void ScaleIn(Node* n, float time) {
    if (!n) return;
    // Starts from zero whatever the scale was, so a panel that was scaled out earlier can be shown
    // again.
    n->localScale = {0, 0, 1};
    eng::Tweens::Scale(n, 1.f, time).SetEase(eng::Ease::OutBack);
}

void ScaleOut(Node* n, float time, std::function<void()> done) {
    // With no node the action is dropped too, so nothing essential should hang on it alone.
    if (!n) return;
    eng::Tweens::Scale(n, 0.f, time).SetEase(eng::Ease::InBack).OnComplete(std::move(done));
}

void OpenDialog(DialogType type, DialogShow how) {
    if (auto* dc = DialogController::instance) dc->ShowDialog(type, how);
}
}  // namespace

namespace ButterflyGarden {
// Number of background upgrades earned for h hatched butterflies: the first at 4, the second at 7,
// the third at 9.
int GetMaxIdBG(int h) { return h < 4 ? 0 : h < 7 ? 1 : h < 9 ? 2 : 3; }
// Length of the step towards the next upgrade. With GetNumMinus it cuts the nine into steps of 4,
// 3 and 2, and the thresholds are one above those of GetMaxIdBG so that h = 4 still counts as the
// end of the first step.
int GetNumDevide(int h) { return h < 5 ? 4 : h < 8 ? 3 : 2; }
// Hatched count at which the current step began: 0, 4 or 7. Must stay in line with GetNumDevide.
int GetNumMinus(int h) { return h < 5 ? 0 : h < 8 ? 4 : 7; }

// Fill of the upgrade ring for h hatched and g upgrades taken. With h = 6 the step began at 4 and
// is 3 long, so the result is 2 / 3. With h = 7 the remainder is 0, which would look empty: it
// gives 1 while g is 1, and 0 once the second upgrade has been taken.
float UpgradeFill(int h, int g) {
    int d = GetNumDevide(h);
    float x = std::clamp(std::fmod(float(h - GetNumMinus(h)), float(d)) / float(d), 0.f, 1.f);
    if (x == 0 && g < GetMaxIdBG(h)) return 1;  // an upgrade is waiting
    return x;
}

// Also the index of the next butterfly to hatch, since they hatch in order from 0. It reaches 9
// when all are out, so it must be clamped again before it indexes a table.
int Hatched() { return std::clamp(Prefs::IdCocoonHashed(), 0, kButterflies); }
// Butterflies whose cocoons are all found. While this is above Hatched(), at least one is ready to
// hatch.
int Complete() { return std::clamp(Prefs::CurrentButterflyGarden(), 0, kButterflies); }
}  // namespace ButterflyGarden

// --- Home button ---

void ButtonButterGarden::Start() {
    started_ = true;
    Tick();
}

void ButtonButterGarden::Update() {
    tick_ += eng::Time::deltaTime;
    if (tick_ < 1) return;
    // Takes off one second instead of zeroing, so the leftover carries over: 1.02 leaves 0.02 and
    // the countdown doesn't drift.
    tick_ -= 1;
    Tick();
}

// Refreshes only the time text while the event is shown. The ring, colour and badge change only
// through a call to UpdateUIButterGarden; from here that call serves just to hide the button once
// the event is over.
void ButtonButterGarden::Tick() {
    if (ButterfliesGardenController::IsShowEventButterGarden())
        SetText(txtTimeButterGarden, ButterfliesGardenController::GetTimeButterGarden());
    else if (objButterGarden && objButterGarden->activeSelf())
        UpdateUIButterGarden();
}

// Redraws the whole button from Prefs and the controller. It also has lasting effects, as it calls
// into the controller and may clear the count of cocoons taken in the level, so the order of its
// steps matters.
void ButtonButterGarden::UpdateUIButterGarden() {
    if (!ButterfliesGardenController::IsShowEventButterGarden()) {
        Active(objButterGarden, false);
        return;
    }
    Active(objButterGarden, true);
    int h = ButterflyGarden::Hatched(), k = ButterflyGarden::Complete();
    bool canHatch = h < k;
    Active(objCircelButterGarden, canHatch);
    Active(particleButterGarden, canHatch);
    // The animator is reset when nothing can hatch, so a "ready" state from an earlier redraw
    // doesn't stay on.
    if (auto* a = animButterGarden.get()) canHatch ? a->SetTrigger("ready") : a->Rebind();
    SetText(numButterCanHashTxt, std::to_string(k - h));
    auto* garden = Garden();
    auto* img = imgButterGarden.get();
    auto* fill = imgFillButterGarden.get();
    // All nine complete: there is no tenth species to index, so the last colour is kept and the
    // ring is full.
    if (k >= kButterflies) {
        if (fill) fill->fillAmount = 1;
        if (img) img->color = kSpecies[kButterflies - 1];
    } else if (garden) {
        // At least 1, as the count is a divisor below.
        int c = garden->currentCocoon(), n = std::max(garden->numCocoon(), 1);
        // Read before the reset at the end of this method, otherwise the ring would already
        // include the new cocoons. With 12 of 20 found and 3 of them taken in this level, the ring
        // shows 9 / 20 = 0.45.
        numAddCocoon = Prefs::NumTakeCocoonInLevel();
        if (img) img->color = kSpecies[k];
        // The state before this level's cocoons; the end-of-level dialog shows them landing.
        if (fill) fill->fillAmount = std::clamp(float(c - numAddCocoon) / float(n), 0.f, 1.f);
        // Comes after the ring and colour are worked out, so whatever it changes in the controller
        // shows at the next redraw and not in this one.
        garden->SetNextButterGarden();
    }
    // Only with the win dialog present is the level's count used up. A later redraw then subtracts
    // 0 and shows the full progress.
    if (WinVeskoDialog::instance && garden) {
        garden->GetNumMakeCocoon();
        Prefs::NumTakeCocoonInLevel(0);
    }
}

void ButtonButterGarden::OpenDialogButterGarden() { OpenDialog(DialogType::ButterflyGardenDialog, DialogShow::REPLACE_CURRENT); }

// --- Introduction ---

void ButterflyGardenIntroDialog::Start() {
    Dialog::Start();
    Tick();
}

void ButterflyGardenIntroDialog::Update() {
    Dialog::Update();
    tick_ += eng::Time::deltaTime;
    if (tick_ < 1) return;
    tick_ -= 1;
    Tick();
}

// An empty time text means there is nothing left to count down, and the dialog closes itself. As
// Start calls this too, that can happen right on opening.
void ButterflyGardenIntroDialog::Tick() {
    time = ButterfliesGardenController::GetTimeButterGarden();
    if (time.empty()) {
        Close();
        return;
    }
    SetText(timeText, time);
}

// --- Butterflies ---

void ButterflyMove::Init(ButterflyControl* control, std::vector<Vec2> posMove, Node* pointIdle) {
    // Places a new butterfly in one of two ways: on a looping flight through posMove, or on a
    // perch. A flyer with fewer than two points has no leg to fly and is treated as a sitter;
    // without a perch it stays where it was created.
    _butterflyControl = eng::HandleOf(control);
    _posMove = std::move(posMove);
    if (isFly && _posMove.size() > 1) {
        node()->anchoredPosition = _posMove[0];
        // StartLeg flies from the point before _index to the point at _index, so the first target
        // is 1.
        _index = 1;
        flying_ = true;
        StartLeg();
        if (anim) anim->SetTrigger("fly");
        return;
    }
    flying_ = false;
    if (pointIdle) node()->anchoredPosition = pointIdle->anchoredPosition;
    // Depends on the position, so the butterfly has to be on its perch first.
    float s = control ? control->GetButterflyScale(node()->anchoredPosition) : 1;
    node()->localScale = {s, s, 1};
    if (anim) anim->SetTrigger("idle");
    Node* layer = nullptr;
    if (control) {
        if (indexLayerIdle == 1) layer = control->layer1.get();
        else if (indexLayerIdle == 2) layer = control->layer2.get();
        else if (indexLayerIdle > 2) layer = control->layer3.get();
    }
    // The sitter moves from the layer it was made under to the one chosen by indexLayerIdle. Its
    // position is saved and put back, so it keeps its perch coordinates under the new parent.
    if (layer) {
        Vec2 at = node()->anchoredPosition;
        node()->SetParent(layer, false);
        node()->anchoredPosition = at;
        // Drawn behind the flying ones of its layer.
        Timer::Schedule(this, 0.05f, [this] { node()->SetAsFirstSibling(); });
    }
}

// Prepares the leg from point _index - 1 to point _index and closes the loop. With four points the
// legs run 0 to 1, 1 to 2, 2 to 3, then _index is 4 and wraps to 0 for the leg 3 to 0; Update
// raises it to 1 and the round starts again.
void ButterflyMove::StartLeg() {
    if (_index - 1 < 0 || _index - 1 >= int(_posMove.size())) {
        flying_ = false;
        return;
    }
    // Taken before _index wraps, because after the wrap _index - 1 would no longer name the last
    // point.
    posStart = _posMove[size_t(_index - 1)];
    if (_index >= int(_posMove.size())) _index = 0;
    posEnd = _posMove[size_t(_index)];
    Vec2 d{posEnd.x - posStart.x, posEnd.y - posStart.y};
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Bent to one side by 0.4 of the leg's length.
    control_ = {(posStart.x + posEnd.x) / 2 - d.y * 0.4f, (posStart.y + posEnd.y) / 2 + d.x * 0.4f};
    // Speed 1 covers 100 units a second: a leg of 200 at speed 0.8 takes 2.5 seconds. The lower
    // limits keep the divisor above zero here and in Update, even when two points coincide.
    legTime_ = std::max(len / (100.f * std::max(speedMove, 0.01f)), 0.05f);
    t_ = 0;
    // Starts from the scale it has now, so the size runs on smoothly from leg to leg.
    scaleFrom_ = node()->localScale.x;
    auto* c = _butterflyControl.get();
    scaleTo_ = c ? c->GetButterflyScale(posEnd) : 1;
    // Turns the picture's upper side towards the end of the leg: atan2 gives 90 degrees for
    // straight up, which becomes 0. The heading is fixed for the whole leg and a leg of no length
    // keeps the old one.
    if (len > 0) node()->localRotation = std::atan2(d.y, d.x) * 57.29578f - 90.f;
}

// Moves along a quadratic curve from posStart to posEnd, pulled towards control_. A leg from (0,
// 0) to (100, 0) has its control point at (50, 40), and halfway the butterfly is at (50, 20).
void ButterflyMove::Update() {
    if (!flying_) return;
    t_ += eng::Time::deltaTime;
    float u = std::min(t_ / legTime_, 1.f), v = 1 - u;
    node()->anchoredPosition = {v * v * posStart.x + 2 * u * v * control_.x + u * u * posEnd.x,
                                v * v * posStart.y + 2 * u * v * control_.y + u * u * posEnd.y};
    float s = scaleFrom_ + (scaleTo_ - scaleFrom_) * u;
    node()->localScale = {s, s, 1};
    // u is capped at 1, so the butterfly stands exactly on posEnd before the next leg starts from
    // there.
    if (u >= 1) {
        ++_index;
        StartLeg();
    }
}

// Used instead of Init for the copy shown in the hatch panel: it gets no path, perch or layer,
// just three times its size, an upright picture and the flying animation.
void ButterflyMove::HatchButterfly() {
    node()->localScale = {3, 3, 1};
    if (node()->childCount() > 0) node()->GetChild(0)->localRotation = 0;
    if (anim) anim->SetTrigger("fly");
}

// Copies the layer handles, so the three layers must be set before this runs. Butterflies 0, 1 and
// 2 go to layers 3, 2 and 1, and the pattern repeats.
void ButterflyControl::InitLayer() {
    layerList = {layer3, layer2, layer1, layer3, layer2, layer1, layer3, layer2, layer1};
}

// Fills the garden with the butterflies hatched so far, indices 0 to count - 1, and remembers the
// count as the index CollectNew will use next.
void ButterflyControl::Init(int count) {
    InitLayer();
    _currentNumButterfly = count;
    for (int i = 0; i < count; ++i) Make(i);
}

// Adds the butterfly that has just hatched. With three in the garden it makes index 3 and the
// count becomes 4. Past the last template nothing is made.
void ButterflyControl::CollectNew() {
    int i = _currentNumButterfly++;
    if (i >= int(butterflyMovePrefabs.size())) return;
    Make(i);
}

// Creates butterfly i under its layer, reads from its component whether it flies, picks its points
// or its perch, and leaves the placing to ButterflyMove::Init.
void ButterflyControl::Make(int i) {
    if (i < 0 || i >= int(butterflyMovePrefabs.size())) return;
    if (layerList.empty()) InitLayer();
    // Built once outside the scene to learn whether it flies, then placed.
    Node* layer = layerList[size_t(i) % layerList.size()].get();
    Node* n = eng::Templates::Instantiate(butterflyMovePrefabs[size_t(i)], layer ? layer : node());
    if (!n) return;
    auto* move = n->GetComponent<ButterflyMove>();
    if (!move) return;
    std::vector<Vec2> points;
    Node* perch = nullptr;
    if (move->isFly) {
        // A copy, as drawn points are removed from it. That makes the four points of one path
        // distinct entries and leaves the shared list whole for the next butterfly. Flyers on
        // layer 2 use the points of layer 3.
        std::vector<Vec2> pool = layer == layer1.get() ? pointMoveLayer1 : pointMoveLayer3;
        for (int k = 0; k < 4 && !pool.empty(); ++k) {
            size_t at = size_t(eng::Random::Range(0, int(pool.size())));
            points.push_back(pool[at]);
            pool.erase(pool.begin() + long(at));
        }
    } else {
        // Only a stop on the way: Init moves the sitter on to the layer given by its
        // indexLayerIdle.
        if (Node* idle = layerIdle.get()) n->SetParent(idle, false);
        ++countPointIdle;
        // Sitters take the perches in turn. When there are more sitters than perches, the extra
        // ones share the first.
        if (!listPointIdle.empty())
            perch = (countPointIdle < int(listPointIdle.size()) ? listPointIdle[size_t(countPointIdle)] : listPointIdle[0]).get();
    }
    move->Init(this, std::move(points), perch);
    // A handle, as the butterfly's node is owned by the scene and not by this list.
    _butterflyMove.push_back(eng::HandleOf(move));
}

// Size by distance from posMax: 1 there and 0.5 at the distance of posMin. With posMax (0, -200)
// and posMin (0, 200), the centre (0, 0) gives 0.75. The result isn't clamped, so a point farther
// off, such as (-230, 160), comes out a little under 0.5.
float ButterflyControl::GetButterflyScale(Vec2 p) const {
    auto dist = [](Vec2 a, Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); };
    float span = dist(posMax, posMin);
    // Both ends on one spot would divide by zero, so the size is then constant.
    if (span <= 0) return 1;
    return 0.5f + 0.5f * (1 - dist(p, posMax) / span);
}

// --- Hatch panel ---

void HatchDialog::ShowDialog(int index) {
    // Kept for HatchClick, which needs the butterfly this panel was opened for.
    _indexButerfly = index;
    int i = std::clamp(index, 0, kButterflies - 1);
    if (auto* k = kenImg.get()) {
        if (i < int(kenSpr.size())) k->sprite = kenSpr[size_t(i)];
        k->color = kSpecies[i];
    }
    if (auto* r = rauKenImg.get()) {
        if (i < int(rauKenSpr.size())) r->sprite = rauKenSpr[size_t(i)];
    }
    node()->SetActive(true);
    Active(objEffects, true);
    // Enabled on each opening, because HatchClick switches it off and the same panel serves one
    // butterfly after another.
    if (auto* b = btnHatch.get()) b->interactable = true;
    ScaleIn(objContentScale.get(), 0.2f);
}

// Plays one hatch as a chain of timers. The count is stored at once, at 0.3 seconds the cocoon
// fades and the butterfly appears, and at 2.3 seconds the panel closes and the butterfly joins the
// garden.
void HatchDialog::HatchClick() {
    auto* b = btnHatch.get();
    if (b && !b->interactable) return;  // one hatch at a time
    if (b) b->interactable = false;
    Active(objEffects, false);
    if (Node* e = eng::Templates::Instantiate(hatchEffect, node())) {
        eng::Vec3 at = e->localPosition();
        at.z = 0;
        e->SetLocalPosition(at);
        effect = e->handle();
    }
    // Raises the stored count before the animation, so the hatch isn't lost if the player leaves
    // while it plays.
    if (auto* d = butterCollectionDialog.get()) d->HatchIdCocoon();
    Timer::Schedule(this, 0.3f, [this] {
        if (auto* r = rauKenImg.get()) eng::Tweens::Fade(r, 0.f, 0.2f);
        if (auto* k = kenImg.get()) eng::Tweens::Fade(k, 0.f, 0.2f);
        auto* control = butterflyControl.get();
        // Uses the index given to ShowDialog. Hatched() has already moved on to the next butterfly
        // by now.
        int i = std::clamp(_indexButerfly, 0, kButterflies - 1);
        if (control && i < int(control->butterflyMovePrefabs.size()))
            if (Node* n = eng::Templates::Instantiate(control->butterflyMovePrefabs[size_t(i)], node())) {
                if (Node* at = posButterflyer.get()) n->anchoredPosition = at->anchoredPosition;
                bft = n->handle();
                if (auto* m = n->GetComponent<ButterflyMove>()) m->HatchButterfly();
            }
        Timer::Schedule(this, 2.f, [this] {
            CloseDialog();
            // The copy in the panel has been destroyed by CloseDialog; the garden gets its own,
            // made from the same template.
            if (auto* c = butterflyControl.get()) c->CollectNew();
        });
    });
}

// Clears away what HatchClick created, starts the star from the butterfly's place and scales the
// panel out. The panel itself is kept for the next hatch, so it must be left as ShowDialog expects
// it.
void HatchDialog::CloseDialog() {
    if (auto* n = bft.get()) n->Destroy();
    if (auto* n = effect.get()) n->Destroy();
    bft.reset();
    effect.reset();
    // Both pictures were faded to 0. The shell gets no new colour in ShowDialog, so without this
    // it would stay invisible at the next hatch.
    if (auto* r = rauKenImg.get()) r->color.a = 1;
    if (auto* k = kenImg.get()) k->color.a = 1;
    if (auto* d = butterCollectionDialog.get())
        d->RunAfterHatch(posButterflyer ? posButterflyer->position() : node()->position());
    if (auto* b = btnHatch.get()) b->interactable = true;
    // A handle and not the raw pointer, as the node may be gone by the time the tween ends.
    eng::Handle<Node> self = node()->handle();
    // Takes 0.2 seconds, well within the 2 seconds RunAfterHatch waits before it opens the panel
    // again. With a shorter wait there, this would hide the newly opened panel.
    ScaleOut(objContentScale.get(), 0.2f, [self] {
        if (self) self->SetActive(false);
    });
}

// --- Garden dialog ---

void ButterflyGardenCollectionDialog::Start() {
    Dialog::Start();
    int h = ButterflyGarden::Hatched(), g = std::clamp(Prefs::IdBGButterGarden(), 0, 3);
    if (auto* c = butterflyControl.get()) c->Init(h);
    for (int i = 0; i < g && i < int(canvasItems.size()); ++i)
        if (auto* item = canvasItems[size_t(i)].get()) item->alpha = 1;
    if (auto* f = imgBGFill.get()) f->fillAmount = ButterflyGarden::UpgradeFill(h, g);
    InitUpgrade();
    InitSlide();
    SetText(txtTimeButterGarden, ButterfliesGardenController::GetTimeButterGarden());
    Timer::Schedule(this, 0.5f, [this] {
        // Read again when the timer fires, as the counts may have changed since the dialog opened.
        int hatched = ButterflyGarden::Hatched();
        if (hatched < ButterflyGarden::Complete())
            if (auto* hatch = hatchDialog.get()) hatch->ShowDialog(hatched);
    });
}

void ButterflyGardenCollectionDialog::Update() {
    Dialog::Update();
    tick_ += eng::Time::deltaTime;
    if (tick_ < 1) return;
    tick_ -= 1;
    if (ButterfliesGardenController::IsShowEventButterGarden())
        SetText(txtTimeButterGarden, ButterfliesGardenController::GetTimeButterGarden());
}

// Shows the cocoons found for the next butterfly to hatch. After the ninth it stays on index 8,
// the last valid one.
void ButterflyGardenCollectionDialog::InitSlide() {
    int h = ButterflyGarden::Hatched(), k = ButterflyGarden::Complete();
    int i = std::clamp(h, 0, kButterflies - 1);
    if (auto* img = imgBuom.get()) img->color = kSpecies[i];
    auto* garden = Garden();
    int have = garden ? garden->GetCocoon(i) : 0, need = garden ? std::max(garden->GetMaxCocoon(i), 1) : 20;
    // With all nine complete the bar is full, whichever butterfly is next to hatch.
    if (auto* s = slider.get()) s->SetValue(k > kButterflies - 1 ? 1.f : std::clamp(float(have) / float(need), 0.f, 1.f));
    SetText(txtVal, std::to_string(have) + "/" + std::to_string(need));
}

// Sets the two looks of the upgrade button and the badge with the number of upgrades waiting. With
// 7 hatched and none taken, 2 are earned and the badge shows 2.
void ButterflyGardenCollectionDialog::InitUpgrade() {
    int h = ButterflyGarden::Hatched(), g = Prefs::IdBGButterGarden(), a = ButterflyGarden::GetMaxIdBG(h);
    // All three upgrades are taken. Hiding the parent removes both buttons and the badge beside
    // them.
    if (g > 2) {
        if (auto* n = objUnlockUpgrade.get(); n && n->parent()) n->parent()->SetActive(false);
        if (auto* n = objLockUpgrade.get(); n && n->parent()) n->parent()->SetActive(false);
    } else {
        Active(objUnlockUpgrade, g < a);
        Active(objLockUpgrade, g >= a);
    }
    Active(objCircle, g < a);
    if (g < a) SetText(txtUpgradeBG, std::to_string(a - g));
}

// Called by both looks of the button. It takes one upgrade per tap if one is earned and otherwise
// opens the habitat note. With 7 hatched and none taken, the first tap stores 1 and shows item 0,
// and one more upgrade is left.
void ButterflyGardenCollectionDialog::UpgradeBG() {
    int h = ButterflyGarden::Hatched(), g = Prefs::IdBGButterGarden(), a = ButterflyGarden::GetMaxIdBG(h);
    if (g < a) {
        Prefs::IdBGButterGarden(++g);
        for (int i = 0; i < g && i < int(canvasItems.size()); ++i)
            if (auto* item = canvasItems[size_t(i)].get()) item->alpha = 1;
        if (!canvasItems.empty()) {
            // g has already been raised, so the new item is at g - 1. It is hidden again after the
            // loop above and fades in after a second, while the older ones stay visible.
            size_t last = size_t(std::clamp(g - 1, 0, int(canvasItems.size()) - 1));
            if (auto* item = canvasItems[last].get()) {
                item->alpha = 0;
                eng::Tweens::Fade(item, 1.f, 0.5f).SetDelay(1.f);
            }
        }
        if (g - 1 < int(effectBG.size())) Active(effectBG[size_t(g - 1)], true);
        // Worked out with the raised g, so a ring that was full for the waiting upgrade drops to
        // the real progress.
        if (auto* f = imgBGFill.get()) f->fillAmount = ButterflyGarden::UpgradeFill(h, g);
    } else {
        Active(objHabitat, true);
        ScaleIn(objHabitatScale.get(), 0.4f);
    }
    InitUpgrade();
}

// Plays the scale-out first and hides the note when it ends. The handle is copied so the action
// needs nothing from the dialog, which may be closed by then.
void ButterflyGardenCollectionDialog::CloseHabitatDialog() {
    eng::Handle<Node> habitat = objHabitat;
    ScaleOut(objHabitatScale.get(), 0.4f, [habitat] {
        if (habitat) habitat->SetActive(false);
    });
}

void ButterflyGardenCollectionDialog::NextLevel() {
    Close();
    // After a won level the win dialog goes on to the next one. Opened from elsewhere, the garden
    // sets the main mode and loads the scene itself.
    if (auto* win = WinVeskoDialog::instance.get()) {
        win->NextLevel();
        return;
    }
    if (ConfigController::instance) ConfigController::instance->playMode = PlayMode::MAIN;
    CUtils::LoadScene(2);
}

// Raises the hatched count by one, but never past the completed count, so an extra call can't
// hatch a butterfly whose cocoons are still missing. The slider then moves on to the next
// butterfly.
void ButterflyGardenCollectionDialog::HatchIdCocoon() {
    int h = Prefs::IdCocoonHashed();
    if (h < ButterflyGarden::Complete()) Prefs::IdCocoonHashed(h + 1);
    InitSlide();
}

// Follows a hatch: a star flies from the given position to the upgrade button and the ring fills
// when it lands. Two seconds after the call the next waiting butterfly is offered, or the
// collection opens if none is left. With 5 complete and 3 hatched before, the panel returns for
// index 4 and the collection follows.
void ButterflyGardenCollectionDialog::RunAfterHatch(eng::Vec3 position) {
    Node* star = eng::Templates::Instantiate(starFly, node());
    Node* target = objLockUpgrade.get();
    eng::Handle<eng::Image> fill = imgBGFill;
    // Shared by the three ways below, so the ring and buttons are updated even without a star or
    // MonoUtils. The counts are read on arrival, which takes in an upgrade bought during the
    // flight.
    auto arrive = [this, fill] {
        int h = ButterflyGarden::Hatched(), g = Prefs::IdBGButterGarden();
        if (auto* f = fill.get()) eng::Tweens::FillAmount(f, ButterflyGarden::UpgradeFill(h, g), 0.3f);
        InitUpgrade();
    };
    if (star) {
        // Keeps the star's place in the world on reparenting; the start position is then set in
        // world space too.
        star->SetParent(node(), true);
        star->SetPosition(position);
        eng::Handle<Node> s = star->handle();
        eng::Vec3 to = target ? target->position() : position;
        if (auto* mono = MonoUtils::instance) {
            mono->MoveByTime(star, to, 0.4f, [s, arrive] {
                arrive();
                if (s) s->Destroy();
            });
        } else {
            arrive();
            star->Destroy();
        }
    } else {
        arrive();
    }
    Timer::Schedule(this, 2.f, [this] {
        int h = ButterflyGarden::Hatched();
        if (h >= ButterflyGarden::Complete()) OpenDialog(DialogType::ButterflyGardenCollection, DialogShow::OVER_CURRENT);
        else if (auto* hatch = hatchDialog.get()) hatch->ShowDialog(h);
    });
}

// --- Collection ---

void ButterflyCollectionDialog::Start() {
    Dialog::Start();
    int h = ButterflyGarden::Hatched();
    bool claimed = Prefs::IsEndButterGarden();
    Active(objBtnUnLock, h >= kButterflies && !claimed);
    Active(lightObj, h >= kButterflies && !claimed);
    Active(objBtnLock, h < kButterflies && !claimed);
    for (size_t i = 0; i < imageObjecBTF.size(); ++i) {
        bool on = int(i) < h;
        if (auto* img = imageObjecBTF[i].get()) img->color = on ? kSpecies[i % kButterflies] : colorOff;
        if (i < textsName.size())
            if (auto* t = textsName[i].get()) {
                t->color = on ? colorOn : colorOff;
                t->text = on ? Tx(("butterfly_name_" + std::to_string(i)).c_str()) : "?";
            }
    }
}

void ButterflyCollectionDialog::ClaimGold() {
    // Checks the conditions again and doesn't rely on the button being hidden. claimed_ covers
    // this dialog, the stored flag covers later openings.
    if (claimed_ || Prefs::IsEndButterGarden() || ButterflyGarden::Hatched() < kButterflies) return;
    claimed_ = true;
    // Stored first, so a second tap or a quit during the flight can never pay twice.
    Prefs::IsEndButterGarden(true);
    Active(objBtnUnLock, false);
    Active(lightObj, false);
    eng::Vec3 from = transPosMove ? transPosMove->position() : node()->position();
    // The dialog can be closed while the coins fly, so the action checks that it still exists
    // before closing it.
    eng::Handle<ButterflyCollectionDialog> self = eng::HandleOf(this);
    auto done = [self] {
        if (auto* d = self.get()) Timer::Schedule(d, 0.5f, [d] { d->Close(); });
    };
    if (auto* mono = MonoUtils::instance) {
        mono->MoveGolds(from, Const::GOLD_REWARD_BUTTER_GARDEN, done, true, VirtualCurrencyFrom::EVENT_GARDEN_BUTTERFY,
                        VirtualCurrencyValueType::GAME);
    } else {
        // Without MonoUtils there is no flight: the same amount is credited directly and the
        // dialog closes after the same half second.
        CurrencyController::CreditBalance(Const::GOLD_REWARD_BUTTER_GARDEN, VirtualCurrencyFrom::EVENT_GARDEN_BUTTERFY,
                                          VirtualCurrencyValueType::GAME);
        done();
    }
}

// --- Templates ---

namespace ButterflyGardenViews {
namespace {
using UiKit::Palette::Green;
using UiKit::Palette::Orange;
using UiKit::Palette::Red;

eng::Handle<Node> H(Node* n) { return n ? n->handle() : eng::Handle<Node>(); }

// Adds a picture that takes no touches, so it never covers a button beneath it.
eng::Image* Picture(Node* parent, const char* name, const char* sprite, Vec2 size, Vec2 pos, Color tint = Color::White()) {
    auto* img = UiKit::AddImage(UiKit::Box(name, parent, size, pos), sprite, tint);
    img->raycastTarget = false;
    return img;
}

eng::Button* CloseButton(Node* panel, Vec2 size, Dialog* d) {
    return UiKit::MakeButton("Close", panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red, [d] { d->Close(); });
}

// Even indices fly and odd ones sit. Of the nine, 0, 2, 4, 6 and 8 fly, and the four others match
// the four perches set up in BuildGarden. Speeds run through 0.8, 0.9 and 1.0.
void BuildButterfly(Node& root, int i) {
    root.sizeDelta = {80, 80};
    auto* move = root.AddComponent<ButterflyMove>();
    move->isFly = i % 2 == 0;
    move->speedMove = 0.8f + 0.1f * float(i % 3);
    move->indexLayerIdle = float(1 + i % 3);
    auto* a = root.AddComponent<eng::Animator>();
    a->AddState("Idle");
    // The names "fly" and "idle" are the triggers ButterflyMove sends, so they must match to the
    // letter.
    a->AddState("fly");
    a->AddState("idle");
    move->anim = eng::HandleOf(a);
    Picture(&root, "Body", "butterfly", {70, 70}, {}, kSpecies[i]);
}

void BuildIntro(Node& root) {
    auto* d = root.AddComponent<ButterflyGardenIntroDialog>();
    Vec2 size{580, 700};
    auto shell = DialogViews::BuildShell(root, *d, size, Tx("guide_butterfly_garden_intro_dialog_title"),
                                         Tx("butterfly_garden_dialog_message_0"));
    Node* p = shell.panel;
    CloseButton(p, size, d);
    if (auto* m = d->message.get()) m->node()->anchoredPosition = {0, -40};
    Picture(p, "Cocoon", "cocoon", {130, 130}, {-110, 130});
    Picture(p, "Butterfly", "butterfly", {150, 150}, {90, 140}, kSpecies[0]);
    Node* time = UiKit::Box("TimeLabel", p, {300, 50}, {0, -140});
    UiKit::AddImage(time, "panel_small", Color::FromRGBA8(60, 64, 90))->raycastTarget = false;
    // Left empty here; the dialog's first Tick fills it.
    d->timeText = eng::HandleOf(UiKit::Label("Time", time, "", 28, {290, 46}, {}, Color::White()));
    UiKit::MakeButton("Ok", p, Tx("ok"), {260, 86}, {0, -size.y / 2 + 75}, Green, [d] { d->Close(); });
}

void BuildGarden(Node& root) {
    auto* d = root.AddComponent<ButterflyGardenCollectionDialog>();
    Vec2 size{640, 1000};
    auto shell = DialogViews::BuildShell(root, *d, size, Tx("garden_dialog_title_garden_1"), "");
    Node* p = shell.panel;
    if (auto* m = d->message.get()) m->node()->SetActive(false);
    CloseButton(p, size, d);
    Node* time = UiKit::Box("TimeLabel", p, {260, 44}, {0, size.y / 2 - 120});
    UiKit::AddImage(time, "panel_small", Color::FromRGBA8(60, 64, 90))->raycastTarget = false;
    d->txtTimeButterGarden = eng::HandleOf(UiKit::Label("Time", time, "", 26, {250, 40}, {}, Color::White()));

    // The garden scene: sky, three background upgrades, perches, and the butterflies' layers.
    Node* scene = UiKit::Box("Garden", p, {580, 440}, {0, 140});
    UiKit::AddImage(scene, "panel", Color::FromRGBA8(150, 215, 240))->raycastTarget = false;
    Node* ground = UiKit::Box("Ground", scene, {580, 120}, {0, -160});
    UiKit::AddImage(ground, "panel", Color::FromRGBA8(110, 190, 90))->raycastTarget = false;
    const char* upgrades[3] = {"sunflower", "bamboo", "leaf"};
    const Vec2 upgradeAt[3] = {{-200, -110}, {200, -100}, {0, -140}};
    for (int i = 0; i < 3; ++i) {
        Node* item = UiKit::Box("Upgrade" + std::to_string(i), scene, {150, 150}, upgradeAt[i]);
        Picture(item, "Picture", upgrades[i], {150, 150}, {});
        auto* g = item->AddComponent<eng::CanvasGroup>();
        // Invisible until taken: Start shows the upgrades stored in Prefs and UpgradeBG fades in a
        // new one.
        g->alpha = 0;
        d->canvasItems.push_back(eng::HandleOf(g));
        Node* fx = UiKit::Box("Effect" + std::to_string(i), scene, {180, 180}, upgradeAt[i]);
        Picture(fx, "Glow", "circle", {180, 180}, {}, Color(1, 1, 0.7f, 0.35f));
        fx->SetActive(false);
        d->effectBG.push_back(H(fx));
    }
    auto* control = scene->AddComponent<ButterflyControl>();
    // The larger end is at the bottom of the scene, so butterflies low in the picture look nearer
    // than those at the top.
    control->posMax = {0, -200};
    control->posMin = {0, 200};
    // Layers are created from back to front, so layer 1 lies over the others and all of them over
    // the upgrades made before.
    for (const char* name : {"LayerIdle", "Layer3", "Layer2", "Layer1"}) {
        Node* layer = UiKit::Stretch(name, scene);
        std::string n = name;
        (n == "LayerIdle" ? control->layerIdle : n == "Layer3" ? control->layer3 : n == "Layer2" ? control->layer2 : control->layer1) = H(layer);
    }
    control->pointMoveLayer1 = {{-220, -40}, {-80, 60}, {120, 20}, {230, -60}, {60, -110}, {-150, -120}};
    control->pointMoveLayer3 = {{-230, 160}, {-60, 120}, {100, 170}, {240, 110}, {150, 40}, {-140, 40}};
    for (Vec2 at : std::initializer_list<Vec2>{{-200, -150}, {-60, -170}, {80, -160}, {210, -150}}) {
        Node* perch = UiKit::Box("Perch", control->layerIdle.get(), {20, 20}, at);
        control->listPointIdle.push_back(H(perch));
    }
    // The position in this list is the butterfly's index everywhere: colour, name, hatching order
    // and template.
    for (int i = 0; i < kButterflies; ++i) control->butterflyMovePrefabs.push_back(ButterflyTemplate(i));
    d->butterflyControl = eng::HandleOf(control);

    // Next butterfly: its cocoon, its picture and the cocoons found for it.
    Node* next = UiKit::Box("NextButterfly", p, {580, 140}, {0, -160});
    UiKit::AddImage(next, "panel", Color(1, 1, 1, 0.85f))->raycastTarget = false;
    d->imgKen = eng::HandleOf(Picture(next, "Cocoon", "cocoon", {90, 90}, {-230, 0}));
    d->imgBuom = eng::HandleOf(Picture(next, "Butterfly", "butterfly", {90, 90}, {-130, 0}));
    UiKit::Label("Caption", next, Tx("cocoon"), 24, {300, 34}, {90, 38}, UiKit::Palette::Body);
    Node* bar = UiKit::Box("Progress", next, {300, 32}, {90, -10});
    UiKit::AddImage(bar, "panel_small", Color(0.85f, 0.82f, 0.9f, 1))->raycastTarget = false;
    Node* fill = UiKit::Stretch("Fill", bar);
    UiKit::AddImage(fill, "panel_small", Orange)->raycastTarget = false;
    auto* s = bar->AddComponent<eng::Slider>();
    // Shows progress only; the player can't drag it.
    s->interactable = false;
    s->fillRect = H(fill);
    d->slider = eng::HandleOf(s);
    d->txtVal = eng::HandleOf(UiKit::Label("Value", bar, "", 22, {300, 32}, {}, UiKit::Palette::Body));

    // Background upgrade: the bar the stars fill, the button in its two looks and its badge.
    Node* upgrade = UiKit::Box("Upgrade", p, {580, 120}, {0, -310});
    Node* ring = UiKit::Box("UpgradeBar", upgrade, {110, 110}, {-230, 0});
    UiKit::AddImage(ring, "circle", Color::FromRGBA8(60, 64, 90))->raycastTarget = false;
    auto* ringFill = UiKit::AddImage(UiKit::Box("Fill", ring, {110, 110}), "ring", Color::FromRGBA8(250, 200, 60));
    ringFill->type = eng::Image::Type::Filled;
    ringFill->fillMethod = eng::Image::FillMethod::Radial360;
    ringFill->raycastTarget = false;
    d->imgBGFill = eng::HandleOf(ringFill);
    Picture(ring, "Star", "star", {56, 56}, {});
    // Holds both looks of the button and the badge. InitUpgrade hides this box through their
    // parent, so they must stay direct children and nothing unrelated belongs in here.
    Node* buttons = UiKit::Box("UpgradeButtons", upgrade, {250, 90}, {-5, 0});
    auto* unlock = UiKit::MakeButton("UpgradeButton", buttons, Tx("garden_dialog_habitat_upgrade"), {250, 86}, {}, Green,
                                     [d] { d->UpgradeBG(); });
    d->objUnlockUpgrade = H(unlock->node());
    // Stays clickable although it looks locked, as UpgradeBG then opens the habitat note. It is
    // also the target of the star in RunAfterHatch.
    auto* lock = UiKit::MakeButton("UpgradeLocked", buttons, Tx("garden_dialog_habitat_upgrade"), {250, 86}, {},
                                   Color::FromRGBA8(120, 120, 130), [d] { d->UpgradeBG(); });
    d->objLockUpgrade = H(lock->node());
    Node* circle = UiKit::Box("Badge", buttons, {44, 44}, {115, 40});
    UiKit::AddImage(circle, "circle", Red)->raycastTarget = false;
    d->txtUpgradeBG = eng::HandleOf(UiKit::Label("Count", circle, "", 24, {44, 44}, {}, Color::White()));
    d->objCircle = H(circle);
    UiKit::MakeButton("Collection", upgrade, Tx("my_butterfly"), {175, 86}, {212, 0}, Orange, [] {
        OpenDialog(DialogType::ButterflyGardenCollection, DialogShow::OVER_CURRENT);
    })->node();

    UiKit::MakeButton("Play", p, Tx("play"), {280, 86}, {0, -size.y / 2 + 70}, Green, [d] { d->NextLevel(); });

    // The habitat note, shown when no upgrade is open yet.
    Node* habitat = UiKit::FullScreen("Habitat", &root);
    UiKit::AddImage(habitat, "", Color(0, 0, 0, 0.6f));
    // A tap on the shade around the note closes it, like its button.
    habitat->AddComponent<eng::Button>()->onClick.Subscribe([d] { d->CloseHabitatDialog(); });
    Node* habitatPanel = UiKit::Box("Panel", habitat, {520, 300}, {});
    UiKit::AddImage(habitatPanel, "panel", Color::White())->raycastTarget = false;
    UiKit::Label("Title", habitatPanel, Tx("garden_dialog_habitat_upgrade"), 32, {480, 50}, {0, 90}, UiKit::Palette::Body);
    UiKit::Label("Message", habitatPanel, Tx("garden_dialog_habitat_upgrade_message"), 26, {470, 120}, {0, -10},
                 UiKit::Palette::Body);
    UiKit::MakeButton("Ok", habitatPanel, Tx("ok"), {200, 70}, {0, -100}, Green, [d] { d->CloseHabitatDialog(); });
    habitat->SetActive(false);
    d->objHabitat = H(habitat);
    d->objHabitatScale = H(habitatPanel);

    // The hatch panel over the garden.
    Node* hatchRoot = UiKit::FullScreen("HatchDialog", &root);
    // Has no click action of its own, unlike the habitat shade: the way on is the hatch button.
    UiKit::AddImage(hatchRoot, "", Color(0, 0, 0, 0.7f));
    auto* hatch = hatchRoot->AddComponent<HatchDialog>();
    Node* content = UiKit::Box("Content", hatchRoot, {520, 560}, {0, 40});
    hatch->objContentScale = H(content);
    Node* effects = UiKit::Box("Effects", content, {320, 320}, {0, 60});
    Picture(effects, "Glow", "circle", {320, 320}, {}, Color(1, 1, 0.7f, 0.3f));
    hatch->objEffects = H(effects);
    hatch->rauKenImg = eng::HandleOf(Picture(content, "CocoonShell", "cocoon", {230, 230}, {0, 60}, Color(1, 1, 1, 1)));
    hatch->kenImg = eng::HandleOf(Picture(content, "Cocoon", "cocoon", {200, 200}, {0, 60}));
    // One entry per butterfly, as ShowDialog picks by index. The picture is the same for all, and
    // the inner cocoon is told apart by its tint.
    for (int i = 0; i < kButterflies; ++i) {
        hatch->kenSpr.push_back("cocoon");
        hatch->rauKenSpr.push_back("cocoon");
    }
    hatch->posButterflyer = H(UiKit::Box("PosButterfly", content, {10, 10}, {0, 60}));
    hatch->hatchEffect = "Garden/HatchEffect";
    auto* hatchButton = UiKit::MakeButton("HatchButton", content, Tx("hatch"), {280, 90}, {0, -200}, Green,
                                          [hatch] { hatch->HatchClick(); });
    hatch->btnHatch = eng::HandleOf(hatchButton);
    // The panel and the dialog refer to each other: the dialog opens the panel, and the panel
    // reports the hatch back and adds the butterfly to the garden.
    hatch->butterflyControl = eng::HandleOf(control);
    hatch->butterCollectionDialog = eng::HandleOf(d);
    d->hatchDialog = eng::HandleOf(hatch);
    hatchRoot->SetActive(false);
    d->starFly = "Garden/StarFly";
}

void BuildCollection(Node& root) {
    auto* d = root.AddComponent<ButterflyCollectionDialog>();
    Vec2 size{620, 900};
    auto shell = DialogViews::BuildShell(root, *d, size, Tx("butterfly_collection_dialog_title"),
                                         l10n::Format(Tx("butterfly_collection_dialog_message_0"), kButterflies,
                                                      Tx("garden_name_0")));
    Node* p = shell.panel;
    CloseButton(p, size, d);
    if (auto* m = d->message.get()) m->node()->anchoredPosition = {0, size.y / 2 - 160};
    for (int i = 0; i < kButterflies; ++i) {
        // Three columns and three rows. Index 5 is column 2 of row 1, so x = 190 and y = 150 - 170
        // = -20.
        Vec2 at{float(i % 3 - 1) * 190.f, 150.f - float(i / 3) * 170.f};
        Node* cell = UiKit::Box("Butterfly" + std::to_string(i), p, {170, 150}, at);
        UiKit::AddImage(cell, "panel_small", Color(1, 1, 1, 0.6f))->raycastTarget = false;
        d->imageObjecBTF.push_back(eng::HandleOf(Picture(cell, "Picture", "butterfly", {90, 90}, {0, 20})));
        d->textsName.push_back(eng::HandleOf(UiKit::Label("Name", cell, Tx(("butterfly_name_" + std::to_string(i)).c_str()),
                                                          20, {164, 34}, {0, -52}, UiKit::Palette::Body)));
    }
    Node* reward = UiKit::Box("Reward", p, {300, 70}, {0, -280});
    Picture(reward, "Coin", "coin", {56, 56}, {-60, 0});
    UiKit::Label("Amount", reward, "x" + std::to_string(Const::GOLD_REWARD_BUTTER_GARDEN), 32, {160, 50}, {40, 0},
                 UiKit::Palette::Body);
    // The coins of ClaimGold start from here.
    d->transPosMove = H(reward);
    // Created before the claim button at the same place, so it glows behind it.
    Node* light = UiKit::Box("Light", p, {360, 140}, {0, -size.y / 2 + 75});
    Picture(light, "Glow", "circle", {360, 140}, {}, Color(1, 1, 0.6f, 0.4f));
    d->lightObj = H(light);
    auto* unlock = UiKit::MakeButton("ClaimButton", p, Tx("claim"), {280, 86}, {0, -size.y / 2 + 75}, Green,
                                     [d] { d->ClaimGold(); });
    d->objBtnUnLock = H(unlock->node());
    auto* lock = UiKit::MakeButton("ClaimLocked", p, Tx("claim"), {280, 86}, {0, -size.y / 2 + 75},
                                   Color::FromRGBA8(120, 120, 130));
    // Sits where the claim button does and has no action; Start shows at most one of the two.
    lock->interactable = false;
    d->objBtnLock = H(lock->node());
}
}  // namespace

// Registers only paths not taken yet, so a repeated call changes nothing and a template registered
// earlier under the same path is kept.
void RegisterTemplates() {
    auto add = [](const std::string& path, eng::Templates::Builder b) {
        if (!eng::Templates::Has(path)) eng::Templates::Register(path, std::move(b));
    };
    add("Dialog/ButterflyGardenIntro", BuildIntro);
    add(ButterflyGardenCollectionDialog::TEMPLATE, BuildGarden);
    add(ButterflyCollectionDialog::TEMPLATE, BuildCollection);
    // The index is captured by value, as the builder runs long after the loop has ended.
    for (int i = 0; i < kButterflies; ++i) add(ButterflyTemplate(i), [i](Node& r) { BuildButterfly(r, i); });
    add("Garden/HatchEffect", [](Node& r) {
        r.sizeDelta = {260, 260};
        Picture(&r, "Burst", "star", {260, 260}, {}, Color(1, 1, 0.8f, 0.8f));
    });
    add("Garden/StarFly", [](Node& r) {
        r.sizeDelta = {50, 50};
        Picture(&r, "Star", "star", {50, 50}, {});
    });
}

// Links the dialog types to the paths registered above. The introduction's path is written out in
// both places and has to stay the same.
void AssignSlots(DialogController& dialogs) {
    dialogs.baseDialogs[int(DialogType::ButterflyGardenIntro)] = "Dialog/ButterflyGardenIntro";
    dialogs.baseDialogs[int(DialogType::ButterflyGardenDialog)] = ButterflyGardenCollectionDialog::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::ButterflyGardenCollection)] = ButterflyCollectionDialog::TEMPLATE;
}

ButtonButterGarden* BuildButton(Node* parent) {
    Node* root = UiKit::Box("ButtonButterGarden", parent, {130, 130});
    UiKit::AddImage(root, "event_plate");
    auto* b = root->AddComponent<ButtonButterGarden>();
    // The button's own root, so hiding the event hides the whole button, touch area included.
    b->objButterGarden = H(root);
    // Bound to the component's lifetime, so the action isn't called on a destroyed button.
    root->AddComponent<eng::Button>()->onClick.Subscribe(b->lifetime(), [b] { b->OpenDialogButterGarden(); });
    auto* ring = UiKit::AddImage(UiKit::Box("Ring", root, {130, 130}), "ring", Green);
    ring->type = eng::Image::Type::Filled;
    ring->fillMethod = eng::Image::FillMethod::Radial360;
    ring->fillAmount = 0;
    ring->raycastTarget = false;
    b->imgFillButterGarden = eng::HandleOf(ring);
    b->imgButterGarden = eng::HandleOf(Picture(root, "Butterfly", "butterfly", {76, 76}, {}, kSpecies[0]));
    Node* glow = UiKit::Box("Particles", root, {150, 150});
    Picture(glow, "Glow", "circle", {150, 150}, {}, Color(1, 1, 0.6f, 0.25f));
    glow->SetActive(false);
    b->particleButterGarden = H(glow);
    Node* time = UiKit::Box("TimeLabel", root, {140, 36}, {0, -80});
    b->txtTimeButterGarden = eng::HandleOf(UiKit::Label("Time", time, "", 22, {140, 36}));
    Node* badge = UiKit::Box("Badge", root, {44, 44}, {45, 45});
    UiKit::AddImage(badge, "circle", Red)->raycastTarget = false;
    badge->SetActive(false);
    b->objCircelButterGarden = H(badge);
    b->numButterCanHashTxt = eng::HandleOf(UiKit::Label("Count", badge, "", 24, {44, 44}, {}, Color::White()));
    auto* a = root->AddComponent<eng::Animator>();
    a->AddState("Idle");
    a->AddState("ready");
    b->animButterGarden = eng::HandleOf(a);
    return b;
}
// Counts one cocoon found in the running level, passes it to the controller and shows the level's
// icon. The count in Prefs is what the home button later subtracts to draw the state before the
// level.
void TakeCocoon() {
    auto* garden = ButterfliesGardenController::instance;
    // Past the ninth butterfly the lists have no entry to count into.
    if (!garden || Prefs::CurrentButterflyGarden() >= Const::NUM_BUTTERFLIES_GARDEN) return;
    int n = Prefs::NumTakeCocoonInLevel() + 1;
    Prefs::NumTakeCocoonInLevel(n);
    garden->AddLstButterfliesGarden();
    MyLog::Log("Cocoon taken: " + std::to_string(n) + " in this level");
    // Optional: without a level controller or icon the cocoon has still been counted above.
    IconEvent* icon = MainController::instance ? MainController::instance->iconEventLeftButterGarden.get() : nullptr;
    if (!icon) return;
    if (auto* img = icon->icon ? icon->icon->GetComponent<eng::Image>() : nullptr) img->sprite = garden->GetCocoonFlyPrefab();
    icon->SetValue(n);
    icon->Show();
}

// Builds the icon hidden; TakeCocoon sets its picture and number before showing it.
IconEvent* BuildCocoonIcon(eng::Node* parent) {
    IconEvent* icon = EventViews::BuildIconEvent(parent, /*left*/ true);
    icon->node()->name = "IconEventButterGarden";
    icon->SetIconEventType(IconEventType::BUTTER_GARDEN);
    icon->timeShow = 2.f;
    icon->Init();
    icon->node()->SetActive(false);  // comes in with the first cocoon taken
    return icon;
}

}  // namespace ButterflyGardenViews
