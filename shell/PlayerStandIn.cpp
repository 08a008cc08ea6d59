/*
 * Finds what keeps an unattended run from playing and which control to tap to get past it.
 * WhatBlocks tests for obstacles in a fixed order and returns the first one it meets, with the
 * node to search under. Choose walks the buttons under such a node, lets Classify sort them by the
 * words in their text and name, and keeps the one with the lowest rank. Words does the splitting
 * for the word lists, so matches are on whole words. No state is kept between calls, and nothing
 * here taps.
 */
#include "shell/PlayerStandIn.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiQuery.h"
#include "foundation/DialogController.h"
#include "level/LevelStartChain.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/SelectLevelVipPuzzleController.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "shell/HomeController.h"
#include "shell/Loading.h"

namespace PlayerStandIn {
namespace {

// Words on or in the name of a control. Spending, buying, ads, leaving, settings and the event
// side buttons (they open the event's own screens) come first: a control that says any of them
// is never tapped, whatever else it says.
constexpr std::array<std::string_view, 41> kForbidden{
    "buy",    "purchase", "shop",   "store",  "price",   "pay",      "cost",     "video",   "watch",   "ad",
    "ads",    "restore",  "subscribe", "subscription", "vip", "quit", "exit",    "yes",     "share",   "rate",
    "review", "hint",     "shuffle", "spin",  "unlock",  "upgrade",  "remove",   "setting", "settings", "home",
    "back",   "mail",     "email",  "login",  "sign",    "facebook", "contact",  "delete",  "reset",   "cheat",
    "event"};
constexpr std::array<std::string_view, 19> kMovesOn{"continue", "next",  "play",    "claim",  "collect",
                                                    "ok",       "okay",  "got",     "start",  "done",
                                                    "go",       "great", "awesome", "thanks", "accept",
                                                    "agree",    "allow", "receive", "tap"};
// Declining ("no thanks", "not now") beats a kind word beside it.
constexpr std::array<std::string_view, 6> kDeclines{"no", "not", "later", "cancel", "nope", "dismiss"};
// Checked after the other lists, so "x" or "skip" counts only on a control with no stronger word.
constexpr std::array<std::string_view, 3> kCloses{"close", "x", "skip"};

// "BtnContinue x2!" -> {"btn", "continue", "x", "2"}: lower case, camel case and digits split.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::string w;
    auto flush = [&] {
        if (!w.empty()) out.push_back(w);
        w.clear();
    };
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        bool alpha = std::isalpha(c), digit = std::isdigit(c);
        // In the C locale the bytes of a multi-byte UTF-8 character are neither letters nor
        // digits, so such a character ends the word before it.
        if (!alpha && !digit) {
            // The multiplication and cross signs of close buttons.
            if (s.compare(i, 2, "\xc3\x97") == 0 || s.compare(i, 3, "\xe2\x9c\x95") == 0) {
                flush();
                out.push_back("x");
            }
            flush();
            continue;
        }
        bool upper = std::isupper(c);
        if (!w.empty()) {
            unsigned char prev = static_cast<unsigned char>(w.back());
            bool prevDigit = std::isdigit(prev);
            // The case test reads s[i - 1] because w is already lower case; a non-empty w
            // guarantees that index exists. Runs of capitals stay whole: "OKButton" becomes
            // "okbutton", which matches no list, while "OkButton" gives "ok" and "button".
            if (digit != prevDigit || (upper && std::islower(static_cast<unsigned char>(s[i - 1])))) flush();
        }
        w += char(std::tolower(c));
    }
    flush();
    return out;
}

// Compares whole words, so "ad" is not found inside "loading". Both sides must be lower case,
// which Words ensures for the first.
template <size_t N>
bool Has(const std::vector<std::string>& words, const std::array<std::string_view, N>& list) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return std::find(list.begin(), list.end(), w) != list.end(); });
}

// Works on the raw text, because Words drops currency signs.
bool HasMoney(const std::string& s) {
    for (std::string_view sign : {"$", "\xe2\x82\xac", "\xc2\xa3", "\xc2\xa5"})
        if (s.find(sign) != std::string::npos) return true;
    return false;
}

// The first character is enough: Words splits between letters and digits and never yields an empty
// word.
bool HasDigit(const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(), [](const std::string& w) { return std::isdigit(static_cast<unsigned char>(w[0])); });
}

// Lower is better. The 9 for Other and Forbidden equals the starting bestRank in Choose, whose
// strict comparison therefore never accepts them.
int Rank(Kind k) {
    switch (k) {
        case Kind::MovesOn: return 0;
        case Kind::Closes: return 1;
        case Kind::TapAnywhere: return 2;
        default: return 9;
    }
}

// A button over (nearly) the whole screen is a "tap anywhere" layer.
bool FullScreen(const eng::Node* n) {
    // If the engine has no screenRect function the rectangle is empty, so its area of 0 fails the
    // test on a screen with a real size.
    eng::Rect r = eng::Engine::Instance().screenRect ? eng::Engine::Instance().screenRect(*n) : eng::Rect{};
    return r.w * r.h >= 0.8f * float(eng::Screen::width) * float(eng::Screen::height);
}

}  // namespace

