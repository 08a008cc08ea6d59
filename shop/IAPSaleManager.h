// The model and clock of the timed sale packs: which pack's sale runs and how long is left, when
// a new run opens (a repeating check and the level-start check), the starter kit at its level,
// and the remove-ads sale's timers. Everything is kept as stored moments and read on demand.
#pragma once
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "foundation/DialogTypes.h"

enum class PackSaleIAP { NONE = 0, START_PACK = 1, DOUBLE_COIN = 2, SUPER_BUNDLE = 3, EPIC_BUNDLE = 4, BIGEST_SALE_EVER = 5 };

// "NONE", "START_PACK" ...; its lower-case form prefixes the pack's stored keys.
const char* PackSaleName(PackSaleIAP pack);
std::string PackSaleKey(PackSaleIAP pack);

struct PackIAPModel {
    PackSaleIAP packSaleIAP = PackSaleIAP::NONE;
    float price = 0;
    std::string valueSale;
    int saleTime = 0;      // hours a run lasts
    bool isOnly = false;   // while it runs no other pack opens or shows
    int levelStart = 0;    // 1-based
    int repeat = 0;        // > 0: comes back after its cooldown
    int cooldownTime = 0;  // hours between the end of a run and the next
    int numCanBuy = 0;     // purchases allowed in one run

    PackIAPModel() = default;
    PackIAPModel(PackSaleIAP pack, float price, std::string valueSale, int saleTime, bool isOnly, int levelStart,
                 int repeat, int cooldownTime, int numCanBuy)
        : packSaleIAP(pack), price(price), valueSale(std::move(valueSale)), saleTime(saleTime), isOnly(isOnly),
          levelStart(levelStart), repeat(repeat), cooldownTime(cooldownTime), numCanBuy(numCanBuy) {}
};

class IAPSaleManager : public eng::Component {
public:
    using OnSale = eng::Event<>;
    static inline IAPSaleManager* Instance = nullptr;
    // Raised after the level-start check has opened the automatic sale dialog.
    static inline OnSale OnShowDialogSale;

    std::vector<PackSaleIAP> PackSales;  // the packs the automatic sale dialog presents
    bool AutoShowDialogSale = false;
    std::string TextTimeStaterSale, TextTimeDoubleSale, TextTimeBigestSale, TextTimeSuperSale, TextTimeEpicSale,
        TextTimeSpecialSale, TextTimeRemoveAdsSale;

    void InitModel();
    std::optional<PackIAPModel> GetPackIAPModel(PackSaleIAP pack) const;
    const std::vector<PackIAPModel>& Models() const { return _packModels; }

    bool CheckTimeShowSale(PackSaleIAP pack);
    bool CheckTimeShowSale(DialogType type);
    bool IsSaleReady(PackSaleIAP pack) const;
    bool IsSaleReady(DialogType type) const;
    bool CheckTimeSaleUnique();
    bool CheckTimeSaleOffer();
    void SetActiveSalePack(PackSaleIAP pack);
    void ShowDialogSale(DialogType type);
    bool CheckShowSaleInMain(int currentPlayingLevel);
    void CheckActiveSalePack();

    // The stored end and next-start keys of a pack ("" when it has none).
    static const char* EndKey(PackSaleIAP pack);
    static const char* NextKey(PackSaleIAP pack);

    std::string TypeName() const override { return "IAPSaleManager"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Running when at least 1 s is left before the stored end; `text` then gets the time left.
    static bool Running(const std::string& storedEnd, std::string& text);
    std::vector<PackIAPModel> _packModels;
    std::vector<PackIAPModel> _repeatPacks;
};
