/*
 * Builds the daily screens in code: the month page, the calendar dialog, the reward boxes, the
 * welcome-back and welcome gifts and the daily win dialog. Each builder adds the component to the
 * root node, creates the child nodes and stores handles to them in the component's fields, through
 * which the component later reaches its parts. RegisterTemplates files the builders under template
 * names and AssignSlots ties dialog types to those names. Positions are offsets from the parent's
 * centre with y pointing up, so a panel's edges lie at half its size.
 */
#include "modes/daily/DailyViews.h"

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/UiKit.h"
#include "modes/ComeBackDialog.h"
#include "modes/DailyChallengeDialog.h"
#include "modes/DailyRewardDialogV2.h"
#include "modes/daily/DailyCalendar.h"
#include "modes/daily/DayElementV2.h"
#include "modes/daily/WelcomeGiftDialog.h"
#include "modes/daily/WinDaily.h"
#include "online/RewardedButton.h"
#include "shell/AnimComponents.h"

namespace DailyViews {
namespace {

using eng::Node;
using eng::Vec2;
using UiKit::Palette::Green;
using UiKit::Palette::Orange;
using UiKit::Palette::Red;

// The other templates take their names from their classes. Registration and slot both use this
// constant, so the two cannot differ.
constexpr const char* WIN_DAILY_TEMPLATE = "Dialog/WinDailyPuzzle";
constexpr float kPageWidth = 600;
// Distance between cell centres, not the cell's own size, which is 6 less. Seven columns take 560
// of the page's 600.
constexpr float kCellSize = 80;

eng::Handle<eng::Text> Text(Node* parent, const char* name, const std::string& text, float size, Vec2 box, Vec2 pos) {
    return eng::HandleOf(UiKit::Label(name, parent, text, size, box, pos));
}

eng::Handle<Node> Marker(const char* name, Node* parent, const char* sprite, Vec2 size, Vec2 pos = {},
                         eng::Color color = eng::Color::White()) {
    // Markers start hidden and do not catch clicks, so one lying over a button leaves the button
    // usable. The owner switches them on through the returned handle.
    Node* n = UiKit::Box(name, parent, size, pos);
    UiKit::AddImage(n, sprite, color)->raycastTarget = false;
    n->SetActive(false);
    return n->handle();
}

eng::Slider* Bar(Node* parent, const char* name, Vec2 size, Vec2 pos) {
    Node* n = UiKit::Box(name, parent, size, pos);
    UiKit::AddImage(n, "panel", {0.85f, 0.82f, 0.9f, 1})->raycastTarget = false;
    Node* fill = UiKit::Stretch("Fill", n);
    UiKit::AddImage(fill, "panel", Green)->raycastTarget = false;
    auto* s = n->AddComponent<eng::Slider>();
    s->fillRect = fill->handle();
    // The bar only displays a value; the player cannot drag it.
    s->interactable = false;
    return s;
}

// ---- Calendar page ----

void AddSlide(eng::Animator& anim, const char* state, Node* page, Vec2 from, Vec2 to, std::function<void()> atEnd) {
    // The clip and its callback outlive this call, so they hold a handle and check it before
    // moving the page.
    eng::Handle<Node> h = page->handle();
    eng::AnimationClip clip(state, .25f);
    // Moves the page from `from` to `to` in a quarter of a second, slowing down towards the end.
    clip.AddVec2([h](Vec2 p) {
        if (auto* n = h.get()) n->anchoredPosition = p;
    }, {{0, from, eng::Ease::OutQuad}, {.25f, to}});
    anim.AddState(state, clip);
    // The state's name is also its trigger's name, so a caller starts a slide by setting for
    // example the trigger "InLeft".
    anim.AddTriggerTransition("", state, state);
    // What follows the slide hangs on the state's end: InDone for the two entrances, Destroy for
    // the two exits.
    anim.OnStateEnd(state, std::move(atEnd));
}

void BuildPage(Node& root) {
    root.SetSize({kPageWidth, 620});
    auto* cal = root.AddComponent<DailyCalendar>();
    Node* picture = UiKit::Box("MonthImage", &root, {kPageWidth, 120}, {0, 250});
    // The same picture lies here twice, half transparent below and in full on the child "On".
    // DailyCalendar::Init gives both the month's sprite.
    cal->offImage = eng::HandleOf(UiKit::AddImage(picture, "DailyChallenge/MonthlyImage/1", {1, 1, 1, .5f}));
    Node* on = UiKit::Stretch("On", picture);
    cal->onImage = eng::HandleOf(UiKit::AddImage(on, "DailyChallenge/MonthlyImage/1"));
    cal->monthText = Text(picture, "MonthName", "", 40, {kPageWidth, 60}, {0, 0});
    cal->sliderProgress = eng::HandleOf(Bar(&root, "CompletedBar", {kPageWidth - 40, 14}, {0, 178}));
    // Monday first, in step with the cell columns below and with the names that
    // DailyCalendar::Start fills in.
    eng::Handle<eng::Text>* heads[] = {&cal->mondayText, &cal->tuesdayText,  &cal->wednesdayText, &cal->thursdayText,
                                       &cal->fridayText, &cal->saturdayText, &cal->sundayText};
    // Three columns left of the centre: the centres run from -240 to 240, with the fourth column
    // at 0.
    float left = -3 * kCellSize;
    for (int c = 0; c < 7; ++c)
        *heads[c] = Text(&root, "Weekday", "", 24, {kCellSize, 40}, {left + c * kCellSize, 140});
    // Six rows of seven. A 31-day month that begins on a Sunday has 6 blanks and needs 6 + 31 = 37
    // cells, more than five rows hold.
    for (int i = 0; i < 42; ++i) {
        // The integer division gives the row and the remainder the column: cell 17 is in column 3,
        // row 2, at x = 0 and y = 90 - 160 = -70.
        Vec2 pos{left + (i % 7) * kCellSize, 90 - (i / 7) * kCellSize};
        Node* cellNode = UiKit::Box("Cell" + std::to_string(i), &root, {kCellSize - 6, kCellSize - 6}, pos);
        auto* cell = cellNode->AddComponent<DailyChallengeDateCell>();
        // The visible part is a child of the cell node, so a leading blank can hide its date and
        // button while the cell itself stays active.
        Node* date = UiKit::Stretch("Date", cellNode);
        UiKit::AddImage(date, "panel", UiKit::Palette::Panel);
        cell->button = eng::HandleOf(date->AddComponent<eng::Button>());
        cell->dateCell = date->handle();
        cell->dateText = Text(date, "Day", "", 28, {kCellSize, kCellSize}, {});
        cell->playingImage = Marker("Playing", date, "circle", {16, 16}, {0, -26}, Orange);
        cell->tick = Marker("Tick", date, "check", {36, 36}, {22, 22}, Green);
        cell->selectedFrame = Marker("Selected", date, "ring", {kCellSize - 2, kCellSize - 2}, {}, UiKit::Palette::PanelEdge);
        // The order of this list is the layout: DailyCalendar::Init works out each date from the
        // cell's index.
        cal->cells.push_back(eng::HandleOf(cell));
    }
    auto* anim = root.AddComponent<eng::Animator>();
    anim->AddState("Idle");
    eng::Handle<DailyCalendar> h = eng::HandleOf(cal);
    // Both callbacks go through a handle, since the component can be gone by the time a slide
    // ends.
    auto inDone = [h] {
        if (auto* c = h.get()) c->InDone();
    };
    auto gone = [h] {
        if (auto* c = h.get()) c->Destroy();
    };
    // The name tells the side: InLeft starts one page width to the left and ends at the centre,
    // and OutLeft leaves towards that same side.
    AddSlide(*anim, "InLeft", &root, {-kPageWidth, 0}, {0, 0}, inDone);
    AddSlide(*anim, "InRight", &root, {kPageWidth, 0}, {0, 0}, inDone);
    AddSlide(*anim, "OutLeft", &root, {0, 0}, {-kPageWidth, 0}, gone);
    AddSlide(*anim, "OutRight", &root, {0, 0}, {kPageWidth, 0}, gone);
    cal->animator = eng::HandleOf(anim);
}

// ---- Calendar dialog ----

void BuildCalendar(Node& root) {
    auto* d = root.AddComponent<DailyChallengeDialog>();
    Vec2 size{640, 1080};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("daily_challenge_title"), "");
    Node* panel = shell.panel;
    // The calendar has no message text, so the shell's label is switched off.
    if (auto* m = d->message.get()) m->node()->SetActive(false);
    // With a page centred here, the sixth row's cells end at 150 - 310 - 37 = -197, just above the
    // day label, whose top is at -235 + 30 = -205. Moving either one can make them overlap.
    Node* holder = UiKit::Box("CalendarHolder", panel, {kPageWidth, 620}, {0, 150});
    d->calendarHolder = holder->handle();
    d->previousButton = eng::HandleOf(
        UiKit::MakeButton("Previous", panel, "<", {60, 60}, {-270, 400}, Orange, [d] { d->OnPreviousClick(); }));
    d->nextButton =
        eng::HandleOf(UiKit::MakeButton("Next", panel, ">", {60, 60}, {270, 400}, Orange, [d] { d->OnNextClick(); }));
    // Below the sixth row of days (a 31-day month can reach it): the chosen day and the way in.
    d->dateText = Text(panel, "SelectedDay", "", 44, {100, 60}, {-200, -235});
    d->monthText = Text(panel, "SelectedMonth", "", 28, {100, 40}, {-200, -280});
    eng::Button* play = UiKit::MakeButton("PlayButton", panel, UiKit::Tr("play"), {260, 90}, {60, -255}, Green);
    // Both calls hang on one subscription, which fixes their order: PlayButton first, then
    // OnPlayButton.
    play->onClick.Subscribe(d->lifetime(), [d] {
        d->PlayButton();
        d->OnPlayButton();
    });
    d->playButton = eng::HandleOf(play);
    d->playButtonText = eng::HandleOf(play->node()->GetComponentInChildren<eng::Text>(true));
    d->adsItem = Marker("VideoMark", play->node(), "play", {40, 40}, {-100, 0});
    // Shares its place with the play button, so it starts hidden; showing both would print one
    // over the other.
    d->messageButtonText = Text(panel, "Completed", "", 26, {300, 90}, {60, -255});
    d->messageButtonText->node()->SetActive(false);
    // A node without a picture of its own; it is there to carry the RewardedButton for the replay
    // video.
    Node* replay = UiKit::Box("ReplayVideo", panel, {1, 1}, {60, -255});
    auto* rb = replay->AddComponent<RewardedButton>();
    rb->videoRewardType = VideoRewardType::REPLAY_DAILY;
    d->rewardedButton = eng::HandleOf(rb);

