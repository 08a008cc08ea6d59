#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "engine/render/Window.h"

namespace eng {
namespace {

// The value to a thousandth, as its eight bytes: looked up every frame for every text, so no
// formatting.
void AppendFloat(std::string& k, float v) {
    const long long q = std::llround(static_cast<double>(v) * 1000.0);
    char buf[sizeof q];
    std::memcpy(buf, &q, sizeof q);
    k.append(buf, sizeof q);
}

std::string KeyOf(const TextRun& run, float scale) {
    const TextStyle& s = run.style;
    std::string k;
    k.reserve(run.text.size() + 96);
    k += run.text;
    k += '\x1f';
    for (float v : {s.fontSize, s.color.r, s.color.g, s.color.b, s.bestFitMin, s.bestFitMax, s.shrinkMin, s.lineSpacing,
                    run.box.w, run.box.h, scale})
        AppendFloat(k, v);
    k += static_cast<char>('0' + static_cast<int>(s.hAlign));
    k += static_cast<char>('0' + static_cast<int>(s.vAlign));
    k += s.bold ? 'b' : '-';
    k += s.italic ? 'i' : '-';
    k += s.truncate ? 't' : '-';
    k += s.wrap ? 'w' : '-';
    k += s.richText ? 'r' : '-';
    k += s.bestFit ? 'f' : '-';
    k += s.family == FontFamily::Display ? 'd' : '-';
    k += s.capitals ? 'c' : '-';
    return k;
}

uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f)); }

// The rounded display face is light even in bold; large titles, tiles and wheel letters want
// it chunkier. The glyphs are widened by this many pixels all round (small captions stay as
// they are: widened, their letters would touch).
int DisplayWeight(float px) { return px < 30 ? 0 : static_cast<int>(std::lround(px * 0.028f)); }

// The run with its glyphs widened by `grow` pixels: the stroked outline under the plain glyphs.
// The surface is `grow` pixels larger on every side than the plain one.
SDL_Surface* RenderHeavy(TTF_Font* font, const std::string& text, SDL_Color c, int grow) {
    TTF_SetFontOutline(font, grow);
    SDL_Surface* under = TTF_RenderUTF8_Blended(font, text.c_str(), c);
    TTF_SetFontOutline(font, 0);
    SDL_Surface* over = TTF_RenderUTF8_Blended(font, text.c_str(), c);
    if (!under || !over) {
        if (under) SDL_FreeSurface(under);
        return over;
    }
    SDL_SetSurfaceBlendMode(over, SDL_BLENDMODE_BLEND);
    SDL_Rect at{grow, grow, over->w, over->h};
    SDL_BlitSurface(over, nullptr, under, &at);
    SDL_FreeSurface(over);
    return under;
}

// Copies a glyph surface where it is more opaque than what is there: neighbouring runs may
// overlap by a pixel, and plain alpha blending onto a transparent surface would darken edges.
void CopyMaxAlpha(SDL_Surface* src, SDL_Surface* dst, int ox, int oy, float alpha) {
    const uint32_t a255 = To8(alpha);
    for (int y = 0; y < src->h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst->h) continue;
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst->w) continue;
            uint32_t sp = s[x];
            uint32_t sa = ((sp >> 24) * a255 + 127) / 255;
            if (sa > (d[dx] >> 24)) d[dx] = (sp & 0x00FFFFFFu) | (sa << 24);
        }
    }
}

}  // namespace

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    bytes_ = 0;
}

