// A sale banner held by the background store as the downloader leaves it: the record, and when
// `downloaded`, its id as the current banner and its three pictures in the data folder.
#pragma once
#include <fstream>

#include "engine/Files.h"
#include "engine/Node.h"
#include "foundation/Prefs.h"
#include "shell/AssetBundleController.h"
#include "shell/BannerSaleConfig.h"

namespace testkit {

inline AssetBundleController& BannerStore() {
    if (auto* store = AssetBundleController::Instance()) return *store;
    return *eng::Node::Create("BannerStore")->AddComponent<AssetBundleController>();
}

inline AssetBundleController& HoldBanner(std::optional<BannerSaleConfig> config, bool downloaded) {
    AssetBundleController& store = BannerStore();
    store.HoldBannerSaleConfig(config);
    if (downloaded && config) {
        Prefs::idCurrentBannerSale(config->id);
        for (const auto* name : {&store.fileNameSpecialSaleInShop, &store.fileNameSpecialSaleInDialog, &store.fileNameSpecialSaleIcon})
            std::ofstream(eng::Files::DataDir() / (*name + ".png")) << "png";
    }
    return store;
}

// The banner pictures as a real download leaves them: decodable one-pixel PNGs.
inline void WriteBannerPictures(AssetBundleController& store) {
    static const std::string png("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x04\x00\x00\x00\xb5\x1c\x0c\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\xda\x63\x64\x60\x00\x00\x00\x06\x00\x02\x30\x81\xd0\x2f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82", 68);
    for (const auto* name : {&store.fileNameSpecialSaleInShop, &store.fileNameSpecialSaleInDialog, &store.fileNameSpecialSaleIcon})
        std::ofstream(eng::Files::DataDir() / (*name + ".png"), std::ios::binary) << png;
}

}  // namespace testkit
