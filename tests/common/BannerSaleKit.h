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

}  // namespace testkit
