/*
 * Saves the screen as a PNG in an album folder under a numbered name, and answers Denied, with a
 * log line, when the folder or the picture cannot be made.
 */
#include "platform/gallery/DeviceGallery.h"

#include <filesystem>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/ScreenCapture.h"

namespace plat::DeviceGallery {

const char* ToString(Permission p) { return p == Permission::Granted ? "Granted" : "Denied"; }

Permission SaveScreenshot(const std::string& album, const std::string& fileNameFormat, std::string* savedPath) {
    namespace fs = std::filesystem;
    fs::path dir = eng::Files::DataDir() / "gallery" / album;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        eng::Log::Error("[Gallery] cannot make " + dir.string() + ": " + ec.message());
        return Permission::Denied;
    }
    size_t at = fileNameFormat.find("{0}");
    fs::path file;
    for (int n = 1;; ++n) {
        std::string name = fileNameFormat;
        if (at != std::string::npos) name.replace(at, 3, std::to_string(n));
        file = dir / name;
        // A format without "{0}" has nothing to count up, so its one name is used even if the file
        // exists; otherwise the loop would never end. With "shot{0}.png" and shot1.png present, n
        // = 2 gives shot2.png.
        if (at == std::string::npos || !fs::exists(file, ec)) break;
    }
    if (!eng::ScreenCapture::SavePng(file.string())) {
        eng::Log::Error("[Gallery] no picture for " + file.string());
        return Permission::Denied;
    }
    if (savedPath) *savedPath = file.string();
    return Permission::Granted;
}

}  // namespace plat::DeviceGallery
