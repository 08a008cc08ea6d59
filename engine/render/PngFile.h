// PNG files of RGBA pixels, written for speed: screenshots are taken every level by the QA bot
// and many times by every scenario, and a general encoder's best compression costs more than
// the picture is worth.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// Writes `height` rows of `width` straight RGBA pixels, `pitch` bytes apart, as an 8-bit RGBA
// PNG. False, with `error` set, when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, size_t pitch, std::string& error);

}  // namespace eng