    d->sliderProgress = eng::HandleOf(Bar(panel, "ItemBar", {520, 20}, {0, -337}));
    d->currentItemText = Text(panel, "Items", "0", 28, {120, 40}, {-270, -337});
    // Each pass adds one entry to targetTexts, giftBoxAnimators, topImages, notis and
    // previewLabel, so index i means the same gift in all five lists and in OnGiftClick.
    for (int i = 0; i < 4; ++i) {
        // The centres are 130 apart and even about the middle: -195, -65, 65, 195.
        float x = -195 + 130 * i;
        d->targetTexts.push_back(Text(panel, "Target", "", 22, {100, 30}, {x, -374}));
        Node* box = UiKit::Box("Gift" + std::to_string(i), panel, {100, 100}, {x, -446});
        UiKit::AddImage(box, "gift");
        box->AddComponent<eng::Button>()->onClick.Subscribe(d->lifetime(), [d, i] { d->OnGiftClick(i); });
        auto* anim = box->AddComponent<eng::Animator>();
        eng::Handle<Node> bh = box->handle();
        // A looping pulse of one second from 1 to 1.08 and back. The first and last keys are
        // equal, so the loop has no jump.
        eng::AnimationClip idle("Idle", 1.f, true);
        idle.AddFloat([bh](float s) {
            if (auto* n = bh.get()) n->localScale = {s, s, 1};
        }, {{0, 1, eng::Ease::InOutSine}, {.5f, 1.08f, eng::Ease::InOutSine}, {1, 1}});
        anim->AddState("Idle", idle);
        // This clip has no tracks and moves nothing; it only gives the state a length of half a
        // second.
        anim->AddState("Open", eng::AnimationClip("Open", .5f));
        anim->AddTriggerTransition("", "Open", "Open");
        // Switched off at first, so a gift lies still until the animator is enabled.
        anim->SetEnabled(false);
        d->giftBoxAnimators.push_back(eng::HandleOf(anim));
        Marker("shine", box, "star", {120, 120}, {}, {1, .9f, .3f, .6f});
        Node* cover = UiKit::Stretch("Cover", box);
        auto* group = cover->AddComponent<eng::CanvasGroup>();
        // The cover lies over the gift's button. Neither its group nor its image takes clicks, so
        // they still reach the button.
        group->blocksRaycasts = false;
        Node* coverImage = UiKit::Stretch("Image", cover);
        UiKit::AddImage(coverImage, "gift", {.6f, .6f, .6f, 1})->raycastTarget = false;
        d->topImages.push_back(eng::HandleOf(group));
        d->notis.push_back(Marker("Badge", box, "count_badge", {28, 28}, {40, 40}, eng::Color::White()));
        Node* preview = UiKit::Box("Preview", box, {180, 60}, {0, 90});
        UiKit::AddImage(preview, "panel", UiKit::Palette::Panel)->raycastTarget = false;
        // Captions only, one per gift in the order of i; nothing is paid from these texts. A
        // change in the number of gifts needs a matching entry here.
        static const char* kRewards[] = {"100 coins", "100 coins + 1 hint", "200 coins", "200 coins + 1 hint"};
        UiKit::Label("Reward", preview, kRewards[i], 20, {170, 50});
        preview->SetActive(false);
        d->previewLabel.push_back(preview->handle());
    }
    Node* close = UiKit::Box("Close", panel, {64, 64}, {size.x / 2 - 40, size.y / 2 - 40});
    d->closeButton = eng::HandleOf(UiKit::AddImage(close, "close"));
    close->AddComponent<eng::Button>()->onClick.Subscribe(d->lifetime(), [d] { d->Close(); });
}

// ---- Reward boxes ----

constexpr int kBoxes = 3;
// The position in this table is the item's index in every list that Icons returns, so the entries
// must not be reordered on their own.
constexpr const char* kIcons[] = {"coin", "hint", "pickup", "powerup", "bee"};  // gold, hint, pick-up, power-up, bee

// Makes one hidden image per item kind, all in the same place. The owner picks by index which one
// to show; two at once would overlap.
std::vector<eng::Handle<Node>> Icons(Node* parent, const char* name, Vec2 size, Vec2 pos) {
    std::vector<eng::Handle<Node>> out;
    for (int k = 0; k < 5; ++k) {
        Node* n = UiKit::Box(std::string(name) + std::to_string(k), parent, size, pos);
        UiKit::AddImage(n, kIcons[k])->raycastTarget = false;
        n->SetActive(false);
        out.push_back(n->handle());
    }
    return out;
}

void BuildBox(Node* row, DailyRewardDialogV2* d, int i) {
    // Boxes 0, 1 and 2 are centred at -180, 0 and 180; at a width of 170 a gap of 10 stays between
    // them.
    Node* n = UiKit::Box("Box" + std::to_string(i), row, {170, 300}, {-180.f + 180.f * float(i), 0});
    auto* box = n->AddComponent<DayElementV2>();
    box->index = i;
    Node* body = UiKit::Box("Body", n, {150, 112}, {0, 10});
    UiKit::AddImage(body, "gift_box")->raycastTarget = false;
    box->bottomBox = eng::HandleOf(body->AddComponent<eng::CanvasGroup>());
    Node* lid = UiKit::Box("Lid", n, {170, 84}, {0, 92});
    UiKit::AddImage(lid, "gift_lid")->raycastTarget = false;
    box->topBox = eng::HandleOf(lid->AddComponent<eng::CanvasGroup>());
    // Three sets with the same index order: one inside the body, one above it for the opened box,
    // and a small one beside the amount text.
    box->itemShows = Icons(body, "Icon", {50, 50}, {});
    box->itemShowsFinal = Icons(n, "Open", {70, 70}, {0, 70});
    box->itemShowReward = Icons(n, "Reward", {40, 40}, {-40, -70});
    box->textGoldEarn = Text(n, "Label", "", 28, {120, 40}, {10, -70});
    Node* show = UiKit::Box("GoldShow", n, {120, 40}, {0, 120});
    box->btnCanvasGoldShow = eng::HandleOf(show->AddComponent<eng::CanvasGroup>());
    box->textGoldShow = Text(show, "Amount", "", 26, {120, 40}, {});
    box->posMoveGold = UiKit::Box("PosFly", n, {4, 4}, {0, 40})->handle();
    eng::Handle<DayElementV2> h = eng::HandleOf(box);
    box->btnClaim = eng::HandleOf(UiKit::MakeButton("Claim", n, UiKit::Tr("open"), {150, 60}, {0, -125}, Green, [h] {
        if (auto* b = h.get()) b->Claim();
    }));
    // Lies exactly where the claim button is. Its canvas group lets the box treat it apart from
    // that button.
    eng::Button* ads = UiKit::MakeButton("Video", n, UiKit::Tr("video_caption"), {150, 60}, {0, -125}, Orange);
    box->adsBtnGroup = eng::HandleOf(ads->node()->AddComponent<eng::CanvasGroup>());
    box->btnAds = eng::HandleOf(ads);
    // The box's index goes with the video so that the settlement opens the right box.
    ads->onClick.Subscribe(d->lifetime(), [d, i] { d->DayElementClickAds(i); });
    auto* rb = ads->node()->AddComponent<RewardedButton>();
    rb->videoRewardType = VideoRewardType::DAILY_REWARD;
    // The same index as in the click above, set on the rewarded button too; both must name this
    // box.
    rb->IndexItemAcorn = i;
    auto* anim = n->AddComponent<eng::Animator>();
    // Rocks the body to 4, over to -4 and back to 0 in 1.2 seconds. The middle swing covers twice
    // the angle in twice the time, so the pace stays even and the loop closes where it began.
    eng::AnimationClip idle("BoxidleNew", 1.2f, true);
    idle.AddFloat([bh = body->handle()](float r) {
        if (auto* b = bh.get()) b->localRotation = r;
    }, {{0, 0, eng::Ease::InOutSine}, {.3f, 4, eng::Ease::InOutSine}, {.9f, -4, eng::Ease::InOutSine}, {1.2f, 0}});
    anim->AddState("BoxidleNew", idle);
    // The lid is up after .4 seconds and the event comes at .6, the clip's end, so the open box is
    // seen for a moment before the gold moves.
    eng::AnimationClip open("ShowBoxClaim", .6f);
    open.AddVec2([lh = lid->handle()](Vec2 p) {
        if (auto* l = lh.get()) l->anchoredPosition = p;
    }, {{0, {0, 80}, eng::Ease::OutBack}, {.4f, {0, 150}}});
    // EventMoveGold is called from the clip, so it follows the opening animation, not the click
    // itself.
    open.AddEvent(.6f, [h] {
        if (auto* b = h.get()) b->EventMoveGold();
    });
    anim->AddState("ShowBoxClaim", open);
    anim->AddTriggerTransition("", "ShowBoxClaim", "ShowBoxClaim");
    box->animator = eng::HandleOf(anim);
    // Pushed in the order of i, so the position in the list equals box->index.
    d->dayElementV2s.push_back(h);
}

void BuildDailyReward(Node& root) {
    auto* d = root.AddComponent<DailyRewardDialogV2>();
    Vec2 size{620, 640};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("daily_reward_dialog_title"), UiKit::Tr("daily_reward_open_box"));
    if (auto* m = d->message.get()) m->node()->anchoredPosition = {0, 200};
    Node* row = UiKit::Box("Row", shell.panel, {600, 320}, {0, -20});
    for (int i = 0; i < kBoxes; ++i) BuildBox(row, d, i);
    eng::Button* thanks = UiKit::MakeButton("Thanks", shell.panel, UiKit::Tr("thanks_caption"), {260, 80}, {0, -size.y / 2 + 60}, Green,
                                            [d] { d->Close(); });
    // Hidden at first; the dialog shows it through thankButton. Like the X button it simply closes
    // the dialog.
    thanks->node()->SetActive(false);
    d->thankButton = eng::HandleOf(thanks);
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red, [d] { d->Close(); });
}

