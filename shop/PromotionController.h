// Cross-promotion of the maker's other apps: their store pages, one installed flag per app
// (refreshed at start-up and on every return to the foreground), and the animated banners named
// by remote configuration, downloaded once into the data folder and decoded from there.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "foundation/Const.h"

namespace eng {
class Image;
}  // namespace eng

// One decoded banner: its frames as registered sprites with their delays in seconds.
struct PromotionGif {
    struct Frame {
        std::string sprite;
        float delay = 0;
    };
    std::vector<Frame> frames;
};

struct DataPromotion {
    PromotionGif gif;
    std::string strGame;
    DataPromotion(PromotionGif g, std::string name) : gif(std::move(g)), strGame(std::move(name)) {}
};

class PromotionController : public eng::Component {
public:
    using CheckAppInstall = eng::Event<>;
    static inline PromotionController* instance = nullptr;
    // Raised after every refresh of the installed flags.
    static inline CheckAppInstall onCheckAppInstall;

    // The promoted apps' store pages by GameID (configuration of the maker's catalogue).
    static std::array<std::string, 9> storeLinks;

    std::vector<DataPromotion> dataPromotions;

    void OpenLink(GameID gameId);
    void InitInstallApp();
    bool HasInstall(GameID id) const;
    bool HasInstallQAB() const { return HasInstall(GameID::QAB); }
    bool HasInstallQEJ() const { return HasInstall(GameID::QEJ); }
    bool HasInstallQLO() const { return HasInstall(GameID::QLO); }
    bool HasInstallQUN() const { return HasInstall(GameID::QUN); }
    bool HasInstallQAY() const { return HasInstall(GameID::QAY); }
    bool HasInstallQOB() const { return HasInstall(GameID::QOB); }
    bool HasInstallQEK() const { return HasInstall(GameID::QEK); }
    bool HasInstallQYA() const { return HasInstall(GameID::QYA); }
    bool HasInstallQNU() const { return HasInstall(GameID::QNU); }

    void LoadBgFromServer();
    void Play(const PromotionGif& gif, eng::Image* image);
    // Decodes a banner's cache file (or the given bytes); false when the file is missing or
    // the bytes are no GIF.
    bool LoadBG(const std::string& name);
    bool LoadBG(const std::string& name, const std::string& bytes);

    // The cache file of a banner name in the data folder.
    static std::string CachePath(const std::string& name);
    // A name that would leave the data folder (a path separator or "..").
    static bool IsUnsafeName(const std::string& name);
    // GIF bytes to frames registered as sprites "<prefix>_<index>"; empty on a decode failure.
    static PromotionGif DecodeGif(const std::string& bytes, const std::string& prefix);

    std::string TypeName() const override { return "PromotionController"; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    eng::Routine LoadBanners(std::vector<std::string> names);
    eng::Routine PlayFrames(PromotionGif gif, eng::Handle<eng::Image> image);
    std::array<bool, 9> _installed{};
    bool _loading = false;
};