// The order of the tests is the policy: forbidden words and money first, then declining, then a
// bare number, moving on and closing. "No thanks" is Closes although "thanks" is a kind word;
// "Claim 50" is MovesOn; "50" or "x2" alone is Forbidden. The number test reads only the shown
// text, so a digit in a node name such as "Button2" does no harm.
Kind Classify(const std::string& shownText, const std::string& name) {
    std::vector<std::string> text = Words(shownText), named = Words(name), all = text;
    all.insert(all.end(), named.begin(), named.end());
    if (HasMoney(shownText) || Has(all, kForbidden)) return Kind::Forbidden;
    if (Has(all, kDeclines)) return Kind::Closes;
    bool movesOn = Has(all, kMovesOn);
    // A number on a control that does not say it pays out is a price.
    if (HasDigit(text) && !movesOn) return Kind::Forbidden;
    if (movesOn) return Kind::MovesOn;
    if (Has(all, kCloses)) return Kind::Closes;
    return Kind::Other;
}

std::optional<Block> WhatBlocks() {
    if (auto* dc = DialogController::instance; dc && dc->current) {
        eng::Node* n = dc->current->node();
        return Block{"dialog " + n->name + " is open", n->name, n};
    }
    // The win dialog is tested through its own instance, apart from the controller's current
    // dialog, and counts only while active in the hierarchy.
    if (auto* win = WinVeskoDialog::instance.get(); win && win->node()->activeInHierarchy())
        return Block{"dialog " + win->node()->name + " is open", win->node()->name, win->node()};
    if (auto* chain = LevelStartChain::instance; chain && chain->guideHintDialog && chain->guideHintDialog->activeInHierarchy())
        return Block{"the hint tutorial is open", "hint tutorial", chain->guideHintDialog.get(), chain->hintButton.get()};
    // The spin guide asks for the spin button it lifts over its dimming.
    if (auto* chain = LevelStartChain::instance; chain && chain->IsShowGuideSpin() && chain->guideSpin->activeInHierarchy())
        return Block{"the spin guide is open", "spin guide", chain->guideSpin.get(), chain->spinButton.get()};
    // The bot plays the main track: from the VIP screens the player goes back to it.
    if (auto* vipSelect = SelectLevelVipPuzzleController::Instance(); vipSelect && !MainController::instance)
        return Block{"the VIP level select is open", "VIP level select", nullptr, vipSelect->backBtn.get()};
    // Has to come before the general test for a missing MainController, which would otherwise
    // report this screen as having no gameplay scene.
    if (MainVipPuzzleController::instance && !MainController::instance) {
        // Classify puts "back" among the forbidden words, so the button is looked up by its exact
        // name and returned as the control to ask for. With several matches the last one listed is
        // kept.
        eng::Node* back = nullptr;
        for (eng::Node* n : eng::UiQuery::Controls())
            if (n->name == "Back" && n->GetComponent<eng::Button>()) back = n;
        return Block{"the VIP puzzle is open", "VIP puzzle", back, back};
    }
    // These blocks have no scope, so the whole screen is searched. Loading is reported ahead of
    // the home screen when both exist.
    if (!MainController::instance) {
        if (Loading::Instance) return Block{"still loading", "loading screen", nullptr};
        if (HomeController::instance) return Block{"home screen", "home screen", nullptr};
        return Block{"no gameplay scene", "screen", nullptr};
    }
    if (auto* d = LineDrawer::instance) {
        if (std::string lock = d->InputLockReason(); !lock.empty()) return Block{lock, "gameplay (" + lock + ")", nullptr};
    }
    // Something over the middle of the wheel takes the taps a finger would make there.
    if (Pan* pan = Pan::instance; pan && pan->node()->activeInHierarchy()) {
        eng::Node* hit = eng::EventSystem::RaycastTop(eng::UiQuery::ScreenCentre(pan->node()));
        // A hit under the wheel's own root is part of the play screen; only a different root
        // counts as an overlay.
        if (hit && hit->root() != pan->node()->root()) {
            // Climbs until the parent is the root, so a hit on Root/Popup/Panel/Button is reported
            // as Root/Popup. The scope is still the whole root, which keeps controls beside that
            // popup in the search.
            eng::Node* over = hit;
            while (over->parent() && over->parent()->parent()) over = over->parent();
            return Block{"overlay " + over->Path() + " is up", over->Path(), hit->root()};
        }
    }
    return std::nullopt;
}

std::optional<Choice> Choose(const eng::Node* scope, const eng::Node* asked) {
    // An asked control skips Classify, so it may carry a forbidden word such as "spin" or "back".
    // If it is inactive, disabled or covered, the ordinary search below takes over.
    if (asked && asked->activeInHierarchy() && eng::UiQuery::IsInteractable(asked) && eng::UiQuery::TapReaches(asked)) {
        std::string text = eng::UiQuery::ShownText(asked);
        return Choice{const_cast<eng::Node*>(asked), text.empty() ? asked->name : text};
    }
    std::optional<Choice> best;
    int bestRank = 9;
    for (eng::Node* n : eng::UiQuery::Controls()) {
        if (!n->GetComponent<eng::Button>()) continue;  // switches change settings, they never move play on
        if (scope && n != scope && !n->IsChildOf(scope)) continue;
        // A covered button would pass the tap to whatever lies over it, so it is dropped before
        // ranking.
        if (!eng::UiQuery::IsInteractable(n) || !eng::UiQuery::TapReaches(n)) continue;
        std::string text = eng::UiQuery::ShownText(n);
        Kind k = Classify(text, n->name);
        // Only a button with no text and no telling word in its name gets here as Other; a
        // full-screen one named "CloseArea" is already Closes.
        if (k == Kind::Other && text.empty() && FullScreen(n)) k = Kind::TapAnywhere;
        // Strictly less, so among equals the first in the order of Controls() wins.
        if (Rank(k) < bestRank) {
            bestRank = Rank(k);
            best = Choice{n, text.empty() ? n->name : text};
        }
    }
    return best;
}

}  // namespace PlayerStandIn
