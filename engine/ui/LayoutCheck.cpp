/*
 * Inspects the UI as it stands on screen and lists layout problems: tappable controls that overlap
 * or leave the screen, and texts that break words, outgrow their box or are covered. Controls are
 * gathered by a walk over the UI and compared as screen rectangles. Texts take a second walk,
 * which records the drawn graphics with the pixels they mark and sorts them from back to front, so
 * only later entries can cover a text. Findings come back as Issue values, which Describe and
 * Report turn into readable lines. Tolerances in pixels keep touching edges and rounding from
 * being reported.
 */
#include "engine/ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMetrics.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTraversal.h"

namespace eng::LayoutCheck {
namespace {

// True if the node or an active descendant has an enabled graphic that takes raycasts, so a
// control with no graphic of its own still counts through its children.
bool TakesRaycasts(const Node* n) {
    for (auto* g : n->GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    for (auto& ch : n->children())
        if (ch->activeInHierarchy() && TakesRaycasts(ch.get())) return true;
    return false;
}

// An empty list means no filter. Null entries are skipped, so a list holding nothing but nulls
// matches no node.
bool Under(const Node* n, const std::vector<Node*>& roots) {
    if (roots.empty()) return true;
    for (Node* r : roots)
        if (r && (n == r || n->IsChildOf(r))) return true;
    return false;
}

// The engine's screenRect function, when one is set, takes precedence over the computed rectangle.
Rect OnScreen(const Node* n) {
    return Engine::Instance().screenRect ? Engine::Instance().screenRect(*n) : ScreenRectOf(n);
}

std::string Box(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.w, r.h);
    return buf;
}

// The tolerance widens the outer rectangle on all four sides, so inner may stick out by up to tol
// and still pass.
bool Inside(const Rect& inner, const Rect& outer, float tol) {
    return inner.x >= outer.x - tol && inner.y >= outer.y - tol && inner.x + inner.w <= outer.x + outer.w + tol &&
           inner.y + inner.h <= outer.y + outer.h + tol;
}

Rect Bounds(const std::vector<Rect>& rects) {
    if (rects.empty()) return {};
    float x0 = rects[0].x, y0 = rects[0].y, x1 = x0 + rects[0].w, y1 = y0 + rects[0].h;
    for (auto& r : rects) {
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Used as the other side's path when a text leaves the screen; Issue::Describe compares against it
// to choose its wording.
constexpr const char* kScreen = "the screen";

// One thing the frame draws, as the texts check sees it.
struct Drawn {
    Node* node = nullptr;
    const Graphic* graphic = nullptr;
    const Text* text = nullptr;
    const Canvas* canvas = nullptr;  // the canvas that draws it (a nested canvas sorts as a layer of its own)
    int layer = 0, order = 0;
    // Position among the recorded things, which breaks ties between equal layer and order.
    size_t sequence = 0;
    float alpha = 1;
    std::vector<Rect> ink;    // screen pixels: a text's lines of letters, a picture's drawn rect
    Rect box;                 // a text's own box on screen
    bool clipped = false;     // a mask above shows only part of it
    TextLayoutResult layout;  // texts only
    Affine toLocal;           // screen -> local, for a picture's transparent parts
    Rect local;               // a picture's drawn rect, local
};

// A text laid out as the renderer lays it out: at the size it takes on screen.
void LayOut(Drawn& d, const Text& t, const Affine& localToScreen) {
    // The square root of the determinant is the average scale of the transform, also when it
    // rotates or stretches unevenly. It is rounded to eighths and kept at .125 or more, so
    // dividing by q stays valid: a scale of 1.3 becomes 10 / 8 = 1.25, and a font size of 20 is
    // laid out at 25.
    float scale = std::sqrt(std::abs(localToScreen.a * localToScreen.d - localToScreen.b * localToScreen.c));
    float q = std::max(.125f, std::round(scale * 8) / 8);
    TextStyle st = t.Style();
    st.fontSize *= q;
    st.bestFitMin *= q;
    st.bestFitMax *= q;
    st.shrinkMin *= q;
    Rect r = t.rect();
    d.layout = TextLayout::Layout(t.text, st, {r.w * q, r.h * q}, UiMetrics::Fonts());
    d.box = TransformBounds(localToScreen, r);
    // Box coordinates run down from the top-left corner; a line box is taller than its letters.
    auto toScreen = [&](float x, float y, float w, float h) {
        // Trims 20% from the top and 15% from the bottom of the line, then flips y, since local y
        // runs up. For a line of height 20 at the top of a box 100 high, with q 1, the letters
        // span local 83 to 96.
        float inTop = h * .2f, inBottom = h * .15f;
        Rect local{r.x + x / q, r.y + r.h - (y + h - inBottom) / q, w / q, (h - inTop - inBottom) / q};
        return TransformBounds(localToScreen, local);
    };
    for (auto& run : d.layout.runs) {
        if (run.text.find_first_not_of(" \t") == std::string::npos) continue;
        // Spaces that start or end a run hold no letters.
        size_t lead = run.text.find_first_not_of(' '), trail = run.text.size() - 1 - run.text.find_last_not_of(' ');
        // Estimates the width of a space as the run's average width per byte. A run of 7 bytes, 70
        // wide, with two leading spaces and one trailing gives 10 each, so the ink starts 20 in
        // and is 40 wide. The check above guarantees that the searches find a character.
        float per = run.width / float(std::max<size_t>(1, run.text.size()));
        d.ink.push_back(toScreen(run.x + per * float(lead), run.y, run.width - per * float(lead + trail), run.height));
    }
    for (auto& sp : d.layout.sprites) d.ink.push_back(toScreen(sp.box.x, sp.box.y, sp.box.w, sp.box.h));
}

// Collects the visible graphics in the order they are drawn. Things that leave no mark, being
// nearly transparent, hidden by a mask, empty or wholly clipped, are dropped here, so each entry
// has at least one ink rectangle.
std::vector<Drawn> DrawnThings() {
    std::vector<Drawn> out;
    WalkUi([&](const UiVisit& v) {
        if (!v.canvas || v.group.alpha <= 0.01f) return true;
        if (v.maskHidden) return true;
        Node* n = v.node;
        // Maps the node's local space to screen pixels; its inverse is kept for pictures so that
        // ShowsOver can go from a pixel back to a point in the sprite.
        Affine xf = v.worldToScreen * n->WorldMatrix();
        for (auto* g : n->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            Drawn d;
            d.node = n;
            d.graphic = g;
            d.canvas = v.canvas;
            d.layer = v.layer;
            d.order = v.order;
            d.sequence = out.size();
            // The graphic's colour, its tint and the group's alpha multiply, so three values of .5
            // leave .125.
            d.alpha = g->color.a * g->tint.a * v.group.alpha;
            if (d.alpha <= 0.01f) continue;
            if (auto* t = dynamic_cast<const Text*>(g)) {
                if (t->text.empty()) continue;
                d.text = t;
                LayOut(d, *t, xf);
                if (d.ink.empty()) continue;
            } else {
                Rect local = g->rect();
                if (auto* img = dynamic_cast<const Image*>(g)) {
                    if (img->type == Image::Type::Filled && img->fillAmount <= 0) continue;
                    local = img->DrawRect();
                }
                d.local = local;
                d.toLocal = xf.Inverse();
                d.ink.push_back(TransformBounds(xf, local));
            }
            if (v.clip) {
                Rect all = Bounds(d.ink);
                // This must be decided before the ink is cut below, since the cut ink would always
                // lie inside the clip. CheckTexts does not judge clipped texts, but what remains
                // of them can still cover others.
                d.clipped = !Inside(all, *v.clip, 1);
                for (auto& r : d.ink) r = Intersect(r, *v.clip);
                d.ink.erase(std::remove_if(d.ink.begin(), d.ink.end(), [](const Rect& r) { return r.w <= 0 || r.h <= 0; }),
                            d.ink.end());
                if (d.ink.empty()) continue;
            }
            out.push_back(std::move(d));
        }
        return true;
    });
    // Draw order: sorting layer, order in layer, then the walk's order.
    std::stable_sort(out.begin(), out.end(), [](const Drawn& a, const Drawn& b) {
        // CheckTexts depends on this order: whatever comes later in the list is painted on top.
        return std::tie(a.layer, a.order, a.sequence) < std::tie(b.layer, b.order, b.sequence);
    });
    return out;
}

// Whether a picture shows over `area` (screen pixels): a few of its pixels there are not clear.
bool ShowsOver(const Drawn& d, const Rect& area) {
    if (d.text) return true;
    auto* img = dynamic_cast<const Image*>(d.graphic);
    // Without a sprite to sample, the overall alpha decides alone, using the same .35 limit as the
    // sampled pixels.
    if (!img || img->sprite.empty()) return d.alpha >= .35f;
    constexpr int kSteps = 5;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            // Samples the centres of a 5 by 5 grid; in an area 50 wide they fall at 5, 15, 25, 35
            // and 45. One sample that is opaque enough settles it, so small marks between the
            // points can be missed.
            Vec2 p{area.x + area.w * (float(i) + .5f) / kSteps, area.y + area.h * (float(j) + .5f) / kSteps};
            Vec2 l = d.toLocal.Apply(p);
            if (d.local.w <= 0 || d.local.h <= 0) continue;
            Vec2 uv{(l.x - d.local.x) / d.local.w, (l.y - d.local.y) / d.local.h};
            // The area is an upright box on screen, so with a rotated picture some of its points
            // fall outside the drawn rect and say nothing.
            if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) continue;
            // Sprite and overall alpha multiply: .5 in the sprite at an alpha of .6 gives .3,
            // which does not count as showing.
            if (UiMetrics::SpriteAlpha(img->sprite, uv) * d.alpha >= .35f) return true;
        }
    return false;
}

// What lies over a text on purpose: its shadow or outline (the same words, nearly in the same
// place) and a strike-through (a thin line across it, not much wider than the words).
bool MeantToCover(const Drawn& d, const Drawn& t, const Rect& letters) {
    // For a text, the same words must overlap at least 60% of the letters' area. For a picture
    // over letters of 100x20, a strike-through may be up to 7 high and 137 wide, must have its
    // middle within the letters' height and must reach both ends to within 2 pixels.
    Rect all = Bounds(d.ink);
    if (d.text) {
        if (d.text->text != t.text->text) return false;
        Rect both = Intersect(all, letters);
        return both.w * both.h >= .6f * letters.w * letters.h;
    }
    float mid = all.y + all.h / 2;
    return all.h <= letters.h * .35f && mid > letters.y && mid < letters.y + letters.h && all.x <= letters.x + 2 &&
           all.x + all.w >= letters.x + letters.w - 2 && all.w <= letters.w * 1.25f + 12;
}

std::string Excerpt(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < 40; ++i) out += text[i] == '\n' ? ' ' : text[i];
    // The cut at 40 bytes can land inside a UTF-8 character, so trailing continuation bytes and
    // then their lead byte are removed. A last multi-byte character goes even when it was
    // complete.
    if (out.size() < text.size()) {
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += "...";
    }
    return "\"" + out + "\"";
}

}  // namespace

