/*
 * Finds, downloads and caches background, sale and loading pictures and puts backgrounds on sprite
 * renderers. Pictures travel as names in the sprite registry, and an empty name means there is
 * none. A chapter or VIP picture is sought in memory, then in the data folder, then on the content
 * server, with built-in art as the fallback. Web answers arrive later, so their callbacks hold a
 * handle to the controller and drop the answer if it is gone. Init resets the ids and caches and
 * has to run before the fetches; other modules call in through the hooks that Awake publishes.
 */
#include "shell/AssetBundleController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/web/WebConfig.h"
#include "engine/web/WebRequest.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "shell/BackGroundController.h"
#include "shell/DialogControllerNew.h"
#include "shell/MemoryManager.h"
#include "shell/ShellHooks.h"

namespace fs = std::filesystem;

namespace {
// A changing query value makes repeated requests differ in their URL, so a cache keyed by URL will
// seldom answer with an old copy.
std::string Stamp() { return std::to_string(eng::Random::Range(0, 999999)); }

// Without a MemoryManager these three checks all answer false, so nothing is held back.
bool LowTier() { return MemoryManager::Instance && MemoryManager::Instance->IsDeviceLevelLow(); }
bool LowMemory() { return MemoryManager::Instance && MemoryManager::Instance->OnLowMemory(); }
bool CrashProne() {
    return MemoryManager::Instance && MemoryManager::Instance->ActiveRemoteDeviceCrash() &&
           MemoryManager::Instance->IsDeviceCash();
}

// A flat picture standing in for built-in art that is not in the assets.
eng::SpriteImage Flat(uint8_t r, uint8_t g, uint8_t b) {
    eng::SpriteImage img;
    img.width = 64;
    img.height = 112;
    img.rgba.resize(size_t(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            // Brightness runs from 0.7 in row 0 to just under 1 in the last row, so the scaled
            // channels cannot exceed a byte.
            float k = 0.7f + 0.3f * float(y) / img.height;
            p[0] = uint8_t(r * k), p[1] = uint8_t(g * k), p[2] = uint8_t(b * k), p[3] = 255;
        }
    return img;
}
}  // namespace

void AssetBundleController::Awake() {
    // The first controller to wake owns the hooks; a later one leaves them as they are.
    if (published_) return;
    published_ = this;
    PublishHooks(true);
}

void AssetBundleController::OnDestroy() {
    // Only the owner withdraws the hooks, otherwise destroying a second controller would cut off
    // the one still in use.
    if (published_ != this) return;
    published_ = nullptr;
    PublishHooks(false);
}

void AssetBundleController::PublishHooks(bool on) {
    if (!on) {
        ShellHooks::fetchBGLoading = ShellHooks::loadBGWithHome = ShellHooks::setBGLevelSelectVip = nullptr;
        ShellHooks::cleanMemoryVipBG = ShellHooks::fetchBannerSale = nullptr;
        ShellHooks::showHideBGLoading = ShellHooks::showHideBGHome = nullptr;
        ShellHooks::getIconSpecialSale = nullptr;
        AssetBundleSeam::bannerSaleIsReady = nullptr;
        return;
    }
    // The hooks can outlive the controller, so they hold a handle. Once it is gone, a call returns
    // the default of its result type: false for bannerSaleIsReady, an empty name for
    // getIconSpecialSale. The call inside decltype is never executed, so the null handle is not
    // dereferenced there.
    auto self = eng::HandleOf(this);
    auto with = [self](auto f) {
        return [self, f](auto... a) {
            if (auto* me = self.get()) return f(*me, a...);
            return decltype(f(*self.get(), a...))();
        };
    };
    ShellHooks::fetchBGLoading = with([](AssetBundleController& s) { s.FetchBGLoading(); });
    ShellHooks::loadBGWithHome = with([](AssetBundleController& s) { s.LoadBGWithHome(); });
    ShellHooks::setBGLevelSelectVip = with([](AssetBundleController& s) { s.SetBGLevelSelectVip(); });
    ShellHooks::cleanMemoryVipBG = with([](AssetBundleController& s) { s.CleanMemoryVipBG(); });
    ShellHooks::fetchBannerSale = with([](AssetBundleController& s) { s.FetchBannerSale(); });
    ShellHooks::showHideBGLoading = with([](AssetBundleController& s, bool v) { s.ShowHideBGLoading(v); });
    ShellHooks::showHideBGHome = with([](AssetBundleController& s, bool v) { s.ShowHideBGHome(v); });
    ShellHooks::getIconSpecialSale = with([](AssetBundleController& s) { return s.GetIconSpecialSale(); });
    AssetBundleSeam::bannerSaleIsReady = with([](AssetBundleController& s) { return s.BannerSaleIsReady(); });
}

void AssetBundleController::Init() {
    _currentCacheBG = {};
    _nextCacheBG = {};
    MyLog::Log("Path Data: " + eng::Files::DataDir().string());
    // With -1 no id counts as loaded: the first FetchBgVip sees a changed id, and GetSpriterNext
    // gives the default picture until a next id is chosen.
    _curIdBG = _nextIdBG = _curIdBGVip = -1;
    if (HasCustomBackground()) SetCustomBackground();
}

// ---- pictures and files ----

std::string AssetBundleController::BuiltIn(const std::string& path) {
    auto& reg = eng::SpriteRegistry::Default();
    // The registry is asked first, then the resource files, and last a flat picture is made. In
    // each case the picture is registered under path itself, so later calls end here and callers
    // can use the path as the sprite name.
    if (reg.Find(path) != eng::kNoSprite) return path;
    if (eng::Resources::FindFile(path + ".png")) {
        reg.LoadPng(path + ".png", path);
        return path;
    }
    // The colour comes from the path's hash, so different missing pictures can be told apart. Red
    // and green fall in 60 to 179 and blue in 90 to 209, all within a byte.
    uint32_t h = uint32_t(std::hash<std::string>{}(path));
    reg.Add(path, Flat(uint8_t(60 + h % 120), uint8_t(60 + (h >> 8) % 120), uint8_t(90 + (h >> 16) % 120)));
    return path;
}

std::string AssetBundleController::DataPath(const std::string& name) const {
    return (eng::Files::DataDir() / name).string();
}

bool AssetBundleController::HasFile(const std::string& name) const {
    // Passing an error code keeps the filesystem from throwing; a failed query counts as no file.
    // The name must carry its extension, if it has one: VIP and sale files end in .png, chapter
    // files have no extension.
    std::error_code ec;
    return fs::is_regular_file(DataPath(name), ec);
}

void AssetBundleController::DeleteFile(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    MyLog::Log(" [REMOTE BG]: Delete file: " + path + " Success!");
    fs::remove(path, ec);
}

std::string AssetBundleController::LoadSprite(const std::string& fullPath, const std::string& name) {
    std::error_code ec;
    if (!fs::is_regular_file(fullPath, ec)) return "";
    // An empty file has to go, because WriteBgFromFile never overwrites: left in place, it would
    // block every later download of this picture.
    if (fs::file_size(fullPath, ec) == 0) {
        MyLog::Log(" [REMOTE BG]: Read background file, File exists but empty -> Delete");
        DeleteFile(fullPath);
        return "";
    }
    auto& reg = eng::SpriteRegistry::Default();
    eng::SpriteId id = reg.LoadPng(fullPath, name);
    // A failed decode shows up as the placeholder or as no sprite, so both must be tested before
    // the name is handed out.
    if (id == reg.Placeholder() || id == eng::kNoSprite) {
        MyLog::LogError(" [REMOTE BG]: ReadFile: Failed " + fullPath);
        // Out of the way, so the next download of it is written afresh instead of found "there".
        eng::Files::SetAside(fullPath, "is not a picture");
        return "";
    }
    auto size = reg.NativeSize(id);
    MyLog::Log(std::to_string(int(size.x)) + "-" + std::to_string(int(size.y)));
    return name;
}

std::string AssetBundleController::ReadFile(const std::string& name) {
    // This one appends .png, while ReadBgFromFile takes the file name as it stands. In both, the
    // bare name becomes the sprite's registry name.
    const std::string path = DataPath(name + ".png");
    MyLog::Log("[Test] ReadFile: " + path);
    return LoadSprite(path, name);
}

std::string AssetBundleController::ReadBgFromFile(const std::string& name) {
    std::string sprite = LoadSprite(DataPath(name), name);
    if (!sprite.empty()) MyLog::Log(" [REMOTE BG]: Read background " + name);
    return sprite;
}

void AssetBundleController::WriteBgFromFile(const std::string& name, const std::string& data) {
    const std::string path = DataPath(name);
    // An existing file is kept, not replaced. A caller that wants newer content must delete the
    // old file first, as DownloadBannerImage and DownloadBGLoading do.
    if (HasFile(name)) {
        MyLog::Log(" [REMOTE BG]: WriteBgFromFile-> File exits");
        return;
    }
    // Whole or not at all: a download cut off mid-write would otherwise stay as a broken picture.
    if (!eng::Files::WriteFile(path, data)) {
        MyLog::LogError(" [REMOTE BG]: WriteBgFromFile: Failed " + path);
        return;
    }
    MyLog::Log(" [REMOTE BG]: WriteBgFromFile done:" + path);
}

bool AssetBundleController::ContentReachable(const char* tag) const {
    // Both a missing network and an unset content address give false, and callers then treat the
    // server as offline.
    if (!eng::WebConfig::IsReachable()) return false;
    if (!eng::WebConfig::Has("content")) {
        MyLog::Log(std::string(tag) + " content server not set: built-in pictures only");
        return false;
    }
    return true;
}

std::string AssetBundleController::ContentUrl(const std::string& path) const { return eng::WebConfig::Url("content", path); }

// ---- chapter backgrounds ----

int AssetBundleController::BgIdOfLevel(int L) {
    if (L < 4) return 0;
    if (L < 8) return 1;
    if (L < 12) return 2;
    if (L < 20) return 3;
    // From level 20 on the picture changes every ten levels, since the division drops the
    // remainder: levels 30 to 39 all give 5, taken modulo NUM_BG so that the pictures repeat.
    return (L / 10 + 2) % NUM_BG;
}

int AssetBundleController::GetCurIdBg() const {
    auto* config = ConfigController::instance;
    return BgIdOfLevel(config ? config->GetLevelCurrent() : 0);
}

void AssetBundleController::FetchBg() {
    // _idBGNew keeps the id the level asks for. LoadBG may set _curIdBG back to 0 when offline,
    // and FetchBgNext still counts on from the true one.
    _curIdBG = _idBGNew = GetCurIdBg();
    LoadBG(_curIdBG);
}

void AssetBundleController::FetchBgNext() {
    _nextIdBG = _idBGNew + 1;
    // The picture after the last is the first, in step with the modulo in BgIdOfLevel.
    if (_nextIdBG >= NUM_BG) _nextIdBG = 0;
    LoadBG(_nextIdBG);
}

void AssetBundleController::LoadBG(int idBG) {
    // Runs only for the current background: show it, then ask for the next one. Requests for the
    // next id return before reaching this, so a preload does not start another preload.
    auto finish = [this] {
        SetTransitionBG();
        if (BackGroundController::Instance) BackGroundController::Instance->FetchBgNext();
    };
    // Ids below NUM_BG_LOCAL come from built-in art and need no download.
    if (idBG < NUM_BG_LOCAL) {
        MyLog::Log(" [REMOTE BG]: Load from bundle bgChapters");
        if (idBG == _curIdBG) {
            if (!_currentCacheBG.Loaded(_curIdBG))
                _currentCacheBG = {_curIdBG, _nextCacheBG.Loaded(idBG) ? _nextCacheBG.sprite
                                                                       : BuiltIn("BG/Chapter/BG_" + std::to_string(idBG))};
            if (!_currentCacheBG.sprite.empty()) {
                _bgDefault.clear();
                finish();
                return;
            }
        } else if (idBG == _nextIdBG) {
            // Nothing to prepare for a built-in next picture; GetSpriterNext loads it when asked.
            return;
        }
    }
    const std::string name = fileName + std::to_string(idBG);
    if (HasFile(name)) {
        // The next picture is already on disk, which is all a preload has to achieve.
        if (idBG != _curIdBG) return;
        if (!_currentCacheBG.Loaded(_curIdBG)) {
            if (_nextCacheBG.Loaded(idBG)) {
                _currentCacheBG = {_curIdBG, _nextCacheBG.sprite};
            } else {
                MyLog::Log(" [REMOTE BG]: ReadBgFromFile name = " + name);
                _currentCacheBG.idBg = _curIdBG;
                _currentCacheBG.sprite = ReadBgFromFile(name);
                _bgDefault.clear();
            }
        }
        finish();
        return;
    }
    // Both memory checks come after the local sources, so they hold back downloads only; pictures
    // already on the device are still shown.
    if (LowMemory()) {
        MyLog::Log("LoadBG cancel by OnLowMemory= true");
        return;
    }
    if (CrashProne()) {
        MyLog::Log("LoadBG cancel by IsDeviceCash= true");
        return;
    }
    if (ContentReachable("[REMOTE BG]")) {
        MyLog::Log("[REMOTE BG]: Start Load BG: " + std::to_string(idBG));
        // One flag for each slot allows a current and a next download side by side, but not two
        // for the same slot. LoadBgFromServer clears the flag when its answer arrives.
        if (idBG == _curIdBG && !_onDownLoadCur) {
            _onDownLoadCur = true;
            LoadBgFromServer(idBG);
        } else if (idBG == _nextIdBG && !_onDownLoadNext) {
            _onDownLoadNext = true;
            LoadBgFromServer(idBG);
        } else {
            MyLog::Log(" [REMOTE BG]: BG on process Load!");
        }
        return;
    }
    MyLog::Log(" [REMOTE BG]: No Internet Connection!");
    // Offline, only the current background needs something to show; a missing next one can wait.
    // The default is cached under id 0, so _curIdBG has to become 0 as well for the two to agree.
    if (idBG == _curIdBG) {
        _curIdBG = 0;
        if (_bgDefault.empty()) _bgDefault = BuiltIn(DEFAULT_MAIN);
        _currentCacheBG = {0, _bgDefault};
        SetTransitionBG();
    }
}

void AssetBundleController::LoadBgFromServer(int idBG) {
    bannerUrl = ContentUrl("/quillfen/assetbundle/background/android/bg_" + std::to_string(idBG) + "?p=" + Stamp());
    MyLog::Log(" [REMOTE BG]: Start Download Background from server,bannerUrl: " + bannerUrl);
    auto self = eng::HandleOf(this);
    eng::Web::GetBytes(bannerUrl, [self, idBG](const eng::WebResponse& r) {
        auto* me = self.get();
        if (!me) return;
        const bool isCurrent = idBG == me->_curIdBG;
        if (!r.ok) {
            MyLog::LogError(" [REMOTE BG]:Download background failed: " + r.error);
            me->SetTransitionBG();
        } else {
            const std::string name = me->fileName + std::to_string(idBG);
            me->WriteBgFromFile(name, r.body);
            if (isCurrent) {
                std::string sprite = me->ReadBgFromFile(name);
                me->_currentCacheBG = {idBG, sprite};
                me->_bgDefault.clear();
                me->SetTransitionBG();
                // The preload of the next picture starts a second after this one is shown, not in
                // the same frame.
                Timer::Schedule(me, 1.f, [] {
                    if (BackGroundController::Instance) BackGroundController::Instance->FetchBgNext();
                });
            } else {
                me->_nextCacheBG = {idBG, ""};
                me->CleanBG();
            }
        }
        (isCurrent ? me->_onDownLoadCur : me->_onDownLoadNext) = false;
    });
}

void AssetBundleController::CleanBG() {
    // Removes the files of the two backgrounds before the current one to limit disk use: with
    // current id 7 those are 6 and 5, with id 1 only 0. Files that do not exist are passed over by
    // DeleteFile.
    for (int k = 1; k <= 2; ++k)
        if (_curIdBG - k >= 0) DeleteFile(DataPath(fileName + std::to_string(_curIdBG - k)));
}

std::string AssetBundleController::GetSpriterNext() {
    // Loads the next picture on demand and remembers it, so LoadBG can take it over when it
    // becomes current. If no next id is set or the load gives nothing, the caller gets the default
    // picture instead of an empty name.
    if (!_nextCacheBG.Loaded(_nextIdBG) && _nextIdBG >= 0) {
        std::string sprite = _nextIdBG < NUM_BG_LOCAL ? BuiltIn("BG/Chapter/BG_" + std::to_string(_nextIdBG))
                                                      : ReadBgFromFileNoneSync(fileName + std::to_string(_nextIdBG));
        _nextCacheBG = {_nextIdBG, sprite};
    }
    if (!_nextCacheBG.sprite.empty()) return _nextCacheBG.sprite;
    if (_bgDefault.empty()) _bgDefault = BuiltIn(DEFAULT_MAIN);
    return _bgDefault;
}

void AssetBundleController::SetTransitionBG() {
    auto* ren = mainBgSprRen.get();
    if (!ren) return;
    // Until the current picture has arrived, or if it could not be read, the default one stands
    // in, so the renderer is not given an empty name.
    if (!_currentCacheBG.sprite.empty()) {
        ren->sprite = _currentCacheBG.sprite;
    } else {
        if (_bgDefault.empty()) _bgDefault = BuiltIn(DEFAULT_MAIN);
        ren->sprite = _bgDefault;
    }
}

bool AssetBundleController::IsBGWhiteNow() const {
    // Without the mini-game data the background counts as not white.
    return DataMiniGame::instance ? DataMiniGame::instance->GetInforBG(_curIdBG).isBGWhite : false;
}

// ---- VIP background ----

void AssetBundleController::FetchBgVip() {
    // A world counts as 150 levels and a sub-world as 10, and each 50 levels share a picture:
    // world 1, sub-world 2, level 5 is 175, which gives id 3.
    int level = Prefs::unlockedWorldVipPuzzle() * 150 + CPlayerPrefs::GetInt("unlocked_sub_worldVipPuzzle") * 10 +
                CPlayerPrefs::GetInt("unlocked_levelVipPuzzle");
    MyLog::Log("FetchBgVip: LevelMaxVip=" + std::to_string(level));
    int id = level / 50;
    // Compared before the new id is stored. If the id has not changed, LoadBGVip keeps the picture
    // in memory instead of reading the file again.
    bool loaded = id == _curIdBGVip;
    _curIdBGVip = id;
    LoadBGVip(id, loaded);
}

void AssetBundleController::LoadBGVip(int id, bool loaded) {
    // Id 0 is the built-in picture and has no file. It is shown at once, whereas downloaded
    // pictures pass through SetTransitionBGVip, which waits for VIP gameplay.
    if (id == 0) {
        _curBgVipSpr = BuiltIn(DEFAULT_VIP);
        ShowOn(mainBgSprRen.get(), _curBgVipSpr, true);
        return;
    }
    const std::string name = fileNameVip + std::to_string(id);
    if (HasFile(name + ".png")) {
        if (!loaded) {
            MyLog::Log(" [REMOTE BG VIP]: ReadBgFromFile name = " + name);
            _curBgVipSpr = ReadBgFromImage(name);
        }
        SetTransitionBGVip();
        return;
    }
    if (LowMemory()) {
        MyLog::Log("LoadBGVip cancel by OnLowMemory= true");
        return;
    }
    if (CrashProne()) {
        MyLog::Log("LoadBG cancel by IsDeviceCash= true");
        return;
    }
    if (ContentReachable("[REMOTE BG VIP]")) {
        MyLog::Log("[REMOTE BG VIP]: Start Load BG: " + std::to_string(id));
        if (_onDownLoadCurVip) {
            MyLog::Log(" [REMOTE BG VIP]: BG on process Load!");
            return;
        }
        // Set before the request and cleared in its answer, whether it succeeded or not, so a
        // failed download can be tried again.
        _onDownLoadCurVip = true;
        LoadBgVipFromServer(id);
        return;
    }
    MyLog::Log(" [REMOTE BG VIP]: No Internet Connection!");
    // With the id back at 0, the next FetchBgVip for a higher level sees a change and looks for
    // the file or the server again.
    _curIdBGVip = 0;
    _curBgVipSpr = BuiltIn(DEFAULT_VIP);
    ShowOn(mainBgSprRen.get(), _curBgVipSpr, true);
}

void AssetBundleController::LoadBgVipFromServer(int id) {
    // The server counts from 1 and the game from 0: id 3 requests 4.jpg but is stored under 3, the
    // number that the file lookup uses.
    const std::string url = ContentUrl("/duvuvaziv/vip/" + std::to_string(id + 1) + ".jpg?p=" + Stamp());
    MyLog::Log(" [REMOTE BG VIP]: Start Download Background from server,bannerUrl: " + url);
    auto self = eng::HandleOf(this);
    eng::Web::GetBytes(url, [self, id](const eng::WebResponse& r) {
        auto* me = self.get();
        if (!me) return;
        if (!r.ok) {
            MyLog::LogError(" [REMOTE BG VIP]:Download background failed: " + r.error);
        } else {
            const std::string name = me->fileNameVip + std::to_string(id);
            me->WriteBgFromFile(name + ".png", r.body);
            me->_curBgVipSpr = me->ReadBgFromImage(name);
            me->CleanBGVip();
        }
        me->SetTransitionBGVip();
        me->_onDownLoadCurVip = false;
    });
}

void AssetBundleController::CleanBGVip() {
    // Same rule as CleanBG: the files of the two preceding ids are dropped, here with the .png
    // ending that VIP files carry.
    for (int k = 1; k <= 2; ++k)
        if (_curIdBGVip - k >= 0) DeleteFile(DataPath(fileNameVip + std::to_string(_curIdBGVip - k) + ".png"));
}

void AssetBundleController::SetTransitionBGVip() {
    // A download may finish while another screen is open; the background is then left alone. An
    // unset vipGameplayRunning counts as not running.
    if (!vipGameplayRunning || !vipGameplayRunning()) return;
    if (!_curBgVipSpr.empty()) {
        if (auto* ren = mainBgSprRen.get()) ren->sprite = _curBgVipSpr;
        return;
    }
    LoadBGVipFromFile();
}

void AssetBundleController::LoadBGVipFromFile() {
    std::string sprite;
    if (_curIdBGVip > 0 && HasFile(fileNameVip + std::to_string(_curIdBGVip) + ".png"))
        sprite = ReadBgFromImage(fileNameVip + std::to_string(_curIdBGVip));
    // The scale is reset only for the built-in picture; a downloaded one keeps the scale the node
    // already has.
    ShowOn(mainBgSprRen.get(), sprite.empty() ? BuiltIn(DEFAULT_VIP) : sprite, sprite.empty());
}

void AssetBundleController::SetBGLevelSelectVip() {
    if (_bgDefaultVip.empty()) _bgDefaultVip = BuiltIn(DEFAULT_VIP);
    ShowOn(mainBgSprRen.get(), _bgDefaultVip, true);
}

void AssetBundleController::ShowOn(eng::SpriteRenderer* target, const std::string& sprite, bool scaleOne) {
    if (!target) return;
    target->sprite = sprite;
    if (scaleOne) target->node()->localScale = {1, 1, 1};
}

// ---- sale banner ----

std::optional<BannerSaleConfig> AssetBundleController::ParseBannerSaleConfig(const std::string& text) {
    auto j = eng::JsonParse(text, "BannerSaleConfig");
    // Only text that is not a JSON object is rejected. Missing fields take their defaults, so an
    // empty object is still a valid record with id 0.
    if (!j || !j->is_object()) return std::nullopt;
    BannerSaleConfig c;
    c.id = eng::JsonGet<int>(*j, "id", 0);
    c.timeStart = eng::JsonGet<std::string>(*j, "timeStart", "");
    c.timeEnd = eng::JsonGet<std::string>(*j, "timeEnd", "");
    c.typeEvent = eng::JsonGet<std::string>(*j, "typeEvent", "");
    c.eventName = eng::JsonGet<std::string>(*j, "eventName", "");
    // The option may be sent as a whole number or as a string: 25 and "25" both end up as "25".
    // Other types give an empty option.
    if (auto it = j->find("option"); it != j->end())
        c.option = it->is_number_integer() ? std::to_string(it->get<long long>()) : it->is_string() ? it->get<std::string>() : "";
    c.color = eng::JsonGet<std::string>(*j, "color", "");
    return c;
}

std::optional<LoadingConfig> AssetBundleController::ParseLoadingConfig(const std::string& text) {
    auto j = eng::JsonParse(text, "LoadingConfig");
    if (!j || !j->is_object()) return std::nullopt;
    // The key is spelled this way in the record; changing it here alone would make each record
    // read as id 0.
    return LoadingConfig{eng::JsonGet<int>(*j, "refesh_id", 0)};
}

void AssetBundleController::FetchText(const std::string& path, std::function<void(std::string)> done) {
    // done gets an empty text both when offline and when the request fails, so callers need one
    // fallback path only. Offline it runs before FetchText returns; after a request it runs later,
    // and not at all if the controller is gone.
    if (!ContentReachable("[REMOTE BANNER]")) {
        MyLog::Log("[REMOTE BANNER] Download config banner: offline");
        done("");
        return;
    }
    auto self = eng::HandleOf(this);
    eng::Web::GetText(ContentUrl(path), [self, done](const eng::WebResponse& r) {
        if (!self.get()) return;
        if (!r.ok) MyLog::LogError("[REMOTE BANNER] Download config banner: " + r.error);
        done(r.ok ? r.body : "");
    });
}

void AssetBundleController::FetchBannerSale() {
    auto* config = ConfigController::instance;
    // The sale starts once levelMaxReached is 12: with 11 the sum is 12 and the fetch is skipped.
    if (!config || config->levelMaxReached + 1 <= 12 || CrashProne()) return;
    const std::string folder = finalTestMode ? "/iap_sale/word_game/world_of_velmora/test/" : "/iap_sale/word_game/world_of_velmora/";
    auto self = eng::HandleOf(this);
    FetchText(folder + "config.json?p=" + Stamp(), [self](std::string text) {
        auto* me = self.get();
        if (!me) return;
        std::optional<BannerSaleConfig> parsed;
        if (!text.empty()) {
            parsed = ParseBannerSaleConfig(text);
            // The raw text is stored only after it has been parsed, so a damaged answer cannot
            // replace the last good record that the next step falls back on.
            if (parsed) Prefs::BannerSaleConfig(text);
            else MyLog::LogError("[REMOTE BANNER] GetConfigBanner error: not a banner record");
        }
        if (!parsed) parsed = ParseBannerSaleConfig(Prefs::BannerSaleConfig());
        me->ApplyBannerSaleConfig(std::move(parsed));
    });
}

void AssetBundleController::ApplyBannerSaleConfig(std::optional<BannerSaleConfig> config) {
    if (!config) {
        MyLog::Log("[REMOTE BANNER] Error file config");
        return;
    }
    _bannerSaleConfig = config;
    AssetBundleSeam::bannerSaleConfig = config;
    // Must be set before BannerSaleIsReady is called below, which compares it with the id of the
    // stored pictures.
    _idConfig = config->id;
    // Low-tier devices use the built-in sale pictures, so there is nothing to download. The config
    // is published before this point because they need it too.
    if (LowTier()) return;
    MyLog::Log("[REMOTE BANNER] FetchBanner");
    if (BannerSaleIsReady()) return MyLog::Log("[REMOTE BANNER] Banner is ready");
    if (!ContentReachable("[REMOTE BANNER]")) return MyLog::Log("[REMOTE BANNER] No Internet Connection!");
    // Pictures are fetched only while the event is running, so a sale that is over or yet to come
    // costs no traffic.
    if (!DialogControllerNew::instance || !DialogControllerNew::instance->SpeicalEventOnTime(_bannerSaleConfig))
        return MyLog::Log("[REMOTE BANNER] canel load Banner sale by not on time!");
    if (_onProgressDownloadBanner) return MyLog::Log("[REMOTE BANNER] Banner sale on progress Load!");
    DownloadBannerImages();
}

bool AssetBundleController::BannerSaleIsReady() {
    // A negative id means no config has been applied yet.
    if (_idConfig < 0) return false;
    if (LowTier()) return true;
    // This query also cleans up: stored pictures that belong to another sale are deleted here, so
    // a true result always refers to the current id, except on low-tier devices, which return
    // above.
    if (Prefs::idCurrentBannerSale() != _idConfig) {
        ClearBannerSale();
        return false;
    }
    // Pictures already in memory settle it without touching the disk. Otherwise all three files
    // must exist, so a sale with one failed download is not ready and can be fetched again.
    if (!_bannerSaleInShop.empty() && !_bannerSaleInDialog.empty()) return true;
    return HasFile(fileNameSpecialSaleInShop + ".png") && HasFile(fileNameSpecialSaleInDialog + ".png") &&
           HasFile(fileNameSpecialSaleIcon + ".png");
}

void AssetBundleController::DownloadBannerImages() {
    _onProgressDownloadBanner = true;
    // One stamp serves all three requests of a round.
    DownloadBannerImage(0, Stamp());
}

void AssetBundleController::DownloadBannerImage(size_t index, std::string stamp) {
    const std::string names[] = {fileNameSpecialSaleInShop, fileNameSpecialSaleInDialog, fileNameSpecialSaleIcon};
    if (index >= 3) {
        // The id is recorded only after the third request has been answered. If the app closes
        // halfway, the old id remains and BannerSaleIsReady discards the shop and dialog pictures
        // as belonging to another sale.
        Prefs::idCurrentBannerSale(_idConfig);
        _onProgressDownloadBanner = false;
        return;
    }
    const std::string folder = finalTestMode ? "/iap_sale/word_game/world_of_velmora/test/" : "/iap_sale/word_game/world_of_velmora/";
    const std::string url = ContentUrl(folder + names[index] + ".png?p=" + stamp);
    if (HasFile(names[index] + ".png")) {
        MyLog::Log("[REMOTE BANNER]: LoadBannerSale exists file: " + url);
        // The old picture has to go first, since WriteBgFromFile would keep it and drop the new
        // data.
        DeleteFile(DataPath(names[index] + ".png"));
    }
    MyLog::Log(std::string(index < 2 ? "[REMOTE BANNER]" : "[Remote BANNER]") +
               ": Start Download Background from server,bannerUrl: " + url);
    auto self = eng::HandleOf(this);
    const std::string name = names[index];
    eng::Web::GetBytes(url, [self, index, stamp, name](const eng::WebResponse& r) {
        auto* me = self.get();
        if (!me) return;
        if (r.ok) me->WriteBgFromFile(name + ".png", r.body);
        else MyLog::LogError("[REMOTE BANNER] Download background failed: " + r.error);
        // The next request starts only when this one has been answered, and a failed picture does
        // not stop the chain, so index always reaches 3 and the progress flag is cleared while the
        // controller lives.
        me->DownloadBannerImage(index + 1, stamp);
    });
}

std::string AssetBundleController::BannerPicture(std::string& cache, const std::string& name) {
    if (LowTier()) return BuiltIn("Sprite/Dialog/SpecialSale/" + name);
    // The cache is filled on first use. A failed read leaves it empty, so a later call tries again
    // once the file is there.
    if (cache.empty()) cache = ReadFile(name);
    return cache;
}

std::string AssetBundleController::GetBannerSaleInShop() { return BannerPicture(_bannerSaleInShop, fileNameSpecialSaleInShop); }
std::string AssetBundleController::GetBannerSaleInDialog() {
    return BannerPicture(_bannerSaleInDialog, fileNameSpecialSaleInDialog);
}
std::string AssetBundleController::GetIconSpecialSale() { return BannerPicture(_iconSpecialSale, fileNameSpecialSaleIcon); }

void AssetBundleController::ClearBannerSale() {
    DeleteFile(DataPath(fileNameSpecialSaleInShop + ".png"));
    DeleteFile(DataPath(fileNameSpecialSaleInDialog + ".png"));
    // The remembered names must go along with the files, or BannerPicture would go on returning
    // the old sale's pictures.
    _bannerSaleInShop.clear();
    _bannerSaleInDialog.clear();
    CUtils::ClearDataSpecialSale();
}

// ---- loading background ----

void AssetBundleController::FetchBGLoading() {
    MyLog::Log("[REMOTE LOADING] Start FetchBGLoading");
    auto self = eng::HandleOf(this);
    FetchText("/quillfen/loading/loading_config.json?p=" + Stamp(), [self](std::string text) {
        auto* me = self.get();
        if (!me) return;
        std::optional<LoadingConfig> config;
        if (!text.empty()) {
            config = ParseLoadingConfig(text);
            if (config) Prefs::LoadingConfig(text);
            else MyLog::LogError("[REMOTE LOADING] GetBGLoadingConfig error: not a loading record");
        }
        // Nothing stored yet is the normal first run, not a broken record.
        if (!config && !Prefs::LoadingConfig().empty()) config = ParseLoadingConfig(Prefs::LoadingConfig());
        if (!config) return MyLog::Log("[REMOTE LOADING] FetchBGLoading: LoadingConfig = NULL");
        // The id acts as a version: the picture is downloaded again only when it differs from the
        // one recorded after the last download.
        if (config->refesh_id == Prefs::LoadingRefeshId())
            return MyLog::Log("[REMOTE LOADING] FetchBGLoading: refesh_id = " + std::to_string(config->refesh_id) +
                              " is ready");
        me->DownloadBGLoading(config->refesh_id);
    });
}

void AssetBundleController::DownloadBGLoading(int refeshId) {
    const std::string file = std::string(FILE_NAME_BG_LOADING) + ".png";
    if (HasFile(file)) DeleteFile(DataPath(file));
    if (!ContentReachable("[REMOTE LOADING]")) return MyLog::Log("[REMOTE LOADING] Download background failed: offline");
    auto self = eng::HandleOf(this);
    eng::Web::GetBytes(ContentUrl(std::string("/quillfen/loading/") + FILE_NAME_BG_LOADING + ".jpg?p=" + Stamp()),
                  [self, refeshId, file](const eng::WebResponse& r) {
                      auto* me = self.get();
                      if (!me) return;
                      if (!r.ok) return MyLog::LogError("[REMOTE LOADING] Download background failed: " + r.error);
                      me->WriteBgFromFile(file, r.body);
                      // Recorded only after a successful answer, so a failed request leaves the
                      // ids different and the next FetchBGLoading tries again.
                      Prefs::LoadingRefeshId(refeshId);
                      MyLog::Log("[REMOTE LOADING] Download: refesh_id = " + std::to_string(refeshId) + " success");
                  });
}

std::string AssetBundleController::GetBGLoading() {
    std::string sprite = ReadFile(FILE_NAME_BG_LOADING);
    // A missing or unreadable download gives the built-in loading picture, so the result can be
    // used without a check.
    return sprite.empty() ? BuiltIn(DEFAULT_LOADING) : sprite;
}

void AssetBundleController::ShowHideBGLoading(bool isShow) {
    if (!isShow) {
        // Hiding is final: the node is destroyed, and a later call to show finds nothing and only
        // dims the home picture.
        if (auto* ren = loadingBgSprRen.get()) ren->node()->Destroy();
        return;
    }
    if (auto* ren = loadingBgSprRen.get()) ren->node()->SetActive(true);
    if (auto* home = homeSprRen.get()) {
        // The home picture is made transparent and its first child switched off, while its node
        // stays active. ShowHideBGHome undoes both by setting the colour to white and switching
        // the child on.
        home->color.a = 0;
        if (home->node()->childCount() > 0) home->node()->GetChild(0)->SetActive(false);
    }
}

void AssetBundleController::LoadBGWithHome() {
    auto* load = loadSprRen.get();
    if (!load) return;
    load->node()->SetActive(true);
    // With a custom background the loading renderer is still switched on but keeps the sprite it
    // has.
    if (HasCustomBackground()) return;
    load->sprite = BuiltIn(originBGHome);
    if (auto* c = loadSprRen_canvas.get()) c->sprite = load->sprite;
}

void AssetBundleController::ShowHideBGHome(bool isShow) {
    auto* home = homeSprRen.get();
    if (!home) return;
    if (!isShow) {
        home->node()->SetActive(false);
        return;
    }
    home->node()->SetActive(true);
    if (home->node()->childCount() > 0) home->node()->GetChild(0)->SetActive(true);
    home->color = eng::Color::White();
    // The custom picture also needs its scale fitted to the camera, which SetCustomBackground
    // does; the built-in one only needs its name set.
    if (HasCustomBackground()) SetCustomBackground(home);
    else home->sprite = BuiltIn(originBGHome);
}

// ---- custom background ----

bool AssetBundleController::HasCustomBackground() const { return Prefs::HasCustomBackground(); }

std::string AssetBundleController::CustomBackground() {
    // Read from disk once and remembered. SetDefaultBackground clears the name, so the file is
    // read again after a reset.
    if (_customBackground.empty()) _customBackground = ReadFile("BG_Custom");
    return _customBackground;
}

void AssetBundleController::SetCustomBackground(eng::SpriteRenderer* target) {
    std::string sprite = CustomBackground();
    if (sprite.empty()) {
        MyLog::Log("[BG] custom background missing: back to the built-in one");
        // Clearing the stored flag makes later calls take the built-in path instead of looking for
        // the missing file each time. The target is left unchanged here.
        Prefs::HasCustomBackground(false);
        return;
    }
    if (!target) target = homeSprRen.get();
    if (target) {
        target->sprite = sprite;
        auto& reg = eng::SpriteRegistry::Default();
        eng::Vec2 px = reg.NativeSize(reg.Find(sprite));
        float w = px.x / target->pixelsPerUnit, s = px.y / target->pixelsPerUnit;
        auto* bg = BackGroundController::Instance;
        eng::Camera* cam = bg && bg->camMain ? bg->camMain.get() : nullptr;
        // The orthographic size is half the view's height in world units. Without a camera a
        // 10-unit view at 9:16 is assumed.
        float h = 2 * (cam ? cam->orthographicSize : 5.f);
        float aspect = cam ? cam->aspect() : 9.f / 16.f;
        if (w > 0 && s > 0) {
            // The larger ratio makes the picture cover the whole view while keeping its
            // proportions. A 10 x 10 unit picture in a view 5.625 wide and 10 high has ratios
            // 0.5625 and 1, so it is scaled by 1 and its sides fall outside.
            float scale = std::max(h * aspect / w, h / s);
            target->node()->localScale = {scale, scale, 1};
        }
    }
    // The background effects are switched off over a custom picture; SetDefaultBackground switches
    // them on again.
    for (auto& fx : effectBackground)
        if (auto* n = fx.get()) n->SetActive(false);
}

void AssetBundleController::SetDefaultBackground() {
    _customBackground.clear();
    if (auto* home = homeSprRen.get()) {
        home->sprite = BuiltIn(originBGHome);
        // Undoes the scale that SetCustomBackground worked out for a picture of another size.
        home->node()->localScale = {1, 1, 1};
    }
    for (auto& fx : effectBackground)
        if (auto* n = fx.get()) n->SetActive(true);
}

// ---- fader ----

void AssetBundleController::FaderInBG(Callback callBack, bool isChangeBG) {
    MyLog::Log("FaderInBG");
    // A change of background skips the fade: the animator goes to idle and the callback runs
    // before this method returns. In the other case it runs after faderClipLength, so callers must
    // cope with both timings.
    if (isChangeBG) {
        if (auto* a = faderAnimator.get()) a->SetTrigger("to_idle");
        if (callBack) callBack();
        return;
    }
    if (auto* a = faderAnimator.get()) a->SetTrigger("fader_in");
    if (callBack) Timer::Schedule(this, faderClipLength, std::move(callBack));
}

void AssetBundleController::FaderOutBG(Callback callBack) {
    MyLog::Log("FaderOutBG");
    if (auto* a = faderAnimator.get()) a->SetTrigger("fader_out");
    // The delay is a fixed time, not an event of the animator, so the callback comes even without
    // a fader. faderClipLength has to match the clip, or the callback runs too early or too late.
    Timer::Schedule(this, faderClipLength, [callBack] {
        if (callBack) callBack();
    });
}
