// The store of the full-screen pictures that do not ship fixed with a scene: the chapter
// background (current and next, built in, cached on disk or downloaded), the VIP background,
// the special-sale banner record and its three pictures, the loading background, the home and
// custom backgrounds, and the fader. Pictures are sprite names in the sprite registry; "" is
// "no picture". Downloads go to the "content" web base; with it unset the built-in pictures
// are used. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/world/SpriteRenderer.h"
#include "shell/BannerSaleConfig.h"

namespace eng {
class Animator;
}

struct CacheBG {
    int idBg = 0;
    std::string sprite;
    bool Loaded(int id) const { return idBg == id && !sprite.empty(); }
};

struct LoadingConfig {
    int refesh_id = 0;
};

class AssetBundleController : public eng::Component {
public:
    using Callback = std::function<void()>;
    static constexpr int NUM_BG_LOCAL = 5;
    static constexpr int NUM_BG = 703;  // ids 0 to 702 cycle
    // Chapter pictures that ship with the game ("BG/Chapter/BG_0" ...); with no content server
    // they stand in for the downloads, in turn.
    static constexpr int NUM_BG_PICTURES = 10;
    static constexpr const char* FILE_NAME_BG_LOADING = "bg_loading";
    static constexpr const char* DEFAULT_MAIN = "BG/Default/bg_main";
    static constexpr const char* DEFAULT_VIP = "BG/Default/bg_main_vip";
    static constexpr const char* DEFAULT_LOADING = "BG/Default/bg_loading";
    // Test builds fetch the sale from the test folder of the content server.
    static inline bool finalTestMode = false;

    eng::Handle<eng::Animator> faderAnimator;
    float faderClipLength = 0.5f;
    eng::Handle<eng::SpriteRenderer> loadingBgSprRen, mainBgSprRen, homeSprRen, loadSprRen, loadSprRen_canvas;
    std::string originBGHome = "BG/Default/bg_home";
    std::vector<eng::Handle<eng::Node>> effectBackground;

    std::string fileName = "bg_";
    std::string fileNameVip = "backgroundVip_";
    std::string fileNameSpecialSaleInShop = "special_sale_in_shop_x2";
    std::string fileNameSpecialSaleInDialog = "special_sale_in_dialog_x2";
    std::string fileNameSpecialSaleIcon = "icon_special_sale";
    std::string bannerUrl;

    void Init();
    static int BgIdOfLevel(int levelIndex);
    // True with no content server set: every chapter shows a picture that ships with the game.
    static bool UsesBuiltInChapters();
    // The built-in picture for a background id (its stand-in beyond the built-in ids).
    static std::string ChapterPicture(int idBG);
    int GetCurIdBg() const;
    void FetchBg();
    void FetchBgNext();
    void LoadBG(int idBG);
    std::string GetSpriterNext();
    void SetTransitionBG();
    bool IsBGWhiteNow() const;
    void CleanMemoryMainBG() { _nextCacheBG.sprite.clear(); }

    void FetchBgVip();
    void LoadBGVip(int id, bool loaded);
    void SetTransitionBGVip();
    void LoadBGVipFromFile();
    void CleanMemoryVipBG() { _curBgVipSpr.clear(); }
    void SetBGLevelSelectVip();

    void FetchBannerSale();
    const std::optional<BannerSaleConfig>& GetBannerSaleConfig() const { return _bannerSaleConfig; }
    // The record as held without a download (a restored session, the developer panel, tests).
    void HoldBannerSaleConfig(std::optional<BannerSaleConfig> config) {
        _idConfig = config ? config->id : -1;
        _bannerSaleConfig = std::move(config);
    }
    // The held sale-banner record of the background store; none without one.
    static const std::optional<BannerSaleConfig>& BannerSaleConfigHeld();
    bool BannerSaleIsReady();
    std::string GetBannerSaleInShop();
    std::string GetBannerSaleInDialog();
    std::string GetIconSpecialSale();
    void ClearMemoryBannerSaleInShop() { _bannerSaleInShop.clear(); }
    void ClearMemoryBannerSaleInDialog() { _bannerSaleInDialog.clear(); }
    void ClearBannerSale();
    // A record from its JSON text; none for text that is not a JSON object.
    static std::optional<BannerSaleConfig> ParseBannerSaleConfig(const std::string& text);
    static std::optional<LoadingConfig> ParseLoadingConfig(const std::string& text);