const TextCache::Entry& TextCache::Get(const TextRun& run, float scale) {
    std::string key = KeyOf(run, scale);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        ++renders_;
        Entry e = Render(run, scale);
        bytes_ += e.bytes;
        it = entries_.emplace(std::move(key), std::move(e)).first;
    } else {
        ++hits_;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

TextCache::Entry TextCache::Render(const TextRun& run, float scale) {
    Entry e;
    e.scale = scale;
    TextStyle st = run.style;
    st.fontSize *= scale;
    st.bestFitMin *= scale;
    st.bestFitMax *= scale;
    st.shrinkMin *= scale;
    e.layout = TextLayout::Layout(run.text, st, {run.box.w * scale, run.box.h * scale}, fonts_);

    struct Piece {
        SDL_Surface* surface;
        int x, y;
        float alpha;
    };
    std::vector<Piece> pieces;
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
    for (auto& r : e.layout.runs) {
        if (r.text.empty()) continue;
        TTF_Font* font = fonts_.Get(r.size, r.bold, r.italic, r.family);
        if (!font) continue;
        SDL_Color c{To8(r.color.r), To8(r.color.g), To8(r.color.b), 255};
        int grow = r.family == FontFamily::Display && r.bold ? DisplayWeight(r.size) : 0;
        std::string drawn = r.text;
        UseDrawableSpaces(drawn);
        SDL_Surface* s = grow > 0 ? RenderHeavy(font, drawn, c, grow) : TTF_RenderUTF8_Blended(font, drawn.c_str(), c);
        if (!s) continue;
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (!conv) continue;
            s = conv;
        }
        int x = static_cast<int>(std::floor(r.x)) - grow, y = static_cast<int>(std::floor(r.y)) - grow;
        pieces.push_back({s, x, y, r.color.a});
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x + s->w);
        maxY = std::max(maxY, y + s->h);
    }
    if (pieces.empty()) return e;

    int w = maxX - minX, h = maxY - minY;
    SDL_Surface* block = nullptr;
    if (pieces.size() == 1 && pieces[0].alpha >= 1) {
        block = pieces[0].surface;  // one run at full alpha (most texts): the glyph surface is the block
        pieces.clear();
    } else if ((block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888))) {
        SDL_FillRect(block, nullptr, 0);
        SDL_LockSurface(block);
        for (auto& p : pieces) {
            SDL_LockSurface(p.surface);
            CopyMaxAlpha(p.surface, block, p.x - minX, p.y - minY, p.alpha);
            SDL_UnlockSurface(p.surface);
        }
        SDL_UnlockSurface(block);
    }
    for (auto& p : pieces) SDL_FreeSurface(p.surface);
    if (!block) {
        Log::Warning(std::string("[Text] cannot compose a text block: ") + SDL_GetError());
        return e;
    }
    // Only the inked part becomes a texture: fewer pixels to blend every frame.
    SDL_LockSurface(block);
    int x0 = block->w, y0 = block->h, x1 = -1, y1 = -1;
    for (int y = 0; y < block->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(block->pixels) + y * block->pitch);
        for (int x = 0; x < block->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 >= 0) {
        SDL_Surface* inked = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<uint8_t*>(block->pixels) + y0 * block->pitch + x0 * 4, x1 - x0 + 1, y1 - y0 + 1, 32, block->pitch,
            SDL_PIXELFORMAT_ARGB8888);
        if (inked && Window::OffscreenSurfaceOf(renderer_)) {
            // Readable, so the software renderer's copies of it can be drawn straight from its pixels.
            e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, inked->w, inked->h);
            if (e.texture && SDL_UpdateTexture(e.texture, nullptr, inked->pixels, inked->pitch) != 0) {
                SDL_DestroyTexture(e.texture);
                e.texture = nullptr;
            }
        }
        if (inked) {
            if (!e.texture) e.texture = SDL_CreateTextureFromSurface(renderer_, inked);
            SDL_FreeSurface(inked);
        }
        if (!e.texture) Log::Warning(std::string("[Text] cannot make a text texture: ") + SDL_GetError());
    }
    SDL_UnlockSurface(block);
    SDL_FreeSurface(block);
    if (!e.texture) return e;  // nothing inked (spaces only) or no texture
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = x1 - x0 + 1;
    e.height = y1 - y0 + 1;
    e.origin = {static_cast<float>(minX + x0), static_cast<float>(minY + y0)};
    e.bytes = static_cast<size_t>(e.width) * e.height * 4;
    return e;
}

void TextCache::Drop(std::unordered_map<std::string, Entry>::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    entries_.erase(it);
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->second.lastUsed + static_cast<uint64_t>(keepFrames) < frame_) Drop(it);
        it = next;
    }
    while (bytes_ > byteBudget && !entries_.empty()) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        if (oldest->second.lastUsed == frame_) break;  // everything is in use this frame
        Drop(oldest);
    }
    ++frame_;
    renders_ = hits_ = 0;
}

}  // namespace eng