std::vector<Control> TappableControls(const Options& options) {
    // Refreshes before the control order and the rectangles are read, so both describe the same
    // state.
    UiSystem::Refresh();
    const float W = float(Screen::width), H = float(Screen::height), tol = options.tolerance;
    std::vector<Node*> order = UiQuery::Controls();  // topmost first
    std::vector<Control> out;
    WalkUi([&](const UiVisit& v) {
        if (!v.canvas || v.maskHidden) return true;
        if (v.group.alpha <= 0.01f || !v.group.blocksRaycasts || !v.group.interactable) return false;
        Node* n = v.node;
        if (!UiQuery::IsControl(n) || !UiQuery::IsInteractable(n) || !Under(n, options.roots) || !TakesRaycasts(n))
            return true;
        Rect r = OnScreen(n);
        // Only the part left visible by a mask counts, so a half-scrolled button is compared by
        // what can still be tapped.
        if (v.clip) r = Intersect(r, *v.clip);
        if (r.w <= tol || r.h <= tol) return true;  // scrolled out of its view, or no size
        if (r.w >= W - tol && r.h >= H - tol) return true;  // a tap layer
        out.push_back({n, n->Path(), r});
        return true;
    });
    // A control missing from the order gets the end position and sorts last; the stable sort keeps
    // the walk's order among such controls.
    auto rank = [&](const Control& c) { return std::find(order.begin(), order.end(), c.node) - order.begin(); };
    std::stable_sort(out.begin(), out.end(), [&](const Control& a, const Control& b) { return rank(a) < rank(b); });
    return out;
}

