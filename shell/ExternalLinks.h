// Pages the shell opens in the browser (privacy policy, store page, contact form). Addresses
// are web settings; the desktop build logs and remembers the last one, a platform layer may
// hook the real opening.
#pragma once
#include <functional>
#include <string>

#include "engine/web/WebConfig.h"
#include "foundation/MyLog.h"

namespace ExternalLinks {
inline std::string lastOpened;
inline std::function<void(const std::string&)> openURL;

inline void Open(const std::string& url) {
    lastOpened = url;
    MyLog::Log("[Links] open " + (url.empty() ? std::string("<empty>") : url));
    if (openURL) openURL(url);
}

// The game's store page: "/store/apps/details?id=" + package on the "store" host.
inline constexpr const char* PACKAGE_ID = "com.korvana.quillfen";
inline std::string StorePage() {
    return eng::WebConfig::Url("store", std::string("/store/apps/details?id=") + PACKAGE_ID);
}

inline void Reset() {
    lastOpened.clear();
    openURL = nullptr;
}
}  // namespace ExternalLinks