// ---- Welcome-back and welcome gifts ----

void BuildComeBack(Node& root) {
    auto* d = root.AddComponent<ComeBackDialog>();
    Vec2 size{580, 620};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("comeback_dialog_title"), "");
    if (auto* m = d->message.get()) {
        // The shared shell's label is moved, widened to 510 and set smaller, to give a longer text
        // room above the two icons.
        m->node()->anchoredPosition = {0, 150};
        m->node()->SetSize({size.x - 70, 140});
        m->fontSize = 26;
    }
    Node* coin = UiKit::Box("Coin", shell.panel, {80, 80}, {-90, 20});
    UiKit::AddImage(coin, "coin");
    // Starting texts only; the dialog can replace them through goldText and hintText.
    d->goldText = Text(shell.panel, "Gold", "100", 36, {120, 50}, {-90, -40});
    Node* hint = UiKit::Box("Hint", shell.panel, {80, 80}, {90, 20});
    UiKit::AddImage(hint, "hint");
    d->hintText = Text(shell.panel, "Hints", "1", 36, {120, 50}, {90, -40});
    // The coin picture doubles as the position the dialog knows as posGold.
    d->posGold = coin->handle();
    // At x = -125 and 125 with a width of 220, the two claim buttons leave a gap of 30 between
    // them.
    eng::Button* claim =
        UiKit::MakeButton("Claim", shell.panel, UiKit::Tr("claim"), {220, 80}, {-125, -200}, Orange, [d] { d->OnClaimClick(); });
    d->claimButton = eng::HandleOf(claim);
    d->claimButtonText = eng::HandleOf(claim->node()->GetComponentInChildren<eng::Text>(true));
    // Gets no click handler here, unlike the plain claim; the RewardedButton on the same node
    // links it to the COME_BACK video.
    eng::Button* x2 = UiKit::MakeButton("ClaimX2", shell.panel, UiKit::Tr("_double"), {220, 80}, {125, -200}, Green);
    d->claimX2Button = eng::HandleOf(x2);
    d->claimX2ButtonText = eng::HandleOf(x2->node()->GetComponentInChildren<eng::Text>(true));
    auto* rb = x2->node()->AddComponent<RewardedButton>();
    rb->videoRewardType = VideoRewardType::COME_BACK;
    d->rewardedButton = eng::HandleOf(rb);
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red, [d] { d->Close(); });
}

