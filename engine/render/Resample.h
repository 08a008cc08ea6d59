// Resizes sprite pixels: area averaging when shrinking (no aliasing on small icons), bilinear
// when growing; in premultiplied alpha so transparent edges do not darken.
#pragma once
#include "engine/render/SpriteRegistry.h"

namespace eng {

SpriteImage Resample(const SpriteImage& src, int width, int height);

}  // namespace eng
