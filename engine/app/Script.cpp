/*
 * Turns script text into a list of commands and plays them against a target made of callbacks.
 * ParseScript reads the text line by line and gives up at the first bad one, so a script with a
 * typo plays nothing at all. PlayScript runs coordinate, timing and key commands itself and hands
 * those that look for nodes, texts, files or wheel letters to Player::Run. Time moves only when a
 * step calls the target's stepFrame, so waiting means stepping frames until a condition holds or
 * the target's clock passes a limit. An empty string from Run means success; other text becomes
 * the failure message.
 */
#include "engine/app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "engine/render/Window.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/UiQuery.h"

namespace eng {
namespace {

// Also the default limit of wait-node and wait-gone, and how long type-from looks for a match.
constexpr double kFindSeconds = 10;   // how long tap-node, tap-text and drag-word look
constexpr int kFramesPerLetter = 4;   // drag-word: frames from one letter to the next
constexpr size_t kListed = 8;         // names or texts a failure lists

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    // Text of blanks only has no first character to keep, so it must be caught before substr,
    // which throws on a start of npos.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A whole argument: a quoted text loses its quotes; otherwise the words as they stand.
std::string Unquote(const std::string& s) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// Accepts only a string that is a number from end to end, finite and not negative: "2.5" passes;
// "5x", "-1" and "" do not. `v` may be changed even when the result is false, as for "-1".
bool ToNumber(const std::string& s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0 && std::isfinite(v);
}

// Splits off the first argument of `rest` (quoted, or up to the first space).
bool FirstArg(const std::string& rest, std::string& first, std::string& after) {
    if (rest.empty()) return false;
    if (rest[0] == '"') {
        size_t close = rest.find('"', 1);
        // An opening quote without its partner makes the whole line bad, rather than taking the
        // rest as text.
        if (close == std::string::npos) return false;
        // The argument may come out empty here (two quotes side by side), so callers that need
        // text test for it themselves.
        first = rest.substr(1, close - 1);
        after = Trim(rest.substr(close + 1));
        return true;
    }
    size_t sp = rest.find_first_of(" \t");
    first = rest.substr(0, sp);
    after = sp == std::string::npos ? std::string() : Trim(rest.substr(sp));
    return true;
}

// "NAME [S]": a trailing number is the time limit.
bool NameAndSeconds(const std::string& rest, ScriptCommand& c) {
    c.seconds = kFindSeconds;
    // Quotes settle where the name ends, so a name that ends in a number can be written: "Level 2"
    // in quotes is the name with the default limit, while bare Level 2 means node Level for 2 s.
    if (!rest.empty() && rest[0] == '"') {
        std::string after;
        if (!FirstArg(rest, c.text, after)) return false;
        return after.empty() || ToNumber(after, c.seconds);
    }
    size_t sp = rest.find_last_of(" \t");
    // Parsed into a local, since ToNumber may write to its output and still fail; c.seconds must
    // then keep the default.
    double s = 0;
    // Only the last word is tried as a number. "Big Panel 5" gives Big Panel and 5 s, "Big Panel"
    // stays whole, and a single word such as "5" is a name, as no blank comes before it.
    if (sp != std::string::npos && ToNumber(rest.substr(sp + 1), s)) {
        c.text = Trim(rest.substr(0, sp));
        c.seconds = s;
    } else {
        c.text = rest;
    }
    return !c.text.empty();
}

// Fills `c` from the trimmed rest of the line; false means bad arguments. A word handled here must
// also be in IsNamed, or ParseScript reports it as an unknown command.
bool ParseNamed(const std::string& word, const std::string& rest, ScriptCommand& c) {
    if (word == "tap-node" || word == "expect-node" || word == "expect-gone") {
        c.kind = word == "tap-node" ? ScriptCommand::TapNode
                 : word == "expect-node" ? ScriptCommand::ExpectNode : ScriptCommand::ExpectGone;
        c.text = Unquote(rest);
        return !c.text.empty();
    }
    if (word == "drop") {
        c.kind = ScriptCommand::Drop;
        c.text = Unquote(rest);
        return !c.text.empty();
    }
    if (word == "tap-text" || word == "type") {
        c.kind = word == "tap-text" ? ScriptCommand::TapText : ScriptCommand::Type;
        c.text = Unquote(rest);
        return !c.text.empty();
    }
    if (word == "wait-node" || word == "wait-gone") {
        c.kind = word == "wait-node" ? ScriptCommand::WaitNode : ScriptCommand::WaitGone;
        return NameAndSeconds(rest, c);
    }
    if (word == "expect-text") {
        c.kind = ScriptCommand::ExpectText;
        std::string after;
        // Both arguments are required. The first ends at a blank unless quoted, so in expect-text
        // Title Game Over the name is Title and the text Game Over.
        if (!FirstArg(rest, c.text, after) || c.text.empty() || after.empty()) return false;
        c.text2 = Unquote(after);
        return true;
    }
    if (word == "expect-layout" || word == "expect-translated") {
        c.kind = word == "expect-layout" ? ScriptCommand::ExpectLayout : ScriptCommand::ExpectTranslated;
        // An empty name is allowed, unlike above: expect-layout then runs without roots to limit
        // it.
        c.text = Unquote(rest);
        return true;
    }
    if (word == "type-from") {
        c.kind = ScriptCommand::TypeFrom;
        std::string after;
        if (!FirstArg(rest, c.text, after) || c.text.empty() || after.empty()) return false;
        c.text2 = Unquote(after);
        try {
            // Compiled only to test it. A bad pattern then fails while parsing; otherwise the same
            // constructor in NewestMatch would throw in the middle of a run.
            std::regex check(c.text2);
        } catch (const std::regex_error&) {
            return false;
        }
        return true;
    }
    if (word == "drag-word") {
        c.kind = ScriptCommand::DragWord;
        c.text = rest;
        // The word is taken as it stands, so blanks and quotes are refused instead of being looked
        // up as letters.
        return !rest.empty() && rest.find_first_of(" \t\"") == std::string::npos;
    }
    return false;
}

// Tells ParseScript which commands take the rest of the line as free text, with blanks and quotes,
// instead of fields split at blanks.
bool IsNamed(const std::string& word) {
    for (const char* w : {"tap-node", "tap-text", "drag-word", "wait-node", "wait-gone", "expect-node", "expect-gone",
                          "expect-text", "expect-layout", "expect-translated", "type", "type-from", "drop"})
        if (word == w) return true;
    return false;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The first group of `pattern` (or its whole match) in the newest file of `folder`; "" when none.
std::string NewestMatch(const std::string& folder, const std::string& pattern) {
    namespace fs = std::filesystem;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, so type-from can keep waiting for it to appear.
    std::error_code ec;
    std::vector<fs::directory_entry> files;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec)) files.push_back(e);
    std::sort(files.begin(), files.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        // A file whose time cannot be read gets the earliest possible time and sorts last. Equal
        // times fall back to the file name, larger first, so that the order does not depend on how
        // the folder is listed.
        std::error_code e1, e2;
        auto ta = a.last_write_time(e1), tb = b.last_write_time(e2);
        return ta != tb ? ta > tb : a.path().filename() > b.path().filename();
    });
    std::regex re(pattern);
    // The search does not end at the newest file: one without a match is passed over and the next
    // older one is tried.
    for (auto& f : files) {
        std::ifstream in(f.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch m;
        // A pattern with a group yields only that group: code: (\d+) on "code: 4711" gives 4711.
        // The result is copied out because the match points into `text`, which ends with this
        // pass.
        if (std::regex_search(text, m, re)) return m.size() > 1 ? m[1].str() : m[0].str();
    }
    return {};
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? "nothing" : out;
}

// `after` is the waiting time as After() words it, or empty for commands that look once: no active
// node "Shop" after 10 s; there: followed by the near misses.
std::string Missing(const std::string& name, const std::string& after = "") {
    return "no active node " + Quoted(name) + after + "; there: " + Join(UiQuery::NearMisses(name));
}

// The texts of the controls on screen, topmost first, for a tap-text that found none.
std::string ControlTexts() {
    std::vector<std::string> texts;
    for (Node* n : UiQuery::Controls()) {
        std::string t = UiQuery::ShownText(n);
        // The list holds quoted texts, so the duplicate test must quote too. Controls that share a
        // text take up one place of the kListed.
        if (t.empty() || std::find(texts.begin(), texts.end(), Quoted(t)) != texts.end()) continue;
        texts.push_back(Quoted(t));
        if (texts.size() >= kListed) break;
    }
    return Join(texts);
}

// Carries out the commands that need more than one callback and a frame. Input goes through the
// target's hooks, and an unset input hook is skipped while its frame still runs.
class Player {
public:
    explicit Player(const ScriptTarget& t) : t_(t) {}

