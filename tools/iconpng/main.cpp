// Rasterises the game's SVG icon into the PNG sizes of the icon theme, at build time:
// wv-iconpng SVG OUTDIR SIZE... writes OUTDIR/<size>x<size>/apps/<svg name>.png.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Renders each size in turn straight from the SVG and stops at the first failure, so PNGs already
// written stay on disk. Exit code 2 means bad arguments, 1 a failed read or write.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: wv-iconpng SVG OUTDIR SIZE...\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path svg = argv[1], outDir = argv[2];
    for (int i = 3; i < argc; ++i) {
        // Text without leading digits gives 0, which the range check rejects.
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "wv-iconpng: bad size %s\n", argv[i]);
            return 2;
        }
        SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        // The SVG loader leaves the stream open, so it is closed here even when loading failed.
        if (rw) SDL_RWclose(rw);
        if (!s) {
            std::fprintf(stderr, "wv-iconpng: cannot read %s: %s\n", svg.c_str(), SDL_GetError());
            return 1;
        }
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const fs::path dir = outDir / dim / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        const fs::path png = dir / (svg.stem().string() + ".png");
        // The loader keeps the drawing's proportions: a 2:1 SVG at size 64 comes out 64x32 and is
        // refused.
        const bool ok = s->w == size && s->h == size && IMG_SavePNG(s, png.c_str()) == 0;
        SDL_FreeSurface(s);
        if (!ok) {
            std::fprintf(stderr, "wv-iconpng: cannot write %s: %s\n", png.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
