// Which other apps the device has, by package name. On the desktop an app is installed when its
// desktop entry ("PACKAGE.desktop") sits in an applications folder of the XDG data folders, as
// an installed build of this game leaves its own; WV_INSTALLED_APPS (package names, comma
// separated) adds apps the device should report, for a test or a demonstration.
#pragma once
#include <string>

namespace plat::InstalledApps {

bool IsInstalled(const std::string& package);

}  // namespace plat::InstalledApps