    // A target without a `stopped` hook is not stopped from outside.
    bool Stopped() const { return t_.stopped && t_.stopped(); }
    void Step() { t_.stepFrame(); }

    // Steps frames until `done` holds or `seconds` pass; whether it holds. What has only just
    // come gets one more frame, so that its components have started when the next line looks.
    template <class F>
    bool WaitFor(F done, double seconds) {
        // The small slack absorbs rounding in the summed frame times. Should 600 frames of 1/60 s
        // add up to a hair under 10 s, the wait still ends there and not one frame later.
        double end = t_.now() + seconds - 1e-6;
        bool waited = false;
        // The condition is tested before the first step, so something already there costs no frame
        // and skips the extra one below.
        while (!done()) {
            // Asked once more so that the result, and whatever `done` stores in its caller's
            // variables, describe the state at the moment of giving up.
            if (t_.now() >= end || Stopped()) return done();
            Step();
            waited = true;
        }
        if (waited) Step();
        return true;
    }

    // Takes two frames, one with the pointer down and one after it is up, so that the game sees
    // press and release in separate frames.
    void TapAt(Vec2 p) {
        if (t_.press) t_.press(p.x, p.y);
        Step();
        if (t_.release) t_.release();
        Step();
    }

    // Presses on the first point, glides through the others and releases on the last. Three points
    // take 1 + 2 * 4 + 1 = 10 frames; an empty list does nothing, not even a press.
    void Drag(const std::vector<Vec2>& points) {
        if (points.empty()) return;
        if (t_.press) t_.press(points[0].x, points[0].y);
        Step();
        for (size_t i = 1; i < points.size(); ++i) {
            for (int f = 1; f <= kFramesPerLetter; ++f) {
                // Even steps between two letters: from x 100 to 140 the pointer is at 110, 120,
                // 130 and 140. The last step has factor 1 and so lands on the letter itself.
                Vec2 p = points[i - 1] + (points[i] - points[i - 1]) * (float(f) / kFramesPerLetter);
                if (t_.move) t_.move(p.x, p.y);
                Step();
            }
        }
        if (t_.release) t_.release();
        Step();
    }

