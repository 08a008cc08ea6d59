/*
 * Builds the quests dialog's node tree in code and hands its parts to the scripts that run it.
 * BuildDialog adds the AchievementDialog to a bare root, lays out the two tab panels with their
 * cards, and then adds the overlays. The handles stored in the dialog and the cards are the link
 * between this layout and their behaviour. RegisterTemplates makes the builders known by name and
 * AssignSlots points the dialog controller at the quests template, so both must run before the
 * dialog is opened.
 */
#include "events/AchievementViews.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/AchievementDialog.h"
#include "events/AchievementItem.h"
#include "events/ItemAchievementDaily.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/UiKit.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "localisation/TextFormat.h"

namespace AchievementViews {
namespace {

using eng::Node;
using eng::Vec2;
using Q = QuestEventDaily;
constexpr const char* kStar = "Effect/QuestStar";
// The panel's size. Offsets below are measured from the centre of the parent, with y going up.
constexpr Vec2 kSize{640, 980};
constexpr Vec2 kCard{560, 170};

std::string Tr(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }

// The switch has no default, so a compiler that checks enum switches can point out a new kind
// without a title. A value outside the list gets an empty key.
const char* TitleKey(Q q) {
    switch (q) {
        case Q::PassLevel: return "achievement_finish_x_level";
        case Q::PassLevelDaily: return "achievement_finish_daily_puzzle";
        case Q::PassLevelVip: return "achievement_complete_x_vip_puzzle";
        case Q::WatchAds: return "achievement_watch_x_rewarded_ads";
        case Q::FindWords: return "achievement_find_x_words";
        case Q::FindExtraWords: return "achievement_find_x_extra_words";
        case Q::CollectCalmness: return "achievement_collect_x_calmness";
        case Q::CollectKey: return "achievement_collect_x_keys";
        case Q::SpendTime: return "achievement_play_x_minutes";
        case Q::ScratchTicket: return "achievement_scratch_shop";
        case Q::Purchase: return "achievement_make_1_purchase";
    }
    return "";
}


// Builds one quest card in the pool, switched off, with its kind and handles already set.
ItemAchievementDaily* BuildCard(Node* pool, Q q) {
    Node* n = UiKit::Box(std::string("Quest") + NameOf(q), pool, kCard);
    UiKit::AddImage(n, "panel_small", eng::Color(1, 1, 1, 0.95f));
    auto* c = n->AddComponent<ItemAchievementDaily>();
    c->questEvent = q;
    // The translated title goes into the card, while the labels for title, progress and reward
    // start empty and show nothing until they are written.
    c->textTitleString = Tr(TitleKey(q));
    c->title = eng::HandleOf(UiKit::Label("Title", n, "", 30, {380, 50}, {-70, 40}, UiKit::Palette::Body,
                                          eng::TextAnchor::MiddleLeft));
    c->slider = eng::HandleOf(UiKit::ProgressBar("Progress", n, {380, 34}, {-70, -30}));
    c->progressText = eng::HandleOf(UiKit::Label("ProgressText", c->slider->node(), "", 24, {380, 34}));
    Node* gift = UiKit::Box("Gift", n, {110, 110}, {200, 10});
    UiKit::AddImage(gift, "gift");
    auto* anim = gift->AddComponent<eng::Animator>();
    // The states are known by plain strings, so code that plays one has to spell it the same way.
    for (const char* s : {"Idle", "Open", "OpenOneTime", "Opened"}) anim->AddState(s);
    c->gift = gift->handle();
    c->giftAnimator = eng::HandleOf(anim);
    c->rewardText = eng::HandleOf(UiKit::Label("Reward", gift, "", 26, {110, 40}, {0, -60}));
    // The bare pointer holds because the button sits on a child of the card's own node and goes
    // away with it.
    gift->AddComponent<eng::Button>()->onClick.Subscribe([c] { c->ShowPreview(true); });
    // Shares the gift's place, {200, 10}, and starts hidden, so a new card shows the gift.
    Node* tick = UiKit::Box("Tick", n, {70, 70}, {200, 10});
    UiKit::AddImage(tick, "tick");
    tick->SetActive(false);
    c->tickIcon = tick->handle();
    Node* preview = UiKit::Box("Preview", n, {60, 40}, {200, 90});
    UiKit::AddImage(preview, "coin");
    preview->SetActive(false);
    c->preview = preview->handle();
    Node* fx = UiKit::Box("ChangeEffect", n, kCard, {});
    UiKit::AddImage(fx, "", eng::Color(1, 1, 0.6f, 0.25f));
    fx->SetActive(false);
    c->sfxChangeItem = fx->handle();
    n->SetActive(false);
    return c;
}

// Builds one lifetime row; T must have the AchievementItem fields filled here. The do button, the
// claim button and the tick share the place {190, 0}, so the row relies on Config_UI to keep one
// of them visible. The coins value gives only the first reward text, which a card's SetReward call
// overwrites; the amount paid comes from the card class.
template <class T>
T* LifetimeCard(Node* list, const char* name, const std::string& title, float y, int coins) {
    Node* n = UiKit::Box(name, list, {560, 130}, {0, y});
    UiKit::AddImage(n, "panel_small", eng::Color(1, 1, 1, 0.95f));
    UiKit::AddImage(UiKit::Box("Badge", n, {92, 92}, {-220, 0}), "badge")->raycastTarget = false;
    UiKit::Label("Title", n, title, 28, {260, 50}, {-60, 20}, UiKit::Palette::Body, eng::TextAnchor::MiddleLeft);
    auto* c = n->AddComponent<T>();
    c->doButton = eng::HandleOf(UiKit::MakeButton("Do", n, Tr("go"), {140, 64}, {190, 0}, UiKit::Palette::Orange));
    c->claimButton = eng::HandleOf(UiKit::MakeButton("Claim", n, Tr("claim"), {140, 64}, {190, 0}, UiKit::Palette::Green));
    Node* tick = UiKit::Box("Tick", n, {64, 64}, {190, 0});
    UiKit::AddImage(tick, "tick");
    c->tick = tick->handle();
    // Until a row sets its own look it offers only its do button (the points row never does).
    c->claimButton->node()->SetActive(false);
    tick->SetActive(false);
    Node* coin = UiKit::Box("Coin", n, {34, 34}, {-160, -30});
    UiKit::AddImage(coin, "coin")->raycastTarget = false;
    c->rewardText = eng::HandleOf(UiKit::Label("Reward", n, "x" + std::to_string(coins), 24, {120, 40}, {-80, -30}));
    if (coins <= 0) {  // a row without a coin reward shows none
        coin->SetActive(false);
        c->rewardText->node()->SetActive(false);
    }
    // Coins fly from the claim button; without this handle CallMoveCoin falls back to the row's
    // own position.
    c->postStartGoldFly = c->claimButton->node()->handle();
    auto* anim = n->AddComponent<eng::Animator>();
    anim->AddState("show");
    anim->AddState("hide");
    return c;
}

// Builds a full-screen message, returned switched off. Its backdrop starts at alpha 0 and darkens
// nothing by itself; the close action runs on the box's button.
Node* Overlay(Node& root, const char* name, const std::string& text, const std::string& button, std::function<void()> close) {
    Node* o = UiKit::FullScreen(name, &root);
    UiKit::AddImage(o, "", eng::Color(0, 0, 0, 0));
    Node* box = UiKit::Box("Box", o, {520, 360}, {});
    UiKit::AddImage(box, "panel", UiKit::Palette::Panel);
    UiKit::Label("Text", box, l10n::ReadableOnLight(text), 28, {460, 220}, {0, 50});
    UiKit::MakeButton("Ok", box, button, {220, 80}, {0, -120}, UiKit::Palette::Green, std::move(close));
    o->SetActive(false);
    return o;
}

void BuildDialog(Node& root) {
    // Added first, because the shell and the button actions below need it. The actions hold it as
    // a bare pointer, which works since the buttons live in the tree under the same root.
    auto* d = root.AddComponent<AchievementDialog>();
    auto shell = DialogViews::BuildShell(root, *d, kSize, Tr("achievement_dialog_title"), "");
    Node* p = shell.panel;
    d->mainCanvas = root.handle();
    UiKit::MakeButton("Close", p, "X", {64, 64}, {kSize.x / 2 - 40, kSize.y / 2 - 40}, UiKit::Palette::Red,
                      [d] { d->Close(); });
    d->dailyButton = eng::HandleOf(UiKit::MakeButton("DailyTab", p, Tr("achievement_dialog_today_task"), {260, 70},
                                                     {-140, kSize.y / 2 - 130}, UiKit::Palette::Orange,
                                                     [d] { d->MoveToPanel(true); }));
    d->lifetimeButton = eng::HandleOf(UiKit::MakeButton("LifetimeTab", p, Tr("achievement_dialog_lifetime_quest"),
                                                        {260, 70}, {140, kSize.y / 2 - 130}, UiKit::Palette::Orange,
                                                        [d] { d->MoveToPanel(false); }));
    // The height is 980 - 220 = 760. Moved down by 90, the content runs from 290 to -470 in a
    // panel that spans 490 to -490, which leaves 200 above it for the tabs and the close button.
    Node* content = UiKit::Box("Content", p, {kSize.x, kSize.y - 220}, {0, -90});
    auto* contentAnim = content->AddComponent<eng::Animator>();
    contentAnim->AddState("ShowDaily");
    contentAnim->AddState("ShowLifeTime");
    d->contentAnimator = eng::HandleOf(contentAnim);
    d->mask = content->handle();
    d->backgroundMask = UiKit::Box("BackgroundMask", content, {kSize.x, kSize.y - 220})->handle();

    Node* daily = UiKit::Box("Daily", content, {kSize.x, kSize.y - 220});
    d->dailyPanel = daily->handle();
    UiKit::Label("Message", daily, Tr("achievement_dialog_message_0"), 26, {560, 40}, {0, 330});
    d->sliderAllTasks = eng::HandleOf(UiKit::ProgressBar("AllTasks", daily, {420, 36}, {-50, 280}));
    d->progressAllTasks = eng::HandleOf(UiKit::Label("AllTasksText", d->sliderAllTasks->node(), "", 24, {420, 36}));
    d->timeText = eng::HandleOf(UiKit::Label("Time", daily, "", 26, {200, 40}, {-180, 230}));
    d->timeLimitedFirefly = eng::HandleOf(UiKit::Label("Firefly", daily, "", 26, {160, 40}, {220, 280}));
    Node* inf = UiKit::Box("Infinity", daily, {40, 30}, {200, 280});
    UiKit::AddImage(inf, "infinity");
    d->infinitySymbol = inf->handle();
    Node* pool = UiKit::Box("Cards", daily, kCard, {0, 0});
    for (int i = 0; i < 3; ++i) {
        // Steps of 190 put the slots at 130, -60 and -250. Cards 170 high then have 20 between
        // them, and the last ends at -335, above the content's lower edge at -380.
        Node* slot = UiKit::Box("Slot" + std::to_string(i), daily, kCard, {0, 130 - i * 190.f});
        d->itemsDailyParent.push_back(slot->handle());
    }
    // Cards are pushed in enum order, so an index in itemsDaily equals the number of the quest
    // kind.
    for (int i = 0; i < kQuestKinds; ++i) d->itemsDaily.push_back(eng::HandleOf(BuildCard(pool, Q(i))));

    Node* lifetime = UiKit::Box("Lifetime", content, {kSize.x, kSize.y - 220});
    // The daily panel stays on and this one starts off, in line with dailyShown_ starting as true.
    lifetime->SetActive(false);
    d->lifetimePanel = lifetime->handle();
    // The lifetime cards scroll (the dialog lets them once it has shown).
    Node* view = UiKit::Box("View", lifetime, {kSize.x, kSize.y - 200}, {0, 10});
    // Cuts off rows that run past the view. At 780 high and moved up by 10, the view spans 400 to
    // -380, so it meets the content's lower edge.
    view->AddComponent<eng::RectMask2D>();
    // An almost invisible image gives drags something to land on between the rows.
    UiKit::AddImage(view, "", eng::Color(1, 1, 1, 0.01f));
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = false;
    d->lifeTimeScrollview = eng::HandleOf(scroll);
    Node* list = UiKit::Box("List", view, {kSize.x, 400});
    // Held at the top centre, so the list grows downwards as its height changes.
    list->anchorMin = list->anchorMax = list->pivot = {0.5f, 1};
    auto* layout = list->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 16;
    layout->childAlignment = eng::TextAnchor::UpperCenter;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    // The starting height of 400 gives way to what the rows need. With all twelve slots on that is
    // 12 * 130 + 11 * 16 = 1736, over twice the view; hidden slots shorten it.
    list->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = list->handle();
    // Each card in a slot of its own: a card without its title hides its slot.
    auto slot = [list](const char* name) { return UiKit::Box(std::string(name) + "Slot", list, {560, 130}); };
    // Keeps the row's animator and not its card; the order of these calls is the order of the
    // list.
    auto add = [d](AchievementItem* card) { d->itemsLifetime.push_back(eng::HandleOf(card->node()->GetComponent<eng::Animator>())); };
    add(LifetimeCard<ItemPoints>(slot("Points"), "Points", Tr("achievement_daily_quest_points"), 0, 0));
    add(LifetimeCard<ItemFeedback>(slot("Feedback"), "Feedback", Tr("achievement_give_feedback"), 0, 50));
    add(LifetimeCard<ItemPurchaseAchievement>(slot("Purchase"), "Purchase", Tr("achievement_purchase"), 0, 100));
    // One install card per promoted app; the apps the promotion dialog names have a title.
    for (int i = 0; i <= int(GameID::QNU); ++i) {
        GameID id = GameID(i);
        std::string code = ItemPromotionAchievement::NameOfGame(id);
        auto* card = LifetimeCard<ItemPromotionAchievement>(slot(("Install" + code).c_str()), ("Install" + code).c_str(), "", 0, 150);
        // The card's Start reads the id, the custom flag, the title and the icon, so they must be
        // in place before it runs.
        card->gameID = id;
        card->isCustomNameAndTitle = true;
        // Found by name, so "Title" and "Badge" must keep the spelling LifetimeCard gives them.
        card->titleText = eng::HandleOf(card->node()->Find("Title")->GetComponent<eng::Text>());
        card->iconImage = eng::HandleOf(card->node()->Find("Badge")->GetComponent<eng::Image>());
        auto it = std::find(Const::GAME_PROMOTION.begin(), Const::GAME_PROMOTION.end(), id);
        // The two lists run in parallel: an app at index 2 of GAME_PROMOTION takes GAME_TITLE[2].
        // An app that is not listed, or whose index lies past the titles, keeps an empty titleAND,
        // and the card's Start then hides its slot.
        size_t at = size_t(it - Const::GAME_PROMOTION.begin());
        if (it != Const::GAME_PROMOTION.end() && at < Const::GAME_TITLE.size()) {
            card->titleAND = l10n::Format(Tr("achievement_install_app"), Const::GAME_TITLE[at]);
            card->iconAND = "badge";
        }
        add(card);
    }

    d->doneDialog = Overlay(root, "DonePanel", Tr("achievement_dialog_reward"), Tr("ok"), [d] { d->ShowDoneDialog(false); })
                        ->handle();
    Node* confetti = UiKit::Box("Confetti", d->doneDialog.get(), {10, 10}, {0, 200});
    // Switched off on its own, so opening the done overlay does not by itself show the confetti.
    confetti->SetActive(false);
    d->sfxDoneDailyQuest = confetti->handle();
    d->guideQuest = Overlay(root, "GuideQuest", Tr("achievement_dialog_guide_lifetime_quest"), Tr("ok"),
                            [d] { d->ShowGuideQuest(false); })
                        ->handle();
    // Made without Overlay, since it needs a CanvasGroup, a handle to its box and a backdrop that
    // is dark from the start.
    Node* first = UiKit::FullScreen("FirstGuide", &root);
    UiKit::AddImage(first, "", eng::Color(0, 0, 0, 0.6667f));
    d->firstGuideOpen = eng::HandleOf(first->AddComponent<eng::CanvasGroup>());
    Node* guideBox = UiKit::Box("Content", first, {520, 380}, {});
    UiKit::AddImage(guideBox, "panel", UiKit::Palette::Panel);
    UiKit::Label("Text", guideBox, l10n::ReadableOnLight(Tr("achievement_dialog_guide_daily_quest")), 26, {460, 240}, {0, 50});
    UiKit::MakeButton("Ok", guideBox, Tr("ok"), {220, 80}, {0, -130}, UiKit::Palette::Green,
                      [d] { d->ShowFirstGuideOpen(false); });
    d->contentGuide = guideBox->handle();
    first->SetActive(false);
    d->effectStar = kStar;
}

void BuildStar(Node& root) {
    root.SetSize({80, 80});
    UiKit::AddImage(&root, "star");
}

}  // namespace

void RegisterTemplates() {
    eng::Templates::Register(AchievementDialog::TEMPLATE, BuildDialog);
    eng::Templates::Register(kStar, BuildStar);
}

// The slot receives only the template's name; the builder behind it comes from the registration
// above.
void AssignSlots(DialogController& dialogs) {
    dialogs.baseDialogs[int(DialogType::AchivementDialog)] = AchievementDialog::TEMPLATE;
}

}  // namespace AchievementViews
