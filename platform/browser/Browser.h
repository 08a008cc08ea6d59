// Opens a web page (or a mailto: link) in the system's browser. The desktop app installs an
// opener when it has a real window; headless runs and tests have none, so a link is only logged
// and kept as the last request, and Open reports that nothing was opened.
#pragma once
#include <functional>
#include <string>

namespace plat::Browser {

using Opener = std::function<bool(const std::string& url)>;

// True when the link went to the system; false when no opener is installed or it failed.
bool Open(const std::string& url);
void SetOpener(Opener opener);
bool HasOpener();
// The last link asked for, opened or not.
const std::string& LastRequest();
void ResetForTests();

}  // namespace plat::Browser