    // "" when the command did what it says, else what was there instead.
    std::string Run(const ScriptCommand& c) {
        switch (c.kind) {
            case ScriptCommand::TapNode: {
                Node* found = nullptr;
                // The lambda stores the node as it tests it, so `found` is still null exactly when
                // the wait ran out.
                WaitFor([&] { return (found = First(UiQuery::FindByName(c.text))) != nullptr; }, kFindSeconds);
                if (!found) return Missing(c.text, After(kFindSeconds));
                TapAt(UiQuery::ScreenCentre(found));
                return "";
            }
            case ScriptCommand::TapText: {
                Node* found = nullptr;
                WaitFor([&] {
                    found = nullptr;
                    // Takes the first match that accepts input, so a blocked control with the same
                    // text does not hide a usable one behind it. While all matches are blocked,
                    // the wait goes on.
                    for (Node* n : UiQuery::FindControlsByText(c.text))
                        if (UiQuery::IsInteractable(n)) return (found = n) != nullptr;
                    return false;
                }, kFindSeconds);
                if (found) {
                    TapAt(UiQuery::ScreenCentre(found));
                    return "";
                }
                // Two different failures: the text is there but its control takes no taps, or no
                // control shows it. The second lists the texts that are there, to help spot a
                // misspelling.
                if (Node* off = First(UiQuery::FindControlsByText(c.text)))
                    return Quoted(c.text) + " is on " + off->Path() + ", which takes no taps" + After(kFindSeconds);
                return "no button or toggle shows " + Quoted(c.text) + After(kFindSeconds) + "; buttons show: " +
                       ControlTexts();
            }
            case ScriptCommand::DragWord: {
                if (!t_.wordPath) return "this run has no letter wheel";
                std::optional<std::vector<Vec2>> path;
                std::string why;
                // Each try may overwrite `why`, so a failure reports the reason as it stood at the
                // last look.
                WaitFor([&] { return bool(path = t_.wordPath(c.text, why)); }, kFindSeconds);
                if (!path) return why;
                Drag(*path);
                return "";
            }
            case ScriptCommand::WaitNode:
                if (WaitFor([&] { return First(UiQuery::FindByName(c.text)) != nullptr; }, c.seconds)) return "";
                return Missing(c.text, After(c.seconds));
            case ScriptCommand::WaitGone:
                if (WaitFor([&] { return First(UiQuery::FindByName(c.text)) == nullptr; }, c.seconds)) return "";
                return StillThere(c.text) + After(c.seconds);
            // The expect commands look once, at the current frame, without stepping. A script that
            // must allow for a delay puts a wait-node or wait-gone first.
            case ScriptCommand::ExpectNode:
                return First(UiQuery::FindByName(c.text)) ? "" : Missing(c.text);
            case ScriptCommand::ExpectGone:
                return First(UiQuery::FindByName(c.text)) ? StillThere(c.text) : "";
            case ScriptCommand::ExpectText: {
                Node* n = First(UiQuery::FindByName(c.text));
                if (!n) return Missing(c.text);
                if (UiQuery::Shows(n, c.text2)) return "";
                return n->Path() + " shows " + Quoted(UiQuery::ShownText(n));
            }
            case ScriptCommand::ExpectLayout: {
                LayoutCheck::Options o;
                if (!c.text.empty()) {
                    o.roots = UiQuery::FindByName(c.text);
                    // Without this, a misspelt name would leave the roots empty, which is the same
                    // as giving no name, and the check would run on something other than what was
                    // asked for.
                    if (o.roots.empty()) return Missing(c.text);
                }
                std::string report = LayoutCheck::Report(LayoutCheck::Check(o));
                // The report may span lines; joined with semicolons it fits the one-line failure
                // message. An empty report is a pass.
                for (char& ch : report)
                    if (ch == '\n') ch = ';';
                return report;
            }
            case ScriptCommand::ExpectTranslated: {
                if (!t_.untranslated) return "";
                std::vector<Node*> roots;
                if (!c.text.empty()) {
                    roots = UiQuery::FindByName(c.text);
                    if (roots.empty()) return Missing(c.text);
                }
                std::string report = t_.untranslated(roots);
                for (char& ch : report)
                    if (ch == '\n') ch = ';';
                return report;
            }
            case ScriptCommand::TypeFrom: {
                std::string found;
                // Looks into the folder again before each frame, so a file written while the
                // script waits is picked up.
                WaitFor([&] { return !(found = NewestMatch(c.text, c.text2)).empty(); }, kFindSeconds);
                if (found.empty())
                    return "no file in " + Quoted(c.text) + " matches " + Quoted(c.text2) + After(kFindSeconds);
                TypeText(found);
                return "";
            }
            case ScriptCommand::Type:
                TypeText(c.text);
                return "";
            case ScriptCommand::Drop: {
                std::error_code ec;
                // A relative name is resolved against the working folder, and the hook gets the
                // full path. A file that does not exist fails the line before anything is dropped.
                auto path = std::filesystem::absolute(c.text, ec);
                if (ec || !std::filesystem::exists(path, ec)) return "no file " + Quoted(c.text) + " to drop";
                if (t_.drop) t_.drop(path.string());
                Step();
                return "";
            }
            // The remaining kinds are carried out by PlayScript itself and do not come here.
            default: return "";
        }
    }