std::vector<Issue> Check(const Options& options) {
    const float W = float(Screen::width), H = float(Screen::height), tol = options.tolerance;
    // This comes first because it also refreshes the UI; CheckTexts, called further down, measures
    // without refreshing.
    std::vector<Control> controls = TappableControls(options);
    std::vector<Issue> issues;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Rect& r = controls[i].rect;
        if (r.x < -tol || r.y < -tol || r.x + r.w > W + tol || r.y + r.h > H + tol)
            issues.push_back({Issue::Kind::OffScreen, controls[i], {}, {}});
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 reports each pair once, and since the list is sorted topmost first, a
        // is the upper of the two.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control &a = controls[i], &b = controls[j];
            // A control nested inside another is expected to overlap it.
            if (a.node->IsChildOf(b.node) || b.node->IsChildOf(a.node)) continue;
            Rect both = Intersect(a.rect, b.rect);
            // The shared area must exceed the tolerance both ways: with a tolerance of 2, an
            // overlap of 30x1 is ignored.
            if (both.w > tol && both.h > tol) issues.push_back({Issue::Kind::Overlap, a, b, {}});
        }
    }
    if (options.texts) {
        auto more = CheckTexts(options);
        issues.insert(issues.end(), more.begin(), more.end());
    }
    return issues;
}

