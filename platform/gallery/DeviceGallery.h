// The device's photo gallery. On the desktop an album is a folder of the data folder
// (gallery/ALBUM/) and a saved picture is a PNG of the screen.
#pragma once
#include <string>

namespace plat::DeviceGallery {

enum class Permission { Granted, Denied };
const char* ToString(Permission p);

// Saves the screen into `album` under `fileNameFormat`, whose "{0}" becomes the first number
// (from 1) not yet taken. Denied when the picture cannot be made or written; `savedPath` gets
// the file on success.
Permission SaveScreenshot(const std::string& album, const std::string& fileNameFormat, std::string* savedPath = nullptr);

}  // namespace plat::DeviceGallery
