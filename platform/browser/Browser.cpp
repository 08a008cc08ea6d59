#include "platform/browser/Browser.h"

#include "engine/Log.h"

namespace plat::Browser {
namespace {
Opener& TheOpener() {
    static Opener o;
    return o;
}
std::string& Last() {
    static std::string s;
    return s;
}
}  // namespace

bool Open(const std::string& url) {
    Last() = url;
    // Only links a browser may take: a page or a mail form, never a local program or file.
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    if (!web) {
        eng::Log::Warning("[Browser] refused to open " + url);
        return false;
    }
    if (!TheOpener()) {
        eng::Log::Info("[Browser] no browser here; link " + url);
        return false;
    }
    bool ok = TheOpener()(url);
    if (!ok) eng::Log::Warning("[Browser] could not open " + url);
    return ok;
}

void SetOpener(Opener opener) { TheOpener() = std::move(opener); }
bool HasOpener() { return bool(TheOpener()); }
const std::string& LastRequest() { return Last(); }
void ResetForTests() {
    TheOpener() = {};
    Last().clear();
}

}  // namespace plat::Browser
