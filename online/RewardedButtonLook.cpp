/*
 * Refreshes the reward button when its component starts or UpdateUI() is called: it asks
 * RewardedVideoDialog::endLevelReward for the offer, writes the amount, then lights the icon that
 * goes with it. Icons and bubbles are switched off before the matching ones are switched on, so a
 * repeat call leaves nothing lit from an earlier offer. Without the hook, the default offer of 25
 * coins is drawn.
 */
#include "online/RewardedButtonLook.h"

#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/RewardedButton.h"
#include "online/RewardedVideoDialog.h"

void UIRewardedButton::UpdateUI() {
    if (eng::SceneManager::GetActiveSceneIndex() != 2) return;
    // The chooser never picks the 5-second mode, so the bubbles stay hidden.
    _isReward5s = false;
    if (auto* rb = node()->GetComponent<RewardedButton>()) rb->IsReward5s(_isReward5s);
    auto reward = RewardedVideoDialog::endLevelReward ? RewardedVideoDialog::endLevelReward()
                                                      : RewardedVideoDialog::EndLevelReward{};
    if (auto* img = img_btn_reward.get(); img && buttonSprite) img->sprite = buttonSprite();
    if (auto* t = txt_reward.get()) t->text = l10n::Format(UiKit::Tr("get_amount"), reward.amount);
    for (auto* n : {beeObj.get(), bubble5sGold.get(), bubble5sOther.get()})
        if (n) n->SetActive(false);
    for (auto& h : lstObjs)
        if (auto* n = h.get()) n->SetActive(false);
    if (reward.earnedBee) {
        if (auto* b = beeObj.get()) b->SetActive(true);
        if (_isReward5s)
            if (auto* o = bubble5sOther.get()) o->SetActive(true);
        return;
    }
    // The kind doubles as the index into lstObjs; a kind past the end of the list lights no icon.
    size_t k = size_t(reward.kind);
    if (k < lstObjs.size())
        if (auto* n = lstObjs[k].get()) n->SetActive(true);
    if (_isReward5s) {
        bool gold = reward.kind == RewardValueType::DEFAULT || reward.kind == RewardValueType::STAR;
        if (auto* b = (gold ? bubble5sGold : bubble5sOther).get()) b->SetActive(true);
    }
}
