// The one place that opens dialogs: a dialog is asked for by its DialogType and a DialogShow
// option, and the open dialogs are kept on a stack so that closing the top one brings back the
// one beneath.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "foundation/Dialog.h"
#include "foundation/DialogTypes.h"

class ShopDialog;
class VipDialog;
class LuckySpinDialog;
class MiniGameDialog;
class PiggyBankDialog;
class RemoveAdsDialog;
class AchievementDialog;
class SaleIAPDialog;

class DialogController : public eng::Component {
public:
    static inline DialogController* instance = nullptr;

    eng::Handle<Dialog> current;
    // Template path per DialogType (empty: no template in this scene).
    std::array<std::string, kDialogTypeCount> baseDialogs{};
    eng::Event<> onDialogsOpened;
    eng::Event<> onDialogsClosed;
    std::vector<eng::Handle<Dialog>> dialogs;  // back = top

    bool IsWatchVideoX2 = false;
    bool ShowVipDialogFromShop = false;
    bool ShowVipDialogFromResub = false;
    bool IsBuyVipFromResub = false;
    bool IgnoreViewItemVip = false;

    static const std::array<std::string, 18> MessageNotify;

    void ShowDialog(DialogType type, DialogShow option = DialogShow::REPLACE_CURRENT);
    void ShowDialog(int type);
    void ShowDialog(Dialog* dialog, DialogShow option = DialogShow::REPLACE_CURRENT);
    Dialog* GetDialog(DialogType type);
    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const { return bool(current); }
    bool IsDialogShowing(DialogType type) const { return current && current->dialogType == type; }
    template <class T>
    T* GetCurrentAs() const {
        return current ? dynamic_cast<T*>(current.get()) : nullptr;
    }
    // The current dialog when it is of that kind (or derives from it), else null.
    ShopDialog* GetShopDialog() const;
    VipDialog* GetVipDialog() const;
    LuckySpinDialog* GetLuckySpinDialog() const;
    MiniGameDialog* GetMiniGameDialog() const;
    PiggyBankDialog* GetPiggyBankDialog() const;
    RemoveAdsDialog* GetRemoveAdsDialog() const;
    AchievementDialog* GetAchievementDialog() const;
    SaleIAPDialog* GetSaleIAPDialog() const;
    void OnOneDialogOpened(Dialog*) {}
    void OnOneDialogClosed(Dialog* dialog);
    void DialogCloseOnTop(Dialog* dialog);
    void CleanUpDialog();
    bool CheckShowNotifyQuest(NotifyType) const { return false; }

    // The resource path loaded on first use for the fifteen lazily loaded slots, else "".
    static const char* FirstUsePath(int type);
    int StackCount() const { return int(dialogs.size()); }

    std::string TypeName() const override { return "DialogController"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Pop();
};
