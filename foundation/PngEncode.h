// PNG bytes of an RGBA picture (stored deflate blocks: exact, no compression library needed).
#pragma once
#include <string>

namespace eng {
struct SpriteImage;
}

// False with `error` set when the picture is not valid.
bool EncodePng(const eng::SpriteImage& image, std::string& out, std::string& error);
