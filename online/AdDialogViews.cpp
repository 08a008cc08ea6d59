/*
 * Builds the node trees of five ad dialogs in code and gives each dialog component handles to the
 * parts of its tree. RegisterTemplates ties one builder function to each template path, and
 * AssignSlots writes three of those paths into the dialog manager, so the strings must match in
 * both. A builder adds the dialog component to the root, lets DialogViews::BuildShell make the
 * panel, then places children at offsets from the panel's centre, with y growing upwards. Button
 * actions capture the raw dialog pointer; dialog and buttons belong to the same tree.
 */
#include "online/AdDialogViews.h"

#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/UiKit.h"
#include "online/BonusGiftDialog.h"
#include "online/FirstShowInterDialog.h"
#include "online/OutOfVideoDialog.h"
#include "online/RewardedButton.h"
#include "online/RewardedVideoDialog.h"
#include "online/WatchDialog.h"

namespace AdDialogViews {
namespace {

using eng::Node;
using eng::Vec2;
using UiKit::Palette::Green;
using UiKit::Palette::Orange;
using UiKit::Palette::Red;

// The centre lies 40 units in from the right and top edges: a 560 by 480 panel gives {240, 200},
// and the 64-unit square then ends 8 units short of both edges.
void CloseButton(Node* panel, Vec2 size, Dialog* d) {
    UiKit::MakeButton("Close", panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red, [d] { d->Close(); });
}

eng::Handle<eng::Text> Text(Node* parent, const char* name, const std::string& text, float size, Vec2 box, Vec2 pos) {
    return eng::HandleOf(UiKit::Label(name, parent, text, size, box, pos));
}

// A video button carrying its rewarded button.
eng::Button* VideoButton(Node* panel, const std::string& caption, Vec2 pos, VideoRewardType type, RewardedButton** out) {
    // No click action is passed here: the click is left to the RewardedButton added next or, in
    // BuildOutOfVideo, to the dialog itself.
    eng::Button* b = UiKit::MakeButton("VideoButton", panel, caption, {300, 90}, pos, Green);
    auto* rb = b->node()->AddComponent<RewardedButton>();
    rb->videoRewardType = type;
    if (out) *out = rb;
    return b;
}

// Shared by WatchDialog and OutOfVideoDialog. T needs no common base, but it must have icon,
// _textInstalling, timeText, videoButton, gotItButton and Close(). A null rewarded means the
// caller does not want the RewardedButton.
template <class T>
void BuildOffer(Node& root, T* d, Vec2 size, VideoRewardType type, RewardedButton** rewarded) {
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("watch_video_dialog_title"), UiKit::Tr("watch_video_get_coins"));
    // Top down: the offer under the title, the coin, then the count-down or the install note
    // above the buttons; none of them on another.
    DialogViews::MessageUnderTitle(*d, size, 110);
    d->icon = eng::Handle<Node>(UiKit::Box("Icon", shell.panel, {110, 110}, {0, 0}));
    UiKit::AddImage(d->icon.get(), "coin");
    // Installing spans y -120 to -60 and Time -140 to -60, so the two texts would cover each other
    // if both were filled. With a height of 560 the buttons are centred at -210 and reach up to
    // -165, clear of Time.
    d->_textInstalling = Text(shell.panel, "Installing", "", 22, {460, 60}, {0, -90});
    d->timeText = Text(shell.panel, "Time", "", 30, {460, 80}, {0, -100});
    eng::Button* video = VideoButton(shell.panel, UiKit::Tr("watch_caption"), {0, -size.y / 2 + 70}, type, rewarded);
    d->videoButton = eng::Handle<Node>(video->node());
    // Sits exactly where the video button is, so one of the two has to be inactive or they cover
    // each other.
    d->gotItButton = eng::Handle<Node>(
        UiKit::MakeButton("GotItButton", shell.panel, UiKit::Tr("got_it"), {300, 90}, {0, -size.y / 2 + 70}, Orange,
                          [d] { d->Close(); })->node());
    CloseButton(shell.panel, size, d);
}

void BuildFirstShowInter(Node& root) {
    auto* d = root.AddComponent<FirstShowInterDialog>();
    Vec2 size{560, 480};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("ads_ahead_title"),
                                         UiKit::Tr("ads_ahead_message"));
    UiKit::MakeButton("BuyButton", shell.panel, UiKit::Tr("remove_ads"), {300, 90}, {0, -size.y / 2 + 80}, Green,
                      [d] { d->ClickBuyProduct(); });
    CloseButton(shell.panel, size, d);
}