void BuildWelcomeGift(Node& root) {
    auto* d = root.AddComponent<WelcomeGiftDialog>();
    Vec2 size{560, 560};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("welcome_gift_title"), UiKit::Tr("welcome_gift_coins"));
    if (auto* m = d->message.get()) m->node()->anchoredPosition = {0, 120};
    Node* coin = UiKit::Box("Coin", shell.panel, {100, 100}, {0, -10});
    UiKit::AddImage(coin, "coin");
    d->posGold = coin->handle();
    // A starting text, like the amounts in BuildComeBack; the handle lets the dialog set another.
    d->textGoldEarn = Text(shell.panel, "Gold", "420", 40, {160, 50}, {0, -90});
    // Placed from the panel's lower edge: -280 + 70 = -210. A change of `size` moves the button
    // along with the edge.
    d->buttonClaim = eng::HandleOf(UiKit::MakeButton("Claim", shell.panel, UiKit::Tr("claim"), {240, 80}, {0, -size.y / 2 + 70},
                                                     Green, [d] { d->OnWelcomeGiftClick(); }));
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red, [d] { d->Close(); });
}

// The daily win dialog's slot takes the plain form.
void BuildWinDaily(Node& root) {
    auto* d = root.AddComponent<WinDailyV2>();
    Vec2 size{560, 560};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("daily_puzzle"), "");
    d->textMessager = Text(shell.panel, "Messager", UiKit::Tr("you_earned_coins"), 30, {480, 80}, {0, 80});
    Node* gift = UiKit::Box("Gift", shell.panel, {120, 120}, {0, -20});
    gift->AddComponent<eng::Animator>()->AddState("Idle");
    // The gift opens frame by frame (closed, closed, lid off); then its coins pop out.
    Node* picture = UiKit::Box("Picture", gift, {128, 128});
    UiKit::AddImage(picture, "gift")->raycastTarget = false;
    Node* coins = UiKit::Box("Coins", gift, {90, 90}, {0, 40});
    UiKit::AddImage(coins, "coins")->raycastTarget = false;
    coins->SetActive(false);
    auto* opened = gift->AddComponent<AnimCallBack>();
    // Run by CallAction1 when the frames are done. The coins are shown at a fifth of their size
    // and spring to full size; a gift already destroyed is left alone.
    opened->action1 = [h = coins->handle()] {
        if (!h) return;
        h->SetActive(true);
        h->localScale = {0.2f, 0.2f, 1};
        eng::Tweens::Scale(h.get(), 1.f, 0.3f).SetEase(eng::Ease::OutBack);
    };
    auto* frames = picture->AddComponent<AnimationPlayer>();
    frames->img = eng::HandleOf(picture->GetComponent<eng::Image>());
    // The first picture is listed twice to hold the closed gift longer: at .45 seconds a frame the
    // lid comes off after .9.
    frames->sprites = {"gift", "gift", "gift_box"};
    frames->timePerFrame = 0.45f;
    frames->stepCall = 3;
    // The link between the two components: the end of the frames calls the action that lets the
    // coins out.
    frames->onComplete.Subscribe(frames->lifetime(), [r = eng::HandleOf(opened)] {
        if (auto* c = r.get()) c->CallAction1();
    });
    // The gift node serves as both the animated part and the position posStar, so moving it moves
    // both.
    d->GiftAnim = gift->handle();
    d->posStar = gift->handle();
    d->textEarnGold = Text(shell.panel, "Gold", "0", 36, {160, 50}, {0, -110});
    // The one button this builder adds. There is no X beside it as in the other dialogs, so
    // leaving by it goes through ClaimAndClose.
    d->collectButton = eng::HandleOf(UiKit::MakeButton("Collect", shell.panel, UiKit::Tr("collect_caption"), {240, 80},
                                                       {0, -size.y / 2 + 70}, Green, [d] { d->ClaimAndClose(); }));
}