    void FetchBGLoading();
    std::string GetBGLoading();
    void ShowHideBGLoading(bool isShow);
    void LoadBGWithHome();
    void ShowHideBGHome(bool isShow);

    bool HasCustomBackground() const;
    std::string CustomBackground();
    void CustomBackground(const std::string& sprite) { _customBackground = sprite; }
    void SetCustomBackground(eng::SpriteRenderer* target = nullptr);
    void SetDefaultBackground();

    void FaderInBG(Callback callBack, bool isChangeBG);
    void FaderOutBG(Callback callBack);

    bool HasFile(const std::string& name) const;
    void DeleteFile(const std::string& path);
    // A picture file "<name>.png" of the data folder as a sprite named `name`; "" when missing,
    // empty (then deleted) or undecodable.
    std::string ReadFile(const std::string& name);
    // A downloaded chapter file (no extension) as a sprite of the same name; "" on failure.
    std::string ReadBgFromFile(const std::string& name);
    std::string ReadBgFromFileNoneSync(const std::string& name) { return ReadBgFromFile(name); }
    std::string ReadBgFromImage(const std::string& name) { return ReadFile(name); }
    void WriteBgFromFile(const std::string& name, const std::string& data);

    // State for callers and tests.
    const CacheBG& CurrentCache() const { return _currentCacheBG; }
    const CacheBG& NextCache() const { return _nextCacheBG; }
    int CurIdBG() const { return _curIdBG; }
    int NextIdBG() const { return _nextIdBG; }
    int CurIdBGVip() const { return _curIdBGVip; }
    const std::string& CurBgVipSprite() const { return _curBgVipSpr; }
    bool Downloading() const { return _onDownLoadCur || _onDownLoadNext || _onDownLoadCurVip || _onProgressDownloadBanner; }

    // The background store (the first created; the background controller's in the game).
    static AssetBundleController* Instance() { return instance_; }

    std::string TypeName() const override { return "AssetBundleController"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::string BuiltIn(const std::string& path);
    std::string DataPath(const std::string& name) const;
    std::string LoadSprite(const std::string& fullPath, const std::string& name);
    bool ContentReachable(const char* tag) const;
    std::string ContentUrl(const std::string& path) const;
    void LoadBgFromServer(int idBG);
    void LoadBgVipFromServer(int id);
    void CleanBG();
    void CleanBGVip();
    void FetchText(const std::string& path, std::function<void(std::string)> done);
    void ApplyBannerSaleConfig(std::optional<BannerSaleConfig> config);
    void DownloadBannerImages();
    void DownloadBannerImage(size_t index, std::string stamp);
    void DownloadBGLoading(int refeshId);
    void ShowOn(eng::SpriteRenderer* target, const std::string& sprite, bool scaleOne);
    std::string BannerPicture(std::string& cache, const std::string& name);

    static inline AssetBundleController* instance_ = nullptr;
    CacheBG _currentCacheBG, _nextCacheBG;
    std::string _bgDefault, _bgDefaultVip;
    int _curIdBG = -1, _nextIdBG = -1, _idBGNew = 0;
    bool _onDownLoadCur = false, _onDownLoadNext = false, _onDownLoadCurVip = false;
    int _curIdBGVip = -1;
    std::string _curBgVipSpr;
    std::string _bannerSaleInShop, _bannerSaleInDialog, _iconSpecialSale;
    int _idConfig = -1;
    bool _onProgressDownloadBanner = false;
    std::optional<BannerSaleConfig> _bannerSaleConfig;
    std::string _customBackground;
};