    // Sends one UTF-8 character a frame, first as a key and then as text; "a b" takes three
    // frames.
    void TypeText(const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            size_t len = 1;
            unsigned char b = static_cast<unsigned char>(text[i]);
            // The first byte tells how long the character is: é starts with 0xc3 and takes 2
            // bytes, € with 0xe2 and takes 3. Cutting between them would send broken text. At the
            // end of the string substr takes only what is left.
            if (b >= 0xf0) len = 4;
            else if (b >= 0xe0) len = 3;
            else if (b >= 0xc0) len = 2;
            std::string ch = text.substr(i, len);
            i += len;
            // The key hook gets the space bar by name, while the text hook gets the blank itself.
            if (t_.key) t_.key(ch == " " ? "space" : ch);
            if (t_.text) t_.text(ch);
            Step();
        }
    }

private:
    static Node* First(const std::vector<Node*>& v) { return v.empty() ? nullptr : v.front(); }
    static std::string After(double s) {
        std::ostringstream o;
        o << " after " << s << " s";
        return o.str();
    }
    static std::string StillThere(const std::string& name) {
        Node* n = First(UiQuery::FindByName(name));
        return Quoted(name) + " is still there (" + (n ? n->Path() : name) + ")";
    }

    // Held by reference, so the target must outlive the player; PlayScript keeps both for the
    // length of one call.
    const ScriptTarget& t_;
};

}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments count too, so the number in a message is that of the line in
        // the script.
        ++number;
        // Scripts saved with Windows line ends leave a carriage return, which would otherwise end
        // up in names and texts.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word) || word[0] == '#') continue;
        ScriptCommand c{};
        c.line = number;
        c.source = Trim(line);
        bool ok = true;
        if (IsNamed(word)) {
            std::string rest;
            // The rest is read raw, since splitting at blanks would lose the quotes' meaning and
            // the spacing inside a text.
            std::getline(ls, rest);
            if (!ParseNamed(word, Trim(rest), c)) {
                error = "line " + std::to_string(number) + ": bad arguments: " + line;
                return std::nullopt;
            }
            out.push_back(std::move(c));
            continue;
        }
        if (word == "wait") {
            c.kind = ScriptCommand::Wait;
            ok = bool(ls >> c.seconds) && c.seconds >= 0 && std::isfinite(c.seconds);
        } else if (word == "frames") {
            c.kind = ScriptCommand::Frames;
            // A fraction does not slip through: "frames 2.5" reads 2, and the leftover ".5" is
            // refused as an extra argument below.
            ok = bool(ls >> c.frames) && c.frames >= 0;
        } else if (word == "press" || word == "move" || word == "tap") {
            c.kind = word == "press" ? ScriptCommand::Press : word == "move" ? ScriptCommand::Move : ScriptCommand::Tap;
            ok = bool(ls >> c.x >> c.y);
        } else if (word == "wheel") {
            // The notches travel in `y`; `x` stays 0.
            c.kind = ScriptCommand::Wheel;
            ok = bool(ls >> c.y) && std::isfinite(c.y);
        } else if (word == "release") {
            c.kind = ScriptCommand::Release;
        } else if (word == "resize") {
            c.kind = ScriptCommand::Resize;
            std::string size;
            int w = 0, h = 0;
            ok = bool(ls >> size) && Window::ParseSize(size, w, h);
            // The size shares the pointer's fields: 800x600 is kept as x 800 and y 600, and
            // PlayScript turns them back into whole numbers.
            c.x = float(w);
            c.y = float(h);
        } else if (word == "key" || word == "shot") {
            c.kind = word == "key" ? ScriptCommand::Key : ScriptCommand::Shot;
            ok = bool(ls >> c.text);
        } else {
            error = "line " + std::to_string(number) + ": unknown command " + word;
            return std::nullopt;
        }
        std::string extra;
        // Anything left on the line is an error too, so "release 5" is refused instead of the 5
        // being ignored.
        if (!ok || (ls >> extra)) {
            error = "line " + std::to_string(number) + ": bad arguments: " + line;
            return std::nullopt;
        }
        out.push_back(std::move(c));
    }
    return out;
}

