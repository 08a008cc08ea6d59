/*
 * Keeps the colour tables, chapter titles and ambient effects that go with the current background,
 * whose id comes from the picture store on the same node. Colour lookups turn that id into an
 * entry "a_b" and then into empty and filled cell colours. A chapter change runs through
 * FaderInBG, which shows the next picture, lets the gameplay screen play its effect, copies the
 * picture to the main renderer and fades; FaderOutBG ends the cycle. DataMiniGame parses the title
 * text into rows indexed by background id, and AnimEffectChapter reads two of them through the
 * controller.
 */
#include "shell/BackGroundController.h"

#include "localisation/LanguageControl.h"
#include "localisation/LanguageTable.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Strings.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/web/WebConfig.h"
#include "engine/world/ParticleSystem.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "localisation/LanguageControl.h"
#include "localisation/LanguageTable.h"
#include "shell/AmbientEffects.h"
#include "shell/AssetBundleController.h"
#include "shell/MemoryManager.h"

namespace {
constexpr int kMainBgCount = 704;  // ids 0 to 703
// Must not exceed the size of backgroundEffect (11 entries, ids 0 to 10), because ids below this
// limit index that array.
constexpr int kNoEffectFrom = 11;

// The built-in chapter pictures repeat every ten ids, and so do their colours: a light picture
// (white empty cells) or a dark one, and a filled colour that reads on it.
void FillMainTable(std::map<int, std::string>& t) {
    const char* const byPicture[] = {"2_5", "2_1", "1_4", "2_2", "2_5", "1_1", "1_5", "2_7", "1_1", "2_6"};
    // Id 13 takes picture 3 and so gets "2_2".
    for (int id = 0; id < kMainBgCount; ++id) t[id] = byPicture[id % 10];
    const std::pair<int, const char*> fixed[] = {{-1, "2_1"},  {0, "2_5"},   {1, "2_1"},   {2, "1_4"},   {3, "2_2"},
                                                 {4, "2_5"},   {5, "1_1"},   {6, "1_5"},   {7, "2_7"},   {8, "1_1"},
                                                 {9, "2_6"},   {10, "2_5"},  {700, "1_3"}, {701, "1_1"}, {702, "1_6"},
                                                 {703, "1_4"}};
    // Written after the loop so that these win: 703 would be "2_2" by its last digit and becomes
    // "1_4". Key -1 is the fallback GetColor uses.
    for (auto& [k, v] : fixed) t[k] = v;
}

void FillVipTable(std::map<int, std::string>& t) {
    // The second number runs from 1 to 7: id 6 gives "2_7" and id 7 gives "2_1". The fixed entries
    // below then replace some of these and add the fallback -1.
    for (int id = 1; id <= Const::MAX_VIP_BG; ++id) t[id] = "2_" + std::to_string(1 + id % 7);
    const std::pair<int, const char*> fixed[] = {{-1, "1_2"}, {1, "1_3"}, {2, "2_5"},  {3, "2_4"},
                                                 {4, "2_2"},  {5, "1_7"}, {89, "2_7"}, {90, "2_7"}};
    for (auto& [k, v] : fixed) t[k] = v;
}

// "2_5" becomes {2, 5}. A part that is not a number becomes 0, and so does the second part when
// there is no underscore, so callers need no error path.
std::pair<int, int> SplitEntry(const std::string& entry) {
    auto cut = entry.find('_');
    auto num = [](const std::string& s) {
        try {
            return std::stoi(s);
        } catch (...) {
            return 0;
        }
    };
    if (cut == std::string::npos) return {num(entry), 0};
    return {num(entry.substr(0, cut)), num(entry.substr(cut + 1))};
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

bool Online() { return eng::WebConfig::IsReachable(); }

std::string LastPart(const std::string& sprite) {
    auto cut = sprite.find_last_of('/');
    return cut == std::string::npos ? sprite : sprite.substr(cut + 1);
}
}  // namespace

BackGroundController::BackGroundController() {
    FillMainTable(uiColor);
    FillVipTable(uiColorVip);
}

void BackGroundController::Awake() {
    // The first controller stays the shared instance; a later one does not replace it.
    if (!Instance) Instance = this;
    if (!assetBundleController) {
        auto* store = node()->GetComponent<AssetBundleController>();
        if (!store) store = node()->AddComponent<AssetBundleController>();
        assetBundleController = eng::HandleOf(store);
    }
}

void BackGroundController::Start() {
    // The store is initialised one frame after Start, so its pictures cannot be relied on before
    // that.
    Timer::WaitFrame(this, 1, [this] {
        if (camMain)
            camMain->orthographicSize = ResolutionFixed3D::instance ? ResolutionFixed3D::instance->GetSizeCam() : 11.f;
        if (auto* store = assetBundleController.get()) store->Init();
        for (auto* cam : {camRenBgCur.get(), camRenBGNext.get()})
            if (cam) cam->node()->SetActive(false);
    });
}

void BackGroundController::OnDestroy() {
    // Tweens::KillAll is not limited to this object's tweens, so a duplicate controller must leave
    // without reaching it.
    if (Instance != this) return;
    Instance = nullptr;
    eng::Tweens::KillAll();
}

int BackGroundController::CurIdBg() const {
    auto* store = assetBundleController.get();
    return store ? store->GetCurIdBg() : 0;
}

// Offline, or for an id without an entry, the colours come from entry -1.
std::string BackGroundController::GetColor() const {
    if (Online())
        if (auto it = uiColor.find(CurIdBg()); it != uiColor.end()) return it->second;
    auto it = uiColor.find(-1);
    return it != uiColor.end() ? it->second : "2_1";
}

std::string BackGroundController::GetVipColor() const {
    if (Online()) {
        // Integer division gives one key per 50 steps of progress: world 1, sub-world 2, level 5
        // is 175 / 50 = 3, hence "2_4". Key 0 has no entry in the table, so the first 50 steps use
        // the fallback -1.
        int key = (Prefs::unlockedWorldVipPuzzle() * 150 + CPlayerPrefs::GetInt("unlocked_sub_worldVipPuzzle") * 10 +
                   CPlayerPrefs::GetInt("unlocked_levelVipPuzzle")) /
                  50;
        if (key > Const::MAX_VIP_BG) key = Prefs::RandomVipBGCurr();
        if (auto it = uiColorVip.find(key); it != uiColorVip.end()) return it->second;
    }
    auto it = uiColorVip.find(-1);
    return it != uiColorVip.end() ? it->second : "1_2";
}

// A first number of 1 gives black empty cells; other values, including the 0 of an unreadable
// entry, give white.
eng::Color BackGroundController::EmptyColorOf(const std::string& entry) {
    return SplitEntry(entry).first == 1 ? eng::Color(0, 0, 0, 1) : eng::Color(1, 1, 1, 1);
}

eng::Color BackGroundController::FilledColorOf(const std::string& entry) {
    static const char* const hex[] = {"#5485f3", "#4673a7", "#2b5492", "#467f2d", "#3a3f8c", "#f3b22e"};
    int b = SplitEntry(entry).second;
    // Numbers 1 to 6 pick from the list, so "2_5" gives #3a3f8c. Others, such as the 7 in "2_7",
    // take the last colour.
    return HexToColor(b >= 1 && b <= 6 ? hex[b - 1] : "#c95235");
}

eng::Color BackGroundController::CellEmpty() const { return EmptyColorOf(GetColor()); }
eng::Color BackGroundController::FilledCell() const { return FilledColorOf(GetColor()); }
eng::Color BackGroundController::CellEmptyVip() const { return EmptyColorOf(GetVipColor()); }
eng::Color BackGroundController::FilledCellVip() const { return FilledColorOf(GetVipColor()); }

// "#f3b22e" becomes 243, 178 and 46 over 255, about (0.95, 0.70, 0.18), with alpha 1. A missing or
// malformed pair counts as 0, so a short string is logged but still yields a colour.
eng::Color BackGroundController::HexToColor(std::string hex) {
    hex.erase(std::remove(hex.begin(), hex.end(), '#'), hex.end());
    auto byte = [&](size_t at) -> float {
        if (at + 2 > hex.size()) return 0;
        try {
            size_t used = 0;
            int v = std::stoi(hex.substr(at, 2), &used, 16);
            // stoi stops at the first bad digit and would read "1g" as 1; checking the used length
            // rejects such a pair.
            return used == 2 ? v / 255.f : 0;
        } catch (...) {
            return 0;
        }
    };
    if (hex.size() < 6) MyLog::LogError("[BG] HexToColor: bad colour \"" + hex + "\"");
    return {byte(0), byte(2), byte(4), 1};
}

void BackGroundController::InitCamOrthographicSize(float ratioCanvas) {
    auto* res = ResolutionFixed3D::instance;
    float size = res ? res->GetSizeCam() : 11.f;
    // The canvas factor is left out for RatioOthers. Without a ResolutionFixed3D it applies to the
    // default: 11 times 1.2 gives 13.2.
    if (!res || res->currRatio != ResolutionFixed3D::Ratio::RatioOthers) size *= ratioCanvas;
    for (auto* cam : {camRenBgCur.get(), camRenBGNext.get()})
        if (cam) cam->orthographicSize = size;
}

std::string BackGroundController::GetPreviousTitleChapter() const {
    // Clamped at 0, so on background 0 the previous title equals the current one.
    return DataMiniGame::instance ? DataMiniGame::instance->GetTextChapter(std::max(0, CurIdBg() - 1)) : "";
}
std::string BackGroundController::GetCurrentTitleChapter() const {
    return DataMiniGame::instance ? DataMiniGame::instance->GetTextChapter(CurIdBg()) : "";
}
std::string BackGroundController::GetNextTitleChapter() const {
    return DataMiniGame::instance ? DataMiniGame::instance->GetTextChapter(CurIdBg() + 1) : "";
}

void BackGroundController::FetchBg() {
    if (auto* store = assetBundleController.get()) store->FetchBg();
}
void BackGroundController::FetchBgVip() {
    if (auto* store = assetBundleController.get()) store->FetchBgVip();
}
void BackGroundController::FetchBgNext() {
    if (ConfigController::UnlockedLevel() < 2) return;
    MyLog::Log("Fetch BG Next");
    if (auto* store = assetBundleController.get()) store->FetchBgNext();
}

// Without a picture change the store fades at once. With one, the fade waits until the chapter
// effect calls back. A missing store still leads to callBack, so the caller's flow goes on.
void BackGroundController::FaderInBG(Callback callBack, bool isChangeBG) {
    _hasFaderInBG = true;
    _isChangeBG = isChangeBG;
    auto* store = assetBundleController.get();
    if (!isChangeBG) {
        for (auto* cam : {camRenBgCur.get(), camRenBGNext.get()})
            if (cam) cam->node()->SetActive(false);
        if (store) store->FaderInBG(std::move(callBack), false);
        else if (callBack) callBack();
        return;
    }
    for (auto* cam : {camRenBgCur.get(), camRenBGNext.get()})
        if (cam) cam->node()->SetActive(true);
    // Set before the effect starts, since the step after it copies this sprite to the main
    // picture.
    if (store && bgNextRenSpr) bgNextRenSpr->sprite = store->GetSpriterNext();
    // The effect may finish after this controller is gone, so the step holds a handle instead of
    // this. In that case it stops without calling callBack.
    auto self = eng::HandleOf(this);
    Callback then = [self, callBack] {
        auto* me = self.get();
        if (!me) return;
        auto* st = me->assetBundleController.get();
        if (st && st->mainBgSprRen && me->bgNextRenSpr) st->mainBgSprRen->sprite = me->bgNextRenSpr->sprite;
        if (st) st->FaderInBG(callBack, true);
        else if (callBack) callBack();
    };
    // The gameplay screen plays the chapter change and goes on at its end.
    if (auto* mc = MainController::instance)
        mc->EffectChangeChapter(std::move(then));
    else
        then();
}

void BackGroundController::FaderOutBG(Callback callBack) {
    // With no fade-in outstanding there is nothing to undo, so the caller continues at once.
    if (!_hasFaderInBG) {
        if (callBack) callBack();
        return;
    }
    auto self = eng::HandleOf(this);
    auto done = [self, callBack] {
        // The flag falls when the fade-out reports its end, so HasFaderInBG stays true while it
        // runs. Unlike in FaderInBG, callBack still runs if the controller has gone.
        if (auto* me = self.get()) me->_hasFaderInBG = false;
        if (callBack) callBack();
    };
    if (auto* store = assetBundleController.get()) store->FaderOutBG(done);
    else done();
}

bool BackGroundController::CheckEffect(const std::string& idEffect) {
    int id = CurIdBg();
    if (id >= kNoEffectFrom) return false;
    // Filled here when empty; LoadEffectBackground overwrites it for the background it loads.
    if (currentEffect.empty() && id >= 0) currentEffect = backgroundEffect[id];
    // This is a substring test: "2" matches both "2-6" and "2_1-4".
    return currentEffect.find(idEffect) != std::string::npos;
}

void BackGroundController::LoadEffectBackground(bool isNextChapter) {
    // The effects' canvases draw through the scene's camera (each scene brings its own).
    if (!camMain) camMain = eng::HandleOf(eng::Camera::main());
    auto* store = assetBundleController.get();
    if (!store || !store->mainBgSprRen || !bgNextRenSpr) return;
    const std::string mainSpr = store->mainBgSprRen->sprite, nextSpr = bgNextRenSpr->sprite;
    if (mainSpr.empty() || nextSpr.empty()) return;
    if (MemoryManager::Instance && MemoryManager::Instance->IsDeviceLevelMedium()) return;
    int id = CurIdBg();
    // Effects load in two cases: a real picture is showing and no effects are listed yet, or a
    // chapter change is bringing in a real picture while the default bg_main still shows.
    bool go = (id >= 0 && id < kNoEffectFrom && backgroundEffectList.empty() && LastPart(mainSpr) != "bg_main") ||
              (isNextChapter && LastPart(nextSpr) != "bg_main" && LastPart(mainSpr) == "bg_main");
    // The second case above does not check the id, which is about to index backgroundEffect.
    if (!go || id < 0 || id >= kNoEffectFrom) return;
    currentEffect = backgroundEffect[id];
    // Needs currentEffect from the line above, or it would test the previous background. At a
    // chapter change, backgrounds 1 and 2 stop here.
    if (CheckEffect("2") && isNextChapter) return;
    // "2_1-4" loads E_2_1 and E_4. A template that is missing is logged and skipped, and the rest
    // still load.
    for (const auto& effectId : eng::Strings::Split(currentEffect, '-')) {
        const std::string path = "BG/Effect/E_" + effectId;
        eng::Node* fx = eng::Templates::Has(path) ? eng::Templates::Instantiate(path, node()) : nullptr;
        if (!fx) {
            MyLog::Log("Load effect background is fail!");
            continue;
        }
        backgroundEffectList.push_back(eng::HandleOf(fx));
    }
}

// The order goes to the first kind of drawer found, tried from canvas to water. Raising also fades
// the effect in from transparent over timeFade; lowering makes it opaque at once.
void BackGroundController::ChangeLayerEffect(bool up, float timeFade) {
    const int order = up ? 9 : 7;
    for (auto& h : backgroundEffectList) {
        eng::Node* fx = h.get();
        if (!fx) continue;
        if (auto* canvas = fx->GetComponentInChildren<eng::Canvas>(true)) canvas->sortingOrder = order;
        else if (auto* ps = fx->GetComponentInChildren<eng::ParticleSystem>(true)) ps->sortingOrder = order;
        else if (auto* bird = fx->GetComponentInChildren<BirdEffectController>(true)) bird->ChangeLayerEffect(up);
        else if (auto* water = fx->GetComponentInChildren<WaterEffectController>(true)) water->ChangeLayerEffect(up);
        if (auto* group = fx->GetComponentInChildren<eng::CanvasGroup>(true)) {
            if (up) {
                group->alpha = 0;
                eng::Tweens::Fade(group, 1.f, timeFade);
            } else {
                group->alpha = 1;
            }
        }
    }
}

void BackGroundController::ClearEffectBackground() {
    for (auto& h : backgroundEffectList)
        if (auto* fx = h.get()) fx->Destroy();
    // LoadEffectBackground tests this list for being empty, so dead handles left in it would block
    // the next load for a showing picture.
    backgroundEffectList.clear();
}

// Affects god rays alone; the effect nodes stay alive and listed.
void BackGroundController::OffEffect() {
    for (auto& h : backgroundEffectList)
        if (auto* fx = h.get())
            if (auto* ray = fx->GetComponentInChildren<GodRayController>(true)) ray->OffEffect();
}

// ---- chapter titles ----

void DataMiniGame::Awake() {
    if (!instance) instance = this;
    // Titles parsed before Awake are kept.
    if (!textAssetChapter.empty() && lstTextChapter.empty()) Parse(textAssetChapter);
}

void DataMiniGame::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// "01_Green_Meadowxxwhitexx.jpg" loses "01_", then its last 13 characters as the marker, and
// leaves the title "Green Meadow".
void DataMiniGame::Parse(const std::string& text) {
    lstTextChapter.clear();
    const size_t markLen = baseStr.size();
    for (auto line : eng::Strings::Split(Trim(text), '\n')) {
        std::string s = Trim(line);
        // A line too short to hold a title still adds a row, because the row's position is the
        // background id.
        s = s.size() > 3 ? s.substr(3) : "";
        std::string marker = s.size() >= markLen ? s.substr(s.size() - markLen) : s;
        std::string title = s.substr(0, s.size() - marker.size());
        std::transform(marker.begin(), marker.end(), marker.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        InforBG info;
        // The search ignores case, as the marker was lowered above; a marker containing "white"
        // gives false.
        info.isBGWhite = marker.find("white") == std::string::npos;
        std::replace(title.begin(), title.end(), '_', ' ');
        title.erase(std::remove(title.begin(), title.end(), '/'), title.end());
        info.title = title;
        lstTextChapter.push_back(std::move(info));
    }
}

std::string DataMiniGame::GetTextChapter(int curIdBG) const {
    const int n = int(lstTextChapter.size());
    // An id equal to the row count passes and wraps to row 0, so GetNextTitleChapter still finds a
    // title on the last row. With 10 rows, id 10 reads row 0 and id 11 gives an empty string.
    if (n == 0 || n < curIdBG || curIdBG < 0) return "";
    return TitleIn(lstTextChapter[curIdBG % n].title, LanguageControl::CurrentId());
}

std::string DataMiniGame::TitleIn(const std::string& title, int id) {
    // Language 0 takes the title as it was parsed, with no table lookup.
    if (id == 0) return title;
    const auto& names = l10n::LanguageTable::Shipped(TITLES_TABLE);
    // The full title is tried first, so a numbered title with its own row takes that translation.
    if (const std::string* s = names.Find(title, id)) return *s;
    // A later round of the same place: the name, then a Roman number.
    size_t space = title.find_last_of(' ');
    if (space == std::string::npos || space + 1 == title.size()) return title;
    std::string_view number = std::string_view(title).substr(space + 1);
    // The last word counts as a number if it consists of I, V and X. "Green Meadow" ends in
    // "Meadow", so without its own row it stays English.
    if (number.find_first_not_of("IVX") != std::string_view::npos) return title;
    const std::string* s = names.Find(title.substr(0, space), id);
    return s ? *s + " " + std::string(number) : title;
}

InforBG DataMiniGame::GetInforBG(int index) const {
    if (lstTextChapter.empty()) return {};
    // Out-of-range indexes are clamped, not wrapped: with 10 rows, 12 reads row 9 and -1 reads row
    // 0. With no rows the result has an empty title and isBGWhite true.
    return lstTextChapter[std::clamp(index, 0, int(lstTextChapter.size()) - 1)];
}

void AnimEffectChapter::SetTextTitleText() {
    auto* bg = BackGroundController::Instance;
    if (!bg) return;
    // The store's current id already stands for the new chapter here, so the old title is the one
    // before it.
    if (auto* t = currentText.get()) t->text = bg->GetPreviousTitleChapter();
    if (auto* t = nextText.get()) t->text = bg->GetCurrentTitleChapter();
}
