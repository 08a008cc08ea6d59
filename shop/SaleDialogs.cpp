// The automatic sale dialog, the single-offer sale dialogs and the remove-ads dialog.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "online/UserDetectController.h"
#include "shell/AssetBundleController.h"
#include "shell/BannerSaleConfig.h"
#include "shell/DialogControllerNew.h"
#include "shell/MemoryManager.h"
#include "shop/IAPSaleManager.h"
#include "shop/ItemShop.h"
#include "shop/ProductAnalytics.h"
#include "shop/Purchaser.h"
#include "shop/RemoveAdsDialog.h"
#include "shop/SaleDialog.h"
#include "shop/SaleIAPDialog.h"
#include "shop/ShopAnalytics.h"
#include "shop/ShopScreens.h"

using ShopCards::SetText;

namespace {
constexpr const char* kSpecialX3 = "<size=51>X3</size>\n";
constexpr const char* kSpecialX2 = "<size=51>X2</size>\n";
}  // namespace

namespace {
// Both the start and the cancel of the repeating call use this name, so they must stay the same.
constexpr const char* kCountDown = "CountDown";

// The same test guards both pausing and resuming, so outside a running mini game the sale dialogs
// touch neither.
bool MiniGameRuns() {
    return ConfigController::instance && ConfigController::instance->playMode == PlayMode::MINIGAME &&
           MainController::instance;
}
void SetShown(const eng::Handle<eng::Node>& n, bool shown) {
    if (auto* node = n.get()) node->SetActive(shown);
}
// Hands the purchaser the node its gold starts from. A dialog without a node of its own for this
// uses itself.
void SetPostMoveGold(const eng::Handle<eng::Node>& posMoveGold, eng::Node* self) {
    if (Purchaser::instance) Purchaser::instance->posMoveGold = posMoveGold ? posMoveGold : self->handle();
}
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}
// "#RRGGBB" or "RRGGBB" (optionally with alpha); white for anything else.
eng::Color HexToColor(const std::string& hex) {
    std::string h = hex.empty() || hex[0] != '#' ? hex : hex.substr(1);
    unsigned r = 255, g = 255, b = 255, a = 255;
    // Length and digits are checked first, so the conversions below cannot throw. "#FF8000" gives
    // 255, 128, 0 and keeps alpha at 255; "FF800080" also sets alpha to 128.
    if ((h.size() == 6 || h.size() == 8) && std::all_of(h.begin(), h.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        r = unsigned(std::stoul(h.substr(0, 2), nullptr, 16));
        g = unsigned(std::stoul(h.substr(2, 2), nullptr, 16));
        b = unsigned(std::stoul(h.substr(4, 2), nullptr, 16));
        if (h.size() == 8) a = unsigned(std::stoul(h.substr(6, 2), nullptr, 16));
    } else if (!hex.empty()) {
        MyLog::Log("[SALE] colour is no hex text: " + hex);
    }
    return eng::Color::FromRGBA8(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
}
// Returns a valid row index of Const::OptionSpecial for whatever the configuration holds. Text
// that is no number, or too large for an int, gives 0; with four rows, "7" gives 3 and "-1" gives
// 0. The table needs at least one row for the clamp to be valid.
int SpecialOption(const BannerSaleConfig& config) {
    int option = 0;
    try {
        option = std::stoi(config.option);
    } catch (...) {
        MyLog::Log("[SALE] special sale option is no number: " + config.option);
    }
    return std::clamp(option, 0, int(Const::OptionSpecial.size()) - 1);
}
}  // namespace

// --- SaleDialog ---

void SaleDialog::Awake() {
    Dialog::Awake();
    // The impression tracker stays off until the dialog has finished showing, and Close turns it
    // off again.
    if (auto* tracker = checkImpression.get()) tracker->node()->SetActive(false);
}

void SaleDialog::AddCard(ItemShop* card) {
    // Init comes first because it may deactivate the card, and an inactive card must add no
    // height. Two shown cards of 180 add 185 each, 370 in all.
    card->Init();
    if (!card->node()->activeSelf()) return;
    lastVisible = eng::HandleOf(card);
    contentHeight += card->node()->size().y + 5;
}

void SaleDialog::Start() {
    Dialog::Start();
    contentHeight = 0;
    lastVisible.reset();
    // Scrolling stays off until FitPanel knows whether the cards overflow the panel.
    if (auto* scroll = scrollRect.get()) scroll->SetEnabled(false);
    auto* sales = IAPSaleManager::Instance;
    // An automatic opening shows only the packs the sale manager listed in PackSales. Any other
    // opening lets each card's Init decide.
    if (sales && sales->AutoShowDialogSale) {
        for (auto& h : itemSales) {
            auto* card = h.get();
            if (!card) continue;
            bool presented = std::find(sales->PackSales.begin(), sales->PackSales.end(), card->packSaleIAP) != sales->PackSales.end();
            if (presented)
                AddCard(card);
            else
                card->node()->SetActive(false);
        }
        // Used up here, so the next opening is treated as automatic only if the flag is set again.
        sales->AutoShowDialogSale = false;
    } else {
        for (auto& h : itemSales)
            if (auto* card = h.get()) AddCard(card);
    }
    // The player cannot close the dialog until it has finished showing.
    if (auto* close = closeButton.get()) close->interactable = false;
    onDialogCompleteShowing.Subscribe(lifetime(), [this] {
        if (auto* tracker = checkImpression.get()) tracker->node()->SetActive(true);
        if (auto* close = closeButton.get()) close->interactable = true;
    });
    if (auto* bg = background.get()) {
        bg->alpha = 0;
        // The fade takes 80% of the show animation, and at least 0.01 seconds so the duration is
        // never zero. The background is set as its target so that OnDisable can end it.
        eng::Tweens::FromTo<float>([h = background](float a) {
            if (auto* g = h.get()) g->alpha = a;
        }, 0.f, 1.f, std::max(0.01f, 0.8f * showAnimation)).SetTarget(bg, bg->lifetime());
    }
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerUp(false, nullptr);
    if (MiniGameRuns()) ShopScreens::PauseMiniGame(true);
    Timer::WaitFrame(this, 1, [this] { FitPanel(); });
}

// Runs one frame after Start. Cards adding up to 370 give a panel of 90 + 370 = 460, below 850, so
// it shrinks and scrolling stays off. At exactly 850 the panel is neither resized nor scrolled.
void SaleDialog::FitPanel() {
    if (baseHeight + contentHeight < maxHeight && lastVisible)
        if (auto* panel = backgroundRect.get()) {
            panel->SetSize({panel->size().x, baseHeight + contentHeight});
            panel->anchoredPosition = {0, -maxHeight * 0.5f};
        }
    if (auto* scroll = scrollRect.get()) {
        scroll->SetEnabled(contentHeight + baseHeight > maxHeight);
        if (auto* content = scroll->content.get()) content->anchoredPosition = {0, 0};
    }
}

void SaleDialog::ClickBuyProduct(PlacementIAP placementIAP, bool isRemoveAds) {
    PlayButton();
    // Ads already removed must not be bought twice, so the click ends before it reaches the store.
    if (isRemoveAds && CUtils::IsAdsRemoved()) {
        MyLog::Log("Failed : Remove Ads");
        return;
    }
    if (Purchaser::instance) Purchaser::instance->ClickBuyProduct(placementIAP, false, isRemoveAds, nullptr);
}

// Refreshes the card labels only; the cards are not counted again and the panel is not refitted.
void SaleDialog::UpdateUI() {
    for (auto& h : itemSales)
        if (auto* card = h.get()) card->InitLabel();
}

void SaleDialog::Close() {
    Dialog::Close();
    if (auto* tracker = checkImpression.get()) tracker->node()->SetActive(false);
    if (MiniGameRuns()) ShopScreens::PauseMiniGame(false);
}

void SaleDialog::OnDisable() {
    if (auto* bg = background.get()) eng::Tweens::KillTweensOf(bg);
    // The dialog is on its way out: the indicator is lowered by the flight service.
    if (MonoUtils::instance) Timer::Schedule(MonoUtils::instance, 0.5f, [] {
            // Scheduled on MonoUtils because this dialog may be gone half a second later. The
            // instance is checked again since it may have gone as well.
            if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
        });
}

// --- SaleIAPDialog ---

std::string SaleIAPDialog::FormatTimeEndEndLess(eng::TimeSpan span) {
    // Shows the two largest units, or seconds alone below a minute: 93,784 seconds give 1 day and
    // 2 hours, 3,700 seconds 1 hour and 1 minute, 125 seconds "2m 5s". A span already past reads
    // as zero, not as a negative time.
    const std::string dayUnit = DialogControllerNew::DayUnit(), hourUnit = DialogControllerNew::HourUnit();
    if (span.TotalSeconds() < 0) return "0" + dayUnit + " 0" + hourUnit + " 0m";
    int d = span.Days(), h = span.Hours(), m = span.Minutes(), s = span.Seconds();
    if (d > 0) return std::to_string(d) + dayUnit + " " + std::to_string(h) + hourUnit;
    if (h > 0) return std::to_string(h) + hourUnit + " " + std::to_string(m) + "m";
    if (m > 0) return std::to_string(m) + "m " + std::to_string(s) + "s";
    return std::to_string(s) + "s";
}

void SaleIAPDialog::Start() {
    Dialog::Start();
    if (hasCountDownTime) {
        // Fills the label at once; the repeating call would leave it unset for the first second.
        CountDown();
        InvokeRepeating(kCountDown, 1.f, 1.f, [this] { CountDown(); });
    }
    // The first CountDown may have closed the dialog. Going on would raise the indicator and pause
    // the mini game after the Close that undoes both.
    if (!isShowing) return;
    FillTexts();
    if (!isShowing) return;  // a special sale without its banner closed itself
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerUp(false, nullptr);
    if (MiniGameRuns()) ShopScreens::PauseMiniGame(true);
}

void SaleIAPDialog::FillTexts() {
    auto setTitle = [this](const std::string& text) {
        if (auto* t = title.get()) t->text = text;
    };
    switch (dialogType) {
        case DialogType::SaleStarterKit:
            SetText(valueGoldText, "x1000");
            SetText(hintText, "x5");
            SetText(pickUpText, "x5");
            SetText(flashText, "x20");
            SetText(beeText, "x20");
            SetText(labelSaleTxt, ShopText::MoreBreakLine(300));
            break;
        case DialogType::SaleDoubleGold: {
            // Players who have bought before get three times the 1200 coins, 3600, and the others
            // twice, 2400. The label and the background follow the same choice.
            bool triple = UserDetectController::IsUserBuyIAP();
            setTitle(triple ? "TRIPLE COINS SALE" : "DOUBLE COINS SALE");
            SetText(valueGoldText, "1200");
            SetText(valueGoldSaleText, triple ? "3600" : "2400");
            SetText(labelSaleTxt, triple ? "3X" : "2X");
            SetShown(bg_200, !triple);
            SetShown(bg_400, triple);
            break;
        }
        case DialogType::SaleSpecial: {
            // Every option node is switched off first, so only the configured one can be visible.
            for (auto& o : options)
                if (o) o->SetActive(false);
            AssetBundleController* banners = AssetBundleController::Instance();
            std::string banner = banners ? banners->GetBannerSaleInDialog() : "";
            const auto& config = AssetBundleController::BannerSaleConfigHeld();
            // The offer cannot be drawn without both its banner and its configuration. Start
            // checks isShowing after this call and stops there.
            if (banner.empty() || !config) {
                MyLog::Log("[SALE] special sale without its banner or configuration");
                Close();
                return;
            }
            if (MemoryManager::Instance && MemoryManager::Instance->IsDeviceLevelLow()) setTitle(Upper(config->eventName));
            if (auto* img = bgImage.get()) img->sprite = banner;
            if (auto* border = borderBox.get()) border->color = HexToColor(config->color);
            int option = SpecialOption(*config);
            // The index is valid for the reward table, but the dialog may hold fewer option nodes,
            // so it is checked against them too.
            if (option < int(options.size()) && options[size_t(option)]) options[size_t(option)]->SetActive(true);
            const auto& row = Const::OptionSpecial[size_t(option)];
            SetText(rewardText2, std::to_string(row[0].second));
            SetText(rewardText3, std::to_string(row[1].second));
            bool x3 = DialogControllerNew::instance && DialogControllerNew::instance->IsSpecialX3();
            // The multiplier stands out above the word.
            const std::string markup = x3 ? kSpecialX3 : kSpecialX2;
            SetText(labelSale, markup + ShopText::Get("sale_special_value"));
            SetText(rewardText1, x3 ? "4000" : "2500");
            break;
        }
        case DialogType::SaleRemoveAds:
            setTitle(Upper("remove ads sale"));
            // The amount goes into the label's own text, so that text must contain "{0}". Once
            // filled, a second pass finds nothing to replace.
            if (auto* t = goldRemoveAdsText.get()) t->text = Replace(t->text, "{0}", "600");
            SetShown(timeBlock, true);
            break;
        case DialogType::SaleBigest: {
            bool x2 = Prefs::IsX2BigestSale();
            SetText(priceText, ShopText::Get(x2 ? "sale_biggest_value_400" : "sale_biggest_value_200"));
            SetShown(bg_200, !x2);
            SetShown(bg_400, x2);
            break;
        }
        // Any type not listed above is presented as the super sale.
        default:
            setTitle("SUPER SALE");
            SetText(labelSaleTxt, ShopText::Get("sale_super_value"));
            SetText(valueGoldText, "x3000");
            break;
    }
}

void SaleIAPDialog::CountDown() {
    auto* sales = IAPSaleManager::Instance;
    // A tick that arrives after the dialog closed must not touch the label or close it a second
    // time.
    if (!isShowing) return;
    // When the sale ends, or without a sale manager, the dialog closes itself. This stands before
    // the label check, so a dialog without a time label closes on time as well.
    if (!sales || !sales->CheckTimeShowSale(dialogType)) {
        CancelInvoke(kCountDown);
        Close();
        return;
    }
    if (!textTime) return;
    auto* cycle = DialogControllerNew::instance;
    std::string text;
    switch (dialogType) {
        case DialogType::SaleStarterKit: text = sales->TextTimeStaterSale; break;
        case DialogType::SaleDoubleGold:
            // The time left is the stored end minus the current time, worked out afresh on each
            // tick.
            text = ShopText::Get("sale_end_in") + FormatTimeEndEndLess(CUtils::ConvertStringToDateTime(CUtils::GetTimeOffDoubleGoldSale()) -
                                                      eng::Clock::Now());
            break;
        case DialogType::SaleSpecial:
            // If the day cycle is absent or says the special sale is over, the text stays empty
            // and the label is blanked.
            if (cycle && cycle->CheckTimeShowSale(DialogType::SaleSpecial)) text = cycle->TextTimeSpecialSaleShort();
            break;
        case DialogType::SaleRemoveAds: text = sales->TextTimeRemoveAdsSale; break;
        case DialogType::SaleBigest:
            // The day cycle keeps the biggest sale's end under its own key; without it the sale
            // manager's own time text is shown.
            text = cycle && cycle->CheckTimeShowSale(DialogType::SaleBigest) ? cycle->TextTimeBigestSaleShort()
                                                                              : sales->TextTimeBigestSale;
            break;
        // Other dialog types keep the label text they have.
        default: return;
    }
    textTime->text = text;
}

void SaleIAPDialog::ClickBuyProduct() {
    PlayButton();
    if (Purchaser::instance)
        Purchaser::instance->ClickBuyProduct(placementIAP, isSale, dialogType == DialogType::SaleRemoveAds, nullptr);
    InitGoldMoveCoin();
}

void SaleIAPDialog::InitGoldMoveCoin() { SetPostMoveGold(posMoveGold, node()); }

void SaleIAPDialog::ShowToastConnectInterNet() { ShopCards::Toast(ShopText::Get("iap_text_check_internet")); }

void SaleIAPDialog::Close() {
    // Read before the base class closes the dialog. Close can be called more than once, and only
    // the call that finds it showing lowers the indicator, releases the banner and resumes the
    // mini game.
    bool wasShowing = isShowing;
    Dialog::Close();
    if (!wasShowing) return;
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
    if (AssetBundleController* banners = AssetBundleController::Instance()) banners->ClearMemoryBannerSaleInDialog();
    if (MiniGameRuns()) ShopScreens::PauseMiniGame(false);
}

// --- RemoveAdsDialog ---

void RemoveAdsDialog::Start() {
    Dialog::Start();
    // An owner of remove-ads sees the dialog without its buy button.
    if (CUtils::IsAdsRemoved()) SetShown(_btnBuyRemoveAds, false);
}

void RemoveAdsDialog::ClickBuyProduct() {
    // Checked again at the click because ads may have been removed since the dialog opened. The
    // player then gets a message and the store is not asked.
    if (!CUtils::IsAdsRemoved()) {
        if (Purchaser::instance) Purchaser::instance->ClickBuyProduct(PlacementIAP::REMOVE_ADS_IN_DIALOG, false, true, nullptr);
        InitGoldMoveCoin();
    } else {
        ShopCards::Toast(ShopText::Get("iap_removeAds_success"));
    }
}

void RemoveAdsDialog::TurnOffButtonRemoveAds() { SetShown(_btnBuyRemoveAds, false); }

void RemoveAdsDialog::ShowToatRemoveAdsSuccess() {
    // Stays silent while ads are not removed, so calling it without a completed purchase announces
    // nothing.
    if (CUtils::IsAdsRemoved()) ShopCards::Toast(ShopText::Get("iap_removeAds_success"));
}

void RemoveAdsDialog::InitGoldMoveCoin() { SetPostMoveGold(posMoveGold, node()); }

void RemoveAdsDialog::ShowToastConnectInterNet() { ShopCards::Toast(ShopText::Get("iap_text_check_internet")); }