// Plain month pictures until the art arrives: a tinted band per month.
void RegisterMonthPictures() {
    auto& reg = eng::SpriteRegistry::Default();
    for (int m = 1; m <= 12; ++m) {
        std::string name = "DailyChallenge/MonthlyImage/" + std::to_string(m);
        // A picture already registered under the name wins, so real art must be registered before
        // this runs. Picture 1 matters most, as DailyCalendar::Init falls back to it.
        if (reg.Find(name) != eng::kNoSprite) continue;
        // Runs from 0 for January over .5 for July to about .92 for December.
        float hue = float(m - 1) / 12.f;
        // `hue` is captured by value, because the generator may be run after this loop has moved
        // on.
        reg.AddGenerated(name, 64, 16, [hue] {
            eng::SpriteImage img;
            img.width = 64, img.height = 16;
            img.rgba.resize(size_t(64 * 16 * 4));
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 64; ++x) {
                    uint8_t* p = &img.rgba[size_t((y * 64 + x) * 4)];
                    // Divided by 63, the last column, so t reaches exactly 1 at the right edge.
                    float t = float(x) / 63.f;
                    // For July the left edge is (170, 140, 140) and the right edge (120, 220,
                    // 140). With hue and t between 0 and 1 the three channels stay between 80 and
                    // 220, so the casts to a byte cannot wrap.
                    p[0] = uint8_t(120 + 100 * hue * (1 - t));
                    p[1] = uint8_t(140 + 80 * t);
                    p[2] = uint8_t(200 - 120 * hue);
                    p[3] = 255;
                }
            return img;
        });
    }
}

}  // namespace

