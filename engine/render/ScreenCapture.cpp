/*
 * Keeps one process-wide PNG saver and judges a capture by whether its file exists afterwards.
 */
#include "engine/render/ScreenCapture.h"

#include <filesystem>

namespace eng::ScreenCapture {
namespace {
std::function<void(const std::string&)>& Saver() {
    static std::function<void(const std::string&)> saver;
    return saver;
}
}  // namespace

void Install(std::function<void(const std::string& path)> savePng) { Saver() = std::move(savePng); }
void Reset() { Saver() = nullptr; }

bool SavePng(const std::string& path) {
    if (!Saver()) return false;
    std::error_code ec;
    // An older picture left here would make the final check pass even if the saver wrote nothing.
    std::filesystem::remove(path, ec);
    Saver()(path);
    return std::filesystem::exists(path, ec);
}

}  // namespace eng::ScreenCapture
