/*
 * Breaks styled spans into words, spaces and line breaks, fills lines with them and places the
 * pieces in the box. Layout chooses the font sizes to try, and each try is a fresh Layouter run
 * that measures everything again through FontMetrics. The `fits` flag of one run decides whether
 * another size is tried. Cutting words is switched on just for the final run, once no allowed size
 * has fitted.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Capitals.h"

namespace eng {

float ApproxFontMetrics::Width(std::string_view utf8, float px, bool bold, FontFamily) {
    size_t n = 0;
    // Counts code points rather than bytes, so "é" counts once. At the default advance, four
    // letters at 20 px are 44 px wide, or 48.4 in bold.
    for (size_t i = 0; i < utf8.size(); i += Utf8Length(utf8, i)) ++n;
    return static_cast<float>(n) * advance_ * px * (bold ? 1.1f : 1.f);
}

namespace {

// A span's style with nothing left unset: the size is in pixels at the size being tried, and the
// colour is filled in.
struct PieceStyle {
    float size;
    bool bold;
    Color color;
    bool operator==(const PieceStyle&) const = default;
};

struct Piece {
    std::string text;
    PieceStyle style;
    int sprite = -1;
    float width = 0;
    float x = 0;  // set when placed on a line
};

enum class TokenKind { Word, Space, Newline };
// The unit of wrapping. A word holds several pieces when its style changes midway or an icon
// touches it: "ab<b>cd</b>" is one word of two pieces and stays on one line unless words may be
// cut.
struct Token {
    TokenKind kind;
    std::vector<Piece> pieces;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    bool Empty() const { return pieces.empty(); }
    void Add(Piece p) {
        // x counts from the start of the line; Place adds the alignment offset later. It must be
        // taken before width grows.
        p.x = width;
        width += p.width;
        pieces.push_back(std::move(p));
    }
};

// Lays the text out at one size. It keeps references to the style and the metrics, so both must
// outlive it, and broke_ isn't reset, so use one object per run.
class Layouter {
public:
    Layouter(const TextStyle& st, float size, FontMetrics& m, bool breakWords = false)
        : style_(st), size_(size), m_(m), breakWords_(breakWords) {}

    TextLayoutResult Run(const std::vector<TextSpan>& spans, Vec2 box) {
        auto tokens = Tokenise(spans);
        // 0 stands for no width limit: wrapping is off or the box has no width.
        float maxW = style_.wrap && box.x > 0 ? box.x : 0;
        std::vector<Line> lines(1);
        std::vector<Piece> pending;  // spaces waiting for the next word on this line
        float pendingW = 0;
        bool wrappedStart = false;   // the current line began by wrapping: its leading spaces go
        auto newLine = [&](bool wrapped) {
            lines.emplace_back();
            pending.clear();
            pendingW = 0;
            wrappedStart = wrapped;
        };
        for (auto& t : tokens) {
            if (t.kind == TokenKind::Newline) { newLine(false); continue; }
            if (t.kind == TokenKind::Space) {
                if (lines.back().Empty() && wrappedStart) continue;
                // Spaces wait until a word follows, so those at the end of a line add nothing to
                // its width and don't shift centred or right-aligned text. Spaces that open the
                // text or follow an explicit break are kept as an indent.
                for (auto& p : t.pieces) { pendingW += p.width; pending.push_back(p); }
                continue;
            }
            float w = 0;
            for (auto& p : t.pieces) w += p.width;
            // With a limit of 100, a line at 60, a space of 5 and a word of 40 make 105, so the
            // word moves down and the space is dropped. The check for an empty line stops an
            // overlong word from leaving a blank line above it.
            if (maxW > 0 && !lines.back().Empty() && lines.back().width + pendingW + w > maxW) newLine(true);
            for (auto& p : pending) lines.back().Add(p);
            pending.clear();
            pendingW = 0;
            // Without breakWords_ an overlong word just sticks out. Place then reports that the
            // text does not fit, which is what makes the caller try a smaller size.
            if (maxW > 0 && lines.back().width + w > maxW && breakWords_) {
                BreakWord(t.pieces, maxW, lines, newLine);
                broke_ = true;
            } else {
                for (auto& p : t.pieces) lines.back().Add(p);
            }
        }
        TextLayoutResult r = Place(lines, box);
        r.brokeWord = broke_;
        return r;
    }

private:
    PieceStyle StyleOf(const TextSpan& s) const {
        // Span sizes are relative to the style's font size and scale with the size being tried:
        // <size=48> in a 32 px style tried at 16 gives 24. Layout makes sure fontSize is above 0
        // before this division.
        float sz = s.size > 0 ? s.size * size_ / style_.fontSize : size_;
        return {std::max(1.f, sz), s.bold || style_.bold, s.color ? *s.color : style_.color.WithAlpha(1)};
    }

    Piece Make(std::string text, PieceStyle st) {
        Piece p;
        // Measure before the move below empties the text.
        p.width = m_.Width(text, st.size, st.bold, style_.family);
        p.text = std::move(text);
        p.style = st;
        return p;
    }

    std::vector<Token> Tokenise(const std::vector<TextSpan>& spans) {
        std::vector<Token> out;
        // Adds to the word in progress, even across spans, so a change of style gives no place to
        // wrap.
        auto wordPiece = [&](Piece p) {
            if (out.empty() || out.back().kind != TokenKind::Word) out.push_back({TokenKind::Word, {}});
            out.back().pieces.push_back(std::move(p));
        };
        for (auto& s : spans) {
            PieceStyle st = StyleOf(s);
            if (s.spriteIndex >= 0) {
                Piece p;
                p.sprite = s.spriteIndex;
                p.style = st;
                p.width = m_.LineHeight(st.size, st.bold, style_.family);  // icons are as wide as a line is tall
                wordPiece(std::move(p));
                continue;
            }
            const std::string& t = s.text;
            size_t i = 0;
            while (i < t.size()) {
                // Skipped so that "\r\n" counts as one break.
                if (t[i] == '\r') { ++i; continue; }
                if (t[i] == '\n') { out.push_back({TokenKind::Newline, {}}); ++i; continue; }
                bool space = t[i] == ' ' || t[i] == '\t';
                size_t j = i;
                while (j < t.size() && t[j] != '\n' && t[j] != '\r' && ((t[j] == ' ' || t[j] == '\t') == space)) ++j;
                std::string chunk = t.substr(i, j - i);
                if (space) {
                    // Tabs become single spaces before measuring, so the width matches the text
                    // that is kept.
                    std::replace(chunk.begin(), chunk.end(), '\t', ' ');
                    out.push_back({TokenKind::Space, {Make(std::move(chunk), st)}});
                } else {
                    wordPiece(Make(std::move(chunk), st));
                }
                i = j;
            }
        }
        return out;
    }

    // A word wider than a whole line is cut between code points (only when asked: the last resort).
    template <class NewLine>
    void BreakWord(const std::vector<Piece>& pieces, float maxW, std::vector<Line>& lines, NewLine& newLine) {
        for (auto& p : pieces) {
            if (p.sprite >= 0) {
                // An icon can't be cut, so it moves to the next line whole.
                if (!lines.back().Empty() && lines.back().width + p.width > maxW) newLine(true);
                lines.back().Add(p);
                continue;
            }
            std::string cur;
            float curW = 0;
            for (size_t i = 0; i < p.text.size();) {
                size_t n = Utf8Length(p.text, i);
                std::string cp = p.text.substr(i, n);
                float w = m_.Width(cp, p.style.size, p.style.bold, style_.family);
                // Cuts before the code point that would overflow: at 20 px a letter and a limit of
                // 50, "abcde" becomes "ab", "cd", "e". A code point wider than the limit still
                // goes on an empty line, otherwise the loop would never get past it.
                if (lines.back().width + curW + w > maxW && (!cur.empty() || !lines.back().Empty())) {
                    if (!cur.empty()) lines.back().Add(Make(std::move(cur), p.style));
                    cur.clear();
                    curW = 0;
                    newLine(true);
                }
                cur += cp;
                curW += w;
                i += n;
            }
            if (!cur.empty()) lines.back().Add(Make(std::move(cur), p.style));
        }
    }

    TextLayoutResult Place(std::vector<Line>& lines, Vec2 box) {
        TextLayoutResult r;
        r.fontSize = size_;
        bool anything = false;
        for (auto& l : lines) anything = anything || !l.Empty();
        // Text with nothing to show has no lines and no height. With explicit breaks it goes on,
        // since blank lines take up room.
        if (!anything && lines.size() == 1) return r;

        struct Metrics { float height, ascent; };
        std::vector<Metrics> lm;
        float contentW = 0, contentH = 0;
        for (auto& l : lines) {
            float h = 0, a = 0;
            for (auto& p : l.pieces) {
                // The tallest piece sets the height of the line and the largest ascent its
                // baseline. A blank line has no pieces and takes both from the base style.
                h = std::max(h, m_.LineHeight(p.style.size, p.style.bold, style_.family));
                a = std::max(a, m_.Ascent(p.style.size, p.style.bold, style_.family));
            }
            if (l.Empty()) { h = m_.LineHeight(size_, style_.bold, style_.family); a = m_.Ascent(size_, style_.bold, style_.family); }
            h *= style_.lineSpacing;
            lm.push_back({h, a});
            contentW = std::max(contentW, l.width);
            contentH += h;
        }
        // Half a pixel of tolerance, so rounding in the summed widths and heights doesn't make a
        // text count as too big.
        constexpr float kSlack = .5f;
        r.fits = (box.x <= 0 || contentW <= box.x + kSlack) && (box.y <= 0 || contentH <= box.y + kSlack);
        if (style_.truncate && box.y > 0) {
            // Drops whole lines from the end: three lines of 40 in a box 90 high leave two. The
            // width is taken again afterwards, as the widest line may be gone.
            while (!lines.empty() && contentH > box.y + kSlack) {
                contentH -= lm.back().height;
                lines.pop_back();
                lm.pop_back();
            }
            contentW = 0;
            for (auto& l : lines) contentW = std::max(contentW, l.width);
            if (lines.empty()) return r;
        }
        // Without a box size, lines are aligned against the content itself, so shorter lines
        // centre on the widest one.
        float refW = box.x > 0 ? box.x : contentW;
        float refH = box.y > 0 ? box.y : contentH;
        // Negative when the text is taller than the box: 130 in 100, set to the middle, starts at
        // -15 and spills evenly at both ends.
        float y = style_.vAlign == VAlign::Top ? 0 : style_.vAlign == VAlign::Middle ? (refH - contentH) * .5f : refH - contentH;
        float minX = 1e30f;
        for (size_t li = 0; li < lines.size(); ++li) {
            auto& l = lines[li];
            float x0 = style_.hAlign == HAlign::Left ? 0 : style_.hAlign == HAlign::Center ? (refW - l.width) * .5f : refW - l.width;
            minX = std::min(minX, x0);
            for (size_t i = 0; i < l.pieces.size(); ++i) {
                auto& p = l.pieces[i];
                // Lowers smaller pieces onto the shared baseline: an ascent of 18 on a line with
                // ascent 36 starts 18 further down.
                float top = y + lm[li].ascent - m_.Ascent(p.style.size, p.style.bold, style_.family);
                float h = m_.LineHeight(p.style.size, p.style.bold, style_.family);
                if (p.sprite >= 0) {
                    r.sprites.push_back({p.sprite, {x0 + p.x, top, p.width, h}, p.style.color});
                    continue;
                }
                auto& runs = r.runs;
                // Words and spaces of one style become one run again. i > 0 keeps runs from
                // crossing lines, and an icon in between ends the run, because its width isn't
                // part of the text.
                bool merge = i > 0 && l.pieces[i - 1].sprite < 0 && !runs.empty() && runs.back().size == p.style.size &&
                             runs.back().bold == p.style.bold && runs.back().color == p.style.color &&
                             runs.back().y == top;
                if (merge) {
                    runs.back().text += p.text;
                    runs.back().width += p.width;
                } else {
                    runs.push_back({p.text, x0 + p.x, top, p.width, h, p.style.size, p.style.bold, style_.italic, style_.family,
                                    p.style.color});
                }
            }
            y += lm[li].height;
        }
        // Worked out afresh because y has moved past the last line by now.
        float top = style_.vAlign == VAlign::Top ? 0 : style_.vAlign == VAlign::Middle ? (refH - contentH) * .5f : refH - contentH;
        r.contentSize = {contentW, contentH};
        r.bounds = {minX, top, contentW, contentH};
        r.lineCount = static_cast<int>(lines.size());
        return r;
    }

    const TextStyle& style_;
    float size_;
    FontMetrics& m_;
    bool breakWords_;
    bool broke_ = false;
};

// The largest whole size in [lo, hi] at which the text fits with every word whole; when none
// does, the size lo with overlong words cut.
TextLayoutResult LargestFitting(const std::vector<TextSpan>& spans, const TextStyle& st, Vec2 box, FontMetrics& m, int lo,
                                int hi) {
    TextLayoutResult best = Layouter(st, static_cast<float>(lo), m).Run(spans, box);
    if (!best.fits) return Layouter(st, static_cast<float>(lo), m, true).Run(spans, box);
    // `best` is the layout at lo, and it fits, at every turn. The search assumes that once a size
    // fails, larger ones fail too. Rounding mid up is needed to finish: with lo 10 and hi 11,
    // rounding down would try 10 forever.
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        auto r = Layouter(st, static_cast<float>(mid), m).Run(spans, box);
        if (r.fits) { lo = mid; best = std::move(r); }
        else hi = mid - 1;
    }
    return best;
}

}  // namespace

namespace TextLayout {

TextLayoutResult Layout(std::string_view text, const TextStyle& style, Vec2 box, FontMetrics& metrics) {
    auto spans = style.richText ? ParseRichText(text) : PlainText(text);
    // Done after parsing, so tags are read as typed and only the shown text changes.
    if (style.capitals)
        for (auto& span : spans) span.text = Utf8Upper(span.text);
    TextStyle st = style;
    // Written this way to catch NaN as well as zero and negatives.
    if (!(st.fontSize > 0)) st.fontSize = 1;
    if (style.bestFit) {
        // Swapped limits are put in order, and both end up whole with lo at least 1.
        int lo = std::max(1, static_cast<int>(std::floor(std::min(style.bestFitMin, style.bestFitMax))));
        int hi = std::max(lo, static_cast<int>(std::floor(std::max(style.bestFitMin, style.bestFitMax))));
        return LargestFitting(spans, st, box, metrics, lo, hi);
    }
    TextLayoutResult r = Layouter(st, st.fontSize, metrics).Run(spans, box);
    if (r.fits) return r;
    // The largest whole size below the one just tried: 31 for 32, 32 for 32.5. The lower end
    // rounds up, so the text doesn't go under shrinkMin.
    int hi = static_cast<int>(std::ceil(st.fontSize)) - 1;
    int lo = std::max(1, static_cast<int>(std::ceil(st.shrinkMin)));
    if (st.shrinkMin > 0 && lo <= hi) return LargestFitting(spans, st, box, metrics, lo, hi);
    return Layouter(st, st.fontSize, metrics, true).Run(spans, box);
}

Vec2 PreferredSize(std::string_view text, const TextStyle& style, float wrapWidth, FontMetrics& metrics) {
    TextStyle st = style;
    st.bestFit = false;
    st.wrap = false;
    // An empty box sets no limits, so this pass neither wraps, shrinks nor drops lines.
    float w = Layout(text, st, {0, 0}, metrics).contentSize.x;
    st.wrap = wrapWidth > 0;
    float h = Layout(text, st, {wrapWidth, 0}, metrics).contentSize.y;
    return {w, h};
}

}  // namespace TextLayout
}  // namespace eng