void BuildWatch(Node& root) {
    auto* d = root.AddComponent<WatchDialog>();
    Vec2 size{560, 560};
    RewardedButton* rb = nullptr;
    BuildOffer(root, d, size, VideoRewardType::WATCH_VIDEO, &rb);
    d->rewardedButton = eng::HandleOf(rb);
    // BuildOffer does not return its panel, so it is reached through the icon, which must stay a
    // direct child of the panel for this to work.
    Node* panel = d->icon->parent();
    Node* x2 = UiKit::Box("MessageX2", panel, {460, 60}, {0, 110});
    x2->SetActive(false);
    d->messageX2 = eng::Handle<Node>(x2);
    d->goldBaseText = Text(x2, "GoldBase", "", 30, {120, 50}, {-80, 0});
    d->goldX2Text = Text(x2, "GoldX2", "", 36, {120, 50}, {80, 0});
}

void BuildOutOfVideo(Node& root) {
    auto* d = root.AddComponent<OutOfVideoDialog>();
    Vec2 size{560, 560};
    BuildOffer(root, d, size, VideoRewardType::BONUS_GIFT, nullptr);
    // Its video asks through the dialog, which records the bonus-gift context itself.
    if (auto* rb = d->videoButton->GetComponent<RewardedButton>()) eng::Node::Destroy(rb);
    // Without this the button would do nothing, since VideoButton sets no action and its
    // RewardedButton is destroyed above.
    d->videoButton->template GetComponent<eng::Button>()->onClick.Subscribe([d] { d->OnVideoClick(); });
}

void BuildRewardedVideo(Node& root) {
    auto* d = root.AddComponent<RewardedVideoDialog>();
    Vec2 size{560, 520};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("rewarded_video_dialog_title"), UiKit::Tr("you_received_coins"));
    // Index i means the same reward in icons, icon_bigs and icon_smalls: 0 is the coin, 3 the
    // spin, as in "IconBig3". A new entry in the middle would shift the later ones in both lists.
    // The big icons share one place and start hidden, so only one should be switched on.
    static const char* icons[] = {"coin", "hint", "pickup", "spin", "bee"};
    for (int i = 0; i < 5; ++i) {
        Node* big = UiKit::Box(std::string("IconBig") + char('0' + i), shell.panel, {140, 140}, {0, 30});
        UiKit::AddImage(big, icons[i]);
        big->SetActive(false);
        d->icon_bigs.push_back(eng::Handle<Node>(big));
        Node* small = UiKit::Box(std::string("IconSmall") + char('0' + i), shell.panel, {50, 50}, {-60, -60});
        UiKit::AddImage(small, icons[i]);
        small->SetActive(false);
        d->icon_smalls.push_back(eng::Handle<Node>(small));
    }
    d->goldText = Text(shell.panel, "Gold", "", 36, {200, 50}, {20, -60});
    d->posGold = eng::Handle<Node>(UiKit::Box("PosGold", shell.panel, {10, 10}, {0, 30}));
    eng::Button* claim = UiKit::MakeButton("ClaimButton", shell.panel, UiKit::Tr("claim"), {260, 90}, {0, -size.y / 2 + 70},
                                           Green, [d] { d->Claim(); });
    d->buttonClaim = eng::HandleOf(claim);
    d->claim_T = eng::HandleOf(claim->node()->GetComponentInChildren<eng::Text>(true));
}

