/*
 * Finds nodes by name or shown text and checks whether a tap would land on them. Each search hands
 * a test to Topmost, which refreshes the layout, walks the UI and ranks the matches. Text
 * comparisons rest on OwnText for a single node and on ShownText for a subtree, each in a stored
 * and a drawn form. Tap checks take the node's screen centre and ask the event system what lies
 * there.
 */
#include "engine/ui/UiQuery.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/text/Capitals.h"
#include "engine/text/RichText.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTraversal.h"

namespace eng::UiQuery {
namespace {

struct Ranked {
    Node* node;
    // Here depth is the node's position in the walk, not its level in the tree; a later visit
    // draws over an earlier one.
    int layer, order, depth;
};

// Active nodes that pass `keep`, in draw order reversed (the last drawn first), as hit tests rank them.
template <class Keep>
std::vector<Node*> Topmost(Keep keep) {
    UiSystem::Refresh();  // rects as the next frame lays them out
    std::vector<Ranked> found;
    int depth = 0;
    WalkUi([&](const UiVisit& v) {
        // Counted for nodes that fail the test too, so the value stays the true walk position.
        ++depth;
        if (keep(v.node)) {
            // Off-canvas objects (world sprites, controllers) lie under every canvas.
            if (v.canvas) found.push_back({v.node, v.layer, v.order, depth});
            else found.push_back({v.node, INT_MIN, INT_MIN, depth});
        }
        return true;
    });
    std::stable_sort(found.begin(), found.end(), [](const Ranked& a, const Ranked& b) {
        // All three keys sort downwards: layer decides first, order breaks ties within a layer,
        // and walk position breaks ties within an order.
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        return a.depth > b.depth;
    });
    std::vector<Node*> out;
    out.reserve(found.size());
    for (auto& r : found) out.push_back(r.node);
    return out;
}

std::string Displayed(const std::string& raw, bool rich) {
    std::string s;
    for (auto& span : rich ? ParseRichText(raw) : PlainText(raw)) s += span.text;
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    // Only the ends are trimmed; inner runs of spaces stay, so " 10\n\n20 " becomes "10  20" with
    // two spaces. A text of nothing but spaces becomes empty.
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void CollectTexts(const Node* n, std::string& out, bool drawn) {
    // An inactive node hides its whole subtree from the result.
    if (!n->activeInHierarchy()) return;
    if (auto t = OwnText(n, drawn); t && !t->empty()) {
        if (!out.empty()) out += ' ';
        out += *t;
        if (n->GetComponent<InputField>()) return;  // its own text widget is below it
    }
    for (auto& ch : n->children()) CollectTexts(ch.get(), out, drawn);
}

bool OwnShows(const Node* n, std::string_view text) {
    auto own = OwnText(n);
    if (!own) return false;
    if (*own == text) return true;
    auto* t = n->GetComponent<Text>();
    // The stored form has already failed here, so a text drawn in capitals gets a second chance:
    // stored "Play" also answers to "PLAY".
    return t && t->capitals && Utf8Upper(*own) == text;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool PathEndsWith(std::string_view path, std::string_view name) {
    if (name.empty() || path.size() < name.size()) return false;
    if (path.substr(path.size() - name.size()) != name) return false;
    // The match must start at a path separator: "Close" fits "Panel/Close" but not "PanelClose".
    return path.size() == name.size() || path[path.size() - name.size() - 1] == '/';
}

std::vector<Node*> FindByName(std::string_view name) {
    std::string_view last = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    // The last part is compared with the node's own name first, so full paths are built just for
    // nodes that can still match.
    return Topmost([&](Node* n) { return n->name == last && PathEndsWith(n->Path(), name); });
}

std::optional<std::string> OwnText(const Node* n, bool drawn) {
    // An input field takes precedence over a text widget on the same node, and its value is
    // returned as typed, without trimming or tag removal.
    if (auto* f = n->GetComponent<InputField>()) return f->text();
    if (auto* t = n->GetComponent<Text>()) {
        std::string shown = Displayed(t->text, t->supportRichText);
        return drawn && t->capitals ? Utf8Upper(shown) : shown;
    }
    return std::nullopt;
}

std::string ShownText(const Node* n, bool drawn) {
    if (auto t = OwnText(n, drawn)) return *t;
    std::string out;
    for (auto& ch : n->children()) CollectTexts(ch.get(), out, drawn);
    return out;
}

bool Shows(const Node* n, std::string_view text) {
    // A node with its own text is judged by that alone, even when the text is empty; its children
    // are not consulted.
    if (OwnText(n)) return OwnShows(n, text);
    return ShownText(n) == text || ShownText(n, true) == text;
}

bool IsControl(const Node* n) { return n->GetComponent<Button>() || n->GetComponent<Toggle>(); }

bool IsInteractable(const Node* n) {
    if (auto* b = n->GetComponent<Button>()) return b->enabled() && b->IsInteractable();
    if (auto* t = n->GetComponent<Toggle>()) return t->enabled() && t->IsInteractable();
    return false;
}

std::vector<Node*> Controls() {
    return Topmost([](Node* n) { return IsControl(n); });
}

std::vector<Node*> FindControlsByText(std::string_view text) {
    return Topmost([&](Node* n) {
        if (!IsControl(n)) return false;
        if (OwnShows(n, text)) return true;
        // One of its texts, or all of them read together ("CLAIM" and "25" on one button).
        std::vector<const Node*> stack{n};
        while (!stack.empty()) {
            const Node* c = stack.back();
            stack.pop_back();
            // The control itself was tested before the loop, so only descendants are compared
            // here, one text at a time.
            if (c != n && OwnShows(c, text)) return true;
            for (auto& ch : c->children())
                if (ch->activeInHierarchy()) stack.push_back(ch.get());
        }
        return ShownText(n) == text || ShownText(n, true) == text;
    });
}

Vec2 ScreenCentre(const Node* n) {
    UiSystem::Refresh();
    // The engine's hook is preferred when installed, because it can also measure world sprites
    // that have no rect.
    Rect r = Engine::Instance().screenRect ? Engine::Instance().screenRect(*n) : ScreenRectOf(n);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

bool TapReaches(const Node* n) {
    Vec2 c = ScreenCentre(n);
    // The far edges are outside: at a width of 100, x = 99.5 is on screen and x = 100 is not.
    if (c.x < 0 || c.y < 0 || c.x >= float(Screen::width) || c.y >= float(Screen::height)) return false;
    Node* hit = EventSystem::RaycastTop(c);
    // Hitting a descendant counts, such as a label on a button; hitting a parent or a sibling does
    // not.
    return hit && (hit == n || hit->IsChildOf(n));
}

std::vector<std::string> NearMisses(std::string_view name, size_t limit) {
    std::string last = Lower(name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1));
    std::vector<std::string> out;
    // A name ending in "/" leaves an empty last part, which would be found in every name, so it
    // goes straight to the roots.
    if (!last.empty()) {
        WalkUi([&](const UiVisit& v) {
            if (out.size() < limit && Lower(v.node->name).find(last) != std::string::npos) out.push_back(v.node->Path());
            return out.size() < limit;
        });
    }
    if (!out.empty()) return out;
    for (auto& r : Engine::Instance().roots())
        if (out.size() < limit && !r->destroyed() && r->activeInHierarchy()) out.push_back(r->name);
    return out;
}

}  // namespace eng::UiQuery