// Must run before a dialog or page is created by these names. The pictures come first, since the
// page builder names picture 1. A template already registered under a name is kept, so another
// builder can take its place by registering earlier.
void RegisterTemplates() {
    RegisterMonthPictures();
    if (!eng::Templates::Has(DailyChallengeDialog::PAGE_TEMPLATE))
        eng::Templates::Register(DailyChallengeDialog::PAGE_TEMPLATE, BuildPage);
    if (!eng::Templates::Has(DailyChallengeDialog::TEMPLATE))
        eng::Templates::Register(DailyChallengeDialog::TEMPLATE, BuildCalendar);
    if (!eng::Templates::Has(DailyRewardDialogV2::TEMPLATE)) eng::Templates::Register(DailyRewardDialogV2::TEMPLATE, BuildDailyReward);
    if (!eng::Templates::Has(ComeBackDialog::TEMPLATE)) eng::Templates::Register(ComeBackDialog::TEMPLATE, BuildComeBack);
    if (!eng::Templates::Has(WelcomeGiftDialog::TEMPLATE))
        eng::Templates::Register(WelcomeGiftDialog::TEMPLATE, BuildWelcomeGift);
    if (!eng::Templates::Has(WIN_DAILY_TEMPLATE)) eng::Templates::Register(WIN_DAILY_TEMPLATE, BuildWinDaily);
}

// Stores names only, so the builders must be registered under the same names. The calendar's page
// template gets no slot, as it is a part of a dialog and has no dialog type.
void AssignSlots(DialogController& dialogs) {
    dialogs.baseDialogs[int(DialogType::DailyChallenge)] = DailyChallengeDialog::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::DailyReward)] = DailyRewardDialogV2::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::comeBack)] = ComeBackDialog::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::WelcomeGift)] = WelcomeGiftDialog::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::WinDailyPuzzle)] = WIN_DAILY_TEMPLATE;
}

}  // namespace DailyViews