void BuildBonusGift(Node& root) {
    auto* d = root.AddComponent<BonusGiftDialog>();
    Vec2 size{560, 600};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("bonus_gift_title"), "");
    Node* box = UiKit::Box("GiftBox", shell.panel, {220, 220}, {0, 40});
    UiKit::AddImage(box, "gift");
    d->content = eng::Handle<Node>(box);
    // The claim layer starts hidden and is switched as a whole through rewardClaim. Its parts go
    // into the inner panel, apart from the gift box and the open button, which are children of the
    // shell's panel.
    Node* claim = UiKit::Stretch("RewardClaim", shell.panel);
    Node* inner = UiKit::Stretch("Panel", claim);
    claim->SetActive(false);
    d->rewardClaim = eng::Handle<Node>(claim);
    // Each reward's field is a list of nodes, so the single icon is wrapped in a vector of one.
    // All five icons lie on the same spot and start hidden.
    auto icons = [&](const char* name, const char* sprite) {
        Node* n = UiKit::Box(name, inner, {150, 150}, {0, 60});
        UiKit::AddImage(n, sprite);
        n->SetActive(false);
        return std::vector<eng::Handle<Node>>{eng::Handle<Node>(n)};
    };
    d->coinItem = icons("Coin", "coin");
    d->hintItem = icons("Hint", "hint");
    d->pickUpItem = icons("PickUp", "pickup");
    d->powUpItem = icons("PowUp", "powerup");
    d->beeItem = icons("Bee", "bee");
    d->textReward = Text(inner, "RewardText", "", 40, {240, 60}, {0, -40});
    d->posFly = eng::Handle<Node>(UiKit::Box("PosFly", inner, {10, 10}, {0, 60}));
    RewardedButton* rb = nullptr;
    eng::Button* rewatch = VideoButton(inner, UiKit::Tr("watch_again_caption"), {0, -size.y / 2 + 80}, VideoRewardType::BONUS_GIFT, &rb);
    rewatch->node()->SetActive(false);
    d->reWatchButton = eng::HandleOf(rewatch);
    Node* videoIcon = UiKit::Box("VideoIcon", rewatch->node(), {40, 40}, {-120, 0});
    UiKit::AddImage(videoIcon, "video");
    d->videoIcon = eng::Handle<Node>(videoIcon);
    d->closeRewardClaim = eng::HandleOf(UiKit::MakeButton("CloseClaim", inner, "X", {64, 64},
                                                          {size.x / 2 - 40, size.y / 2 - 40}, Red,
                                                          [d] { d->CloseRewardClaim(); }));
    VideoButton(shell.panel, UiKit::Tr("open"), {0, -size.y / 2 + 80}, VideoRewardType::BONUS_GIFT, nullptr);
    CloseButton(shell.panel, size, d);
}

}  // namespace

void RegisterTemplates() {
    eng::Templates::Register("Dialog/FirstShowInterDialog", BuildFirstShowInter);
    eng::Templates::Register("Dialog/WatchDialog", BuildWatch);
    eng::Templates::Register("Dialog/OutOfVideoDialog", BuildOutOfVideo);
    eng::Templates::Register("Dialog/RewardedVideoDialog", BuildRewardedVideo);
    eng::Templates::Register("Dialog/BonusGiftDialog", BuildBonusGift);
}

// Fills three entries and leaves the rest of the table alone; the out-of-video dialog and the
// first-interstitial notice get no slot here.
void AssignSlots(DialogController& dialogs) {
    dialogs.baseDialogs[int(DialogType::RewardedVideo)] = "Dialog/RewardedVideoDialog";
    dialogs.baseDialogs[int(DialogType::watchVideoDialog)] = "Dialog/WatchDialog";
    dialogs.baseDialogs[int(DialogType::GiftBonus)] = "Dialog/BonusGiftDialog";
}

}  // namespace AdDialogViews
