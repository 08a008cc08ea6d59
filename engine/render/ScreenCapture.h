// A picture of the screen as the next frame shows it, saved as PNG. The backend that owns the
// renderer installs the saver; without one (a bare test world) nothing can be captured.
#pragma once
#include <functional>
#include <string>

namespace eng::ScreenCapture {

void Install(std::function<void(const std::string& path)> savePng);
void Reset();
// False when no saver is installed or no file came out.
bool SavePng(const std::string& path);

}  // namespace eng::ScreenCapture