// `stepFrame` and `now` must be set, as they are called without a test; the other hooks may be
// empty. Being stopped from outside returns the default result, which is ok.
ScriptResult PlayScript(const std::vector<ScriptCommand>& commands, const ScriptTarget& t) {
    // Calls a hook only if it is set. The frame after it is stepped either way, so a script keeps
    // its timing on a target that lacks some input.
    auto call = [](auto& fn, auto&&... a) {
        if (fn) fn(a...);
    };
    Player player(t);
    for (const auto& c : commands) {
        if (player.Stopped()) return {};
        switch (c.kind) {
            case ScriptCommand::Wait: {
                // Same slack as in WaitFor: at 1/60 s a frame, "wait 0.5" steps 30 frames even if
                // their sum falls slightly short of 0.5.
                double end = t.now() + c.seconds - 1e-6;
                while (t.now() < end && !player.Stopped()) t.stepFrame();
                break;
            }
            case ScriptCommand::Frames:
                for (long long i = 0; i < c.frames && !player.Stopped(); ++i) t.stepFrame();
                break;
            case ScriptCommand::Press: call(t.press, c.x, c.y); t.stepFrame(); break;
            case ScriptCommand::Move: call(t.move, c.x, c.y); t.stepFrame(); break;
            case ScriptCommand::Release: call(t.release); t.stepFrame(); break;
            case ScriptCommand::Wheel: call(t.wheel, c.y); t.stepFrame(); break;
            case ScriptCommand::Tap: player.TapAt({c.x, c.y}); break;
            case ScriptCommand::Key: call(t.key, c.text); t.stepFrame(); break;
            // No frame is stepped here, so the shot is asked for in the state the previous command
            // left, and taking one does not shift the timing of what follows.
            case ScriptCommand::Shot: call(t.shot, c.text); break;
            case ScriptCommand::Resize: call(t.resize, int(c.x), int(c.y)); t.stepFrame(); break;
            default: {
                std::string what = player.Run(c);
                // A run stopped from outside (quit, run limit) is no failure of the line.
                if (!what.empty() && !player.Stopped())
                    return {false, c.line, "script line " + std::to_string(c.line) + ": " + c.source + ": " + what};
                break;
            }
        }
    }
    return {};
}

}  // namespace eng
