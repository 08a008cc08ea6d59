// Rendered text blocks as textures, keyed by everything that changes the pixels (text, size,
// colour, style, box, scale), so a text that did not change is not re-rendered each frame.
// Entries not used for a while are evicted; the alpha of a text is applied on draw, so fades
// do not re-render either.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "engine/text/FontLibrary.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr for empty text or no font
        int width = 0, height = 0;       // texture pixels
        Vec2 origin;                     // texture top-left in scaled box coordinates
        float scale = 1;                 // the texture is rendered at this many pixels per unit
        TextLayoutResult layout;         // in scaled box coordinates
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The block for `run` rendered at `scale` (pixels per local unit), made when missing.
    const Entry& Get(const TextRun& run, float scale);

    // Frame housekeeping: drops entries unused for `keepFrames` frames, then the oldest while
    // over the byte budget.
    void EndFrame();
    void Clear();

    size_t Size() const { return entries_.size(); }
    size_t Bytes() const { return bytes_; }
    int RendersThisFrame() const { return renders_; }
    int HitsThisFrame() const { return hits_; }
    uint64_t Frame() const { return frame_; }

    int keepFrames = 90;
    size_t byteBudget = 8u << 20;

private:
    Entry Render(const TextRun& run, float scale);
    void Drop(std::unordered_map<std::string, Entry>::iterator it);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    int renders_ = 0, hits_ = 0;
};

}  // namespace eng