std::vector<Issue> CheckTexts(const Options& options) {
    const float W = float(Screen::width), H = float(Screen::height), tol = options.textTolerance;
    const Rect screen{0, 0, W, H};
    std::vector<Drawn> drawn = DrawnThings();
    std::vector<Issue> issues;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& t = drawn[i];
        // The roots filter limits which texts are judged, not what may cover them; a cover can
        // come from anywhere in the UI.
        if (!t.text || t.clipped || !Under(t.node, options.roots)) continue;
        Rect letters = Bounds(t.ink);
        // What is drawn over it, first: a text nobody can read is not looked at further.
        const Drawn* cover = nullptr;
        Rect where;
        bool hidden = false;
        // After a cover is found the scan goes on, because a later layer may still hide the text
        // completely, and then nothing is reported for it.
        for (size_t j = i + 1; j < drawn.size() && !hidden; ++j) {
            const Drawn& d = drawn[j];
            if (d.node == t.node || d.alpha < .35f) continue;
            Rect all = Bounds(d.ink);
            if (!d.text && all.w >= W - 1 && all.h >= H - 1) hidden = true;  // a full-screen layer
            // A layer over the screen (another canvas) hides the text whole; on its own canvas a
            // picture hides it only when it covers the text's whole box, as a lock on a button.
            else if (!d.text && Inside(letters, all, 0) && (d.canvas != t.canvas || Inside(t.box, all, 0)) && ShowsOver(d, letters))
                hidden = true;
            // Effects of another layer that take no taps (a compliment, a flight) pass over.
            bool passing = d.canvas != t.canvas && !d.graphic->raycastTarget;
            if (hidden || cover || passing || MeantToCover(d, t, letters)) continue;
            // Compares line by line rather than by overall bounds, so a picture sitting in the gap
            // beside a short line is no cover. ShowsOver looks only at the shared part, which lets
            // transparent corners pass.
            for (auto& a : t.ink) {
                for (auto& b : d.ink) {
                    Rect both = Intersect(a, b);
                    if (both.w > tol && both.h > tol && ShowsOver(d, both)) {
                        cover = &d;
                        where = b;
                        break;
                    }
                }
                if (cover) break;
            }
        }
        if (hidden) continue;
        Control text{t.node, t.node->Path(), letters};
        // One text can yield up to three issues: a broken word, one for not fitting, and one for
        // being covered. The screen edge is tested only when the text fits its own box, so a
        // single overflow is not listed twice.
        if (t.layout.brokeWord) issues.push_back({Issue::Kind::BrokenWord, text, {nullptr, "", t.box}, t.text->text});
        if (!t.layout.fits) {
            issues.push_back({Issue::Kind::TextOutOfBox, text, {nullptr, "", t.box}, t.text->text});
        } else if (!Inside(letters, screen, tol)) {
            issues.push_back({Issue::Kind::TextOutOfBox, text, {nullptr, kScreen, screen}, t.text->text});
        }
        if (cover) issues.push_back({Issue::Kind::TextCovered, text, {cover->node, cover->node->Path(), where}, t.text->text});
    }
    return issues;
}

std::string Issue::Describe() const {
    switch (kind) {
        case Kind::BrokenWord:
            return a.path + " " + Excerpt(text) + " cuts a word across lines in its box " + Box(b.rect);
        case Kind::TextOutOfBox:
            if (b.path == kScreen)
                return a.path + " " + Excerpt(text) + " " + Box(a.rect) + " runs off the screen";
            return a.path + " " + Excerpt(text) + " " + Box(a.rect) + " does not fit its box " + Box(b.rect);
        case Kind::TextCovered:
            return a.path + " " + Excerpt(text) + " " + Box(a.rect) + " is covered by " + b.path + " " + Box(b.rect);
        // The two kinds that concern controls leave the switch here and are worded below; whatever
        // is not OffScreen is described as an overlap.
        default: break;
    }
    if (kind == Kind::OffScreen)
        return a.path + " " + Box(a.rect) + " lies outside the " + std::to_string(Screen::width) + "x" +
               std::to_string(Screen::height) + " screen";
    return a.path + " " + Box(a.rect) + " overlaps " + b.path + " " + Box(b.rect);
}

// Puts one issue on each line with no newline at the end; an empty result means there were no
// issues.
std::string Report(const std::vector<Issue>& issues) {
    std::string out;
    for (auto& i : issues) out += (out.empty() ? "" : "\n") + i.Describe();
    return out;
}

}  // namespace eng::LayoutCheck
