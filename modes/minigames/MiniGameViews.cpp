/*
 * Builds the dialogs of the trivia and the word-spelling quiz in code, as node trees with their
 * sprites, texts and animation states. RegisterTemplates ties each builder to a template path and
 * AssignSlots ties dialog types to those paths, so a dialog opened by type is made here. The
 * dialog builders add their component to the root first, then fill its handles and lists while
 * creating nodes. List order matters, since entry i of parallel lists belongs to the same wheel
 * segment or answer. Parts needed only later are created inactive.
 */
#include "modes/minigames/MiniGameViews.h"

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include <cmath>
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/PrizeWheelView.h"
#include "foundation/UiKit.h"
#include "localisation/DataMultiLanguage.h"
#include "modes/LoseMiniGameDialog.h"
#include "modes/MiniGameDialog.h"
#include "modes/minigames/MiniGameParts.h"
#include "modes/minigames/MiniGameProgressItem.h"
#include "modes/minigames/WordSpelling.h"
#include "modes/minigames/TriviaQuestions.h"
#include "modes/minigames/WordSpellingQuestions.h"
#include "online/RewardedButton.h"

namespace MiniGameViews {
namespace {

using eng::Node;
using eng::Vec2;
using UiKit::Palette::Green;
using UiKit::Palette::Orange;
using UiKit::Palette::Red;


eng::Handle<eng::Text> Text(Node* parent, const char* name, const std::string& text, float size, Vec2 box, Vec2 pos) {
    return eng::HandleOf(UiKit::Label(name, parent, text, size, box, pos));
}

// Places the button's centre 40 units in from the top right corner, measured from the panel's
// centre: a 640 by 1040 panel gives (280, 480). Being 64 wide, it keeps 8 units clear of the
// edges.
void CloseX(Node* panel, Vec2 size, std::function<void()> fn) {
    UiKit::MakeButton("Close", panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red, std::move(fn));
}

void BuildHub(Node& root) {
    auto* d = root.AddComponent<MiniGameDialog>();
    Vec2 size{640, 1040};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("guide_minigame_dialog_title"), UiKit::Tr("minigame_dialog_message_0"));
    Node* panel = shell.panel;
    // The message is there only after BuildShell has run; it is moved up to leave room for the
    // wheel.
    if (auto* m = d->message.get()) {
        m->node()->anchoredPosition = {0, 390};
        m->node()->SetSize({560, 90});
        m->fontSize = 24;
    }
    d->durationTxt = Text(panel, "Duration", "", 26, {240, 36}, {0, 332});
    // The wheel on its stage, under a pointer, as the lucky spin's.
    PrizeWheelView::Stage(panel, {0, 92}, {580, 420}, {0, 110}, 380);
    // Icons and amounts become children of this node and turn with it, while the stage, lock and
    // pointer hang on the panel and stay still.
    Node* wheel = UiKit::Box("Wheel", panel, {380, 380}, {0, 110});
    UiKit::AddImage(wheel, "wheel");
    d->spinObj = wheel->handle();
    static const char* kIcon[] = {"coin", "coin", "bee", "hint", "pickup", "rocket", "coin", "powerup"};  // the gifts of the wheel
    for (int i = 0; i < 8; ++i) {
        // Adding 90 turns an angle measured from the top into one measured from the x axis. A
        // rotateZ of 0 gives (0, 130), straight up, and 90 gives (-130, 0), to the left. The table
        // must hold at least 8 entries, in step with kIcon.
        float a = (d->rotateZ[size_t(i)] + 90) * 3.14159265f / 180.f;
        Vec2 pos{130 * std::cos(a), 130 * std::sin(a)};
        Node* icon = UiKit::Box("Segment" + std::to_string(i), wheel, {60, 60}, pos);
        UiKit::AddImage(icon, kIcon[i])->raycastTarget = false;
        d->lstImgSpin.push_back(icon->handle());
        icon->localRotation = d->rotateZ[size_t(i)];  // upright when its segment is under the pointer
        // Puts the amount on the same ray as its icon but nearer the centre: 130 * 80 / 130 = 80
        // units out.
        float r = 80.f / 130.f;
        d->giftTxts.push_back(eng::HandleOf(PrizeWheelView::Amount(wheel, "Amount", pos * r, icon->localRotation, {62, 30})));
    }
    // Locked: the dish darkens under a padlock until the stages are done.
    Node* lock = UiKit::Box("Lock", panel, {372, 372}, {0, 110});
    UiKit::AddImage(lock, "circle", eng::Color::FromRGBA8(30, 18, 70, 150))->raycastTarget = false;
    UiKit::AddImage(UiKit::Box("Padlock", lock, {150, 150}, {0, 4}), "lock")->raycastTarget = false;
    // One group covers the dish and the padlock inside it, so both can be changed through a single
    // handle. It does not block raycasts, so the lock catches no touches.
    auto* lockGroup = lock->AddComponent<eng::CanvasGroup>();
    lockGroup->blocksRaycasts = false;
    auto* lockAnim = lock->AddComponent<eng::Animator>();
    lockAnim->AddState("Idle");
    auto* ray = lock->AddComponent<AnimUnlockRay>();
    ray->miniGame = eng::HandleOf(d);
    lockAnim->AddState("lock");
    lockAnim->AddTriggerTransition("", "lock", "lock");
    // This clip moves nothing itself; it just times an event. The event fires at 0.4 s and the
    // relay waits another 0.1 s, so the wheel spins about half a second after the unlock begins.
    // The handle covers a lock destroyed in between.
    eng::AnimationClip unlock("unlock", .4f);
    unlock.AddEvent(.4f, [r = eng::HandleOf(ray)] {
        if (auto* u = r.get()) u->RunAnimSpin();
    });
    lockAnim->AddState("unlock", unlock);
    lockAnim->AddTriggerTransition("", "unlock", "unlock");
    d->animLock = eng::HandleOf(lockAnim);
    d->blockSpinCanvasGroup = eng::HandleOf(lockGroup);
    UiKit::AddImage(UiKit::Box("Pointer", panel, {40, 54}, {0, 284}), "wheel_pointer")->raycastTarget = false;
    Node* info = UiKit::Box("RewardPanel", panel, {360, 90}, {0, -120});
    UiKit::AddImage(info, "panel", UiKit::Palette::Panel);
    d->spinInforGiftObj = eng::HandleOf(info->AddComponent<eng::CanvasGroup>());
    d->spinInforGiftTxt = Text(info, "Reward", "", 28, {260, 60}, {40, 0});
    static const char* kRewards[] = {"coin", "hint", "pickup", "powerup", "bee", "rocket"};  // the dialog's icon order
    // The six icons share one spot at the left of the panel and start hidden, so showing one needs
    // no change of layout. Their order must match the one the dialog uses.
    for (int i = 0; i < 6; ++i) {
        Node* r = UiKit::Box("RewardIcon" + std::to_string(i), info, {56, 56}, {-130, 0});
        UiKit::AddImage(r, kRewards[i])->raycastTarget = false;
        r->SetActive(false);
        d->rewardItems.push_back(r->handle());
    }
    info->SetActive(false);
    Node* confetti = UiKit::Box("Confetti", panel, {10, 10}, {0, 110});
    confetti->SetActive(false);
    d->confetti = confetti->handle();
    // The stages: sunk sockets in a groove, each filling with a green gem as its stage is passed.
    UiKit::AddImage(UiKit::Box("PipTrack", panel, {560, 40}, {0, -210}), "stage_track")->raycastTarget = false;
    // Nine places, 60 apart and centred: the first at -240, the last at -240 + 480 = 240. The
    // sockets are made in a loop of their own before the gems, which then lie on top.
    for (int i = 0; i < 9; ++i)
        UiKit::AddImage(UiKit::Box("PipSocket" + std::to_string(i), panel, {52, 24}, {-240.f + 60.f * float(i), -210}),
                        "stage_socket")->raycastTarget = false;
    // Each gem has the place and size of its socket and fills sideways, so one image can show an
    // empty, a partly done or a passed stage through fillAmount alone.
    for (int i = 0; i < 9; ++i) {
        Node* pip = UiKit::Box("Pip" + std::to_string(i), panel, {52, 24}, {-240.f + 60.f * float(i), -210});
        auto* img = UiKit::AddImage(pip, "stage_pip");
        img->type = eng::Image::Type::Filled;
        img->fillMethod = eng::Image::FillMethod::Horizontal;
        img->fillAmount = 0;
        d->sliderMiniGame.push_back(eng::HandleOf(img));
    }
    // Badges stand at -150, 0 and 150. The plate is added before the star so that the star lies on
    // it, and only the star goes into the dialog's list.
    for (int i = 0; i < 3; ++i) {
        // Each star on a raised plate, as the event buttons' pictures sit.
        UiKit::AddImage(UiKit::Box("BadgePlate" + std::to_string(i), panel, {96, 96}, {-150.f + 150.f * float(i), -290}),
                        "event_plate")->raycastTarget = false;
        Node* badge = UiKit::Box("Badge" + std::to_string(i), panel, {70, 70}, {-150.f + 150.f * float(i), -290});
        d->processImgs.push_back(eng::HandleOf(UiKit::AddImage(badge, "star")));
    }
    // Shares the wheel's centre at (0, 110), so the final gift appears in the wheel's place once
    // it is activated.
    Node* giftEnd = UiKit::Box("GiftEnd", panel, {160, 160}, {0, 110});
    UiKit::AddImage(giftEnd, "gift");
    giftEnd->SetActive(false);
    d->gift_end = giftEnd->handle();
    auto* endAnim = giftEnd->AddComponent<eng::Animator>();
    endAnim->AddState("Idle");
    endAnim->AddState("end_minigame", eng::AnimationClip("end_minigame", 1.f));
    endAnim->AddTriggerTransition("", "end_minigame", "end_minigame");
    d->animEndMinigame = eng::HandleOf(endAnim);
    eng::Button* play = UiKit::MakeButton("Play", panel, UiKit::Tr("play"), {260, 90}, {0, -400}, Green);
    // No click callback is given here; the dialog receives the button and its caption as handles
    // and can change both.
    d->btnPlay = eng::HandleOf(play);
    d->textSpin = eng::HandleOf(play->node()->GetComponentInChildren<eng::Text>(true));
    // Mirrors the close button: x is -640 / 2 + 40 = -280, at the same height of 480. Capturing
    // the plain pointer works because the button sits in the dialog's own tree.
    d->btnBack = eng::HandleOf(UiKit::MakeButton("Back", panel, "<", {64, 64}, {-size.x / 2 + 40, size.y / 2 - 40},
                                                 Orange, [d] { d->Back(); }));
    CloseX(panel, size, [d] { d->Close(); });
}

void BuildProgressItem(Node& root) {
    root.SetSize({40, 40});
    // The image has to be on the root itself, because MiniGameProgressItem::SetSprite looks for it
    // on its own node.
    UiKit::AddImage(&root, "circle", Green);
    root.AddComponent<MiniGameProgressItem>();
}

void BuildLose(Node& root) {
    auto* d = root.AddComponent<LoseMiniGameDialog>();
    Vec2 size{580, 680};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("lose_minigame_dialog_title"), "");
    if (auto* m = d->message.get()) {
        m->node()->anchoredPosition = {0, 40};
        m->node()->SetSize({520, 160});
        m->fontSize = 26;
    }
    d->numQuestion = Text(shell.panel, "Questions", UiKit::Tr("lose_minigame_dialog_message_1"), 26, {520, 40}, {0, 200});
    // The row starts empty. The layout group centres whatever items are added later and spaces
    // them 10 apart, so the builder need not know how many there will be.
    Node* row = UiKit::Box("Progress", shell.panel, {400, 50}, {0, 150});
    auto* layout = row->AddComponent<eng::HorizontalLayoutGroup>();
    layout->spacing = 10;
    layout->childAlignment = eng::TextAnchor::MiddleCenter;
    d->progressContainer = row->handle();
    // Pay and video are each 230 wide and centred at -125 and 125, which leaves 20 between them.
    // Pay has an empty caption because a coin and a separate cost label take its place.
    eng::Button* pay = UiKit::MakeButton("Pay", shell.panel, "", {230, 90}, {-125, -220}, Orange, [d] { d->PayToContinue(); });
    UiKit::AddImage(UiKit::Box("Coin", pay->node(), {40, 40}, {-60, 0}), "coin")->raycastTarget = false;
    d->continueGoldTxt = Text(pay->node(), "Cost", "", 32, {120, 60}, {20, 0});
    eng::Button* video = UiKit::MakeButton("Video", shell.panel, UiKit::Tr("video_caption"), {230, 90}, {125, -220}, Green);
    auto* rb = video->node()->AddComponent<RewardedButton>();
    rb->videoRewardType = VideoRewardType::LOSE_MINI_GAME;
    d->rewardedButton = eng::HandleOf(rb);
    // Made directly instead of through CloseX, which returns nothing, because the dialog needs the
    // node for btnClose.
    eng::Button* close = UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red,
                                           [d] { d->Close(); });
    d->btnClose = close->node()->handle();
}

void BuildGuide(Node& root) {
    auto* d = root.AddComponent<GuideMiniGameDialog>();
    Vec2 size{580, 600};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("guide_minigame_dialog_title"),
                                         UiKit::Tr("guide_minigame_dialog_message_0"));
    // Placed from the bottom edge, at -600 / 2 + 70 = -230, so it follows the panel if the height
    // changes.
    UiKit::MakeButton("LetsGo", shell.panel, UiKit::Tr("let_go"), {260, 90}, {0, -size.y / 2 + 70}, Green, [d] { d->OnLetsGo(); });
    CloseX(shell.panel, size, [d] { d->Close(); });
}

// ---- Word-spelling quiz ----

void BuildCard(Node& root) {
    // A card is a template of its own, not part of the dialog. Its size equals that of the Cards
    // holder in BuildWordSpelling, so the two should be changed together.
    root.SetSize({560, 560});
    auto* card = root.AddComponent<WordSpellingMain>();
    card->canvasGroup = eng::HandleOf(root.AddComponent<eng::CanvasGroup>());
    card->titleText = Text(&root, "Title", "", 28, {520, 40}, {0, 240});
    // The question on a dark band, where the right answer's yellow reads well.
    UiKit::AddImage(UiKit::Box("QuestionBack", &root, {540, 150}, {0, 140}), "panel", eng::Color::FromRGBA8(60, 48, 96))
        ->raycastTarget = false;
    card->questionTxt = Text(&root, "Question", "", 30, {510, 140}, {0, 140});
    card->questionTxt->color = eng::Color::White();
    for (int i = 0; i < 3; ++i) {
        // Gives -5, -110 and -215. The buttons are 90 high, so 15 stays free between them, and the
        // top one ends at 40, below the band's lower edge at 65.
        float y = -5.f - 105.f * float(i);  // clear of the question's band
        eng::Button* b = UiKit::MakeButton("Answer" + std::to_string(i), &root, "", {420, 90}, {0, y}, Orange);
        card->answerBtns.push_back(eng::HandleOf(b));
        card->answerTexts.push_back(Text(b->node(), "Label", "", 30, {400, 80}, {}));
        // Both marks share the right end of the button and start hidden. Each is pushed once per
        // answer, so index i in either icon list belongs to button i.
        Node* wrong = UiKit::Box("Wrong", b->node(), {44, 44}, {180, 0});
        UiKit::AddImage(wrong, "cross", Red)->raycastTarget = false;
        wrong->SetActive(false);
        card->wrongIcons.push_back(wrong->handle());
        Node* right = UiKit::Box("Right", b->node(), {44, 44}, {180, 0});
        UiKit::AddImage(right, "tick")->raycastTarget = false;
        right->SetActive(false);
        card->correctIcons.push_back(right->handle());
    }
    auto* anim = root.AddComponent<eng::Animator>();
    anim->AddState("Idle");
    // The clips hold handles to the node and the group, so a clip still playing when the card goes
    // away has nothing to write to.
    eng::Handle<Node> h = root.handle();
    auto group = card->canvasGroup;
    // Fades the card from opaque to clear in half a second. It changes only alpha, while the show
    // clip changes only position.
    eng::AnimationClip hide("hide", .5f);
    hide.AddFloat([group](float a) {
        if (auto* g = group.get()) g->alpha = a;
    }, {{0, 1}, {.5f, 0}});
    // Slides the card in from 600 units to the right, more than its own width of 560, and slows
    // down towards the centre.
    eng::AnimationClip show("show", .5f);
    show.AddVec2([h](Vec2 p) {
        if (auto* n = h.get()) n->anchoredPosition = p;
    }, {{0, {600, 0}, eng::Ease::OutQuad}, {.5f, {0, 0}}});
    anim->AddState("hide", hide);
    anim->AddState("show", show);
    anim->AddTriggerTransition("", "hide", "hide");
    anim->AddTriggerTransition("", "show", "show");
    card->animator = eng::HandleOf(anim);
}

void BuildWordSpelling(Node& root) {
    auto* d = root.AddComponent<WordSpellingHomeDialog>();
    Vec2 size{620, 820};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("word_spelling_home_title"), "");
    // The shell's message is switched off because the guide below has a text of its own.
    if (auto* m = d->message.get()) m->node()->SetActive(false);
    d->defaultSprite = "button";  // the answers are raised buttons like every other
    // The quiz's own icon under the title ribbon, as on its home tile.
    UiKit::AddImage(UiKit::Box("Icon", shell.panel, {96, 96}, {0, 270}), "spelling")->raycastTarget = false;
    // Left empty here, since the cards come from their own template; it is set 40 lower to make
    // room for the icon above.
    d->mainHolder = UiKit::Box("Cards", shell.panel, {560, 560}, {0, -40})->handle();
    // Lies over the card area and starts hidden. Its button closes the whole dialog, not just the
    // guide.
    Node* guide = UiKit::Box("Guide", shell.panel, {540, 300}, {0, 0});
    guide->SetActive(false);
    d->guilde = guide->handle();
    d->guideTxt = Text(guide, "Message", "", 32, {520, 200}, {0, 40});
    eng::Button* ok = UiKit::MakeButton("Ok", guide, UiKit::Tr("ok"), {220, 80}, {0, -110}, Green, [d] { d->Close(); });
    d->btnCloseText = eng::HandleOf(ok->node()->GetComponentInChildren<eng::Text>(true));
    CloseX(shell.panel, size, [d] { d->Close(); });
}

}  // namespace

void RegisterTemplates() {
    WordSpellingQuestions::Register();
    TriviaQuestions::Register();
    // A path that already has a builder keeps it, so a repeated call changes nothing for these six
    // templates and an earlier registration wins.
    auto reg = [](const char* path, eng::Templates::Builder b) {
        if (!eng::Templates::Has(path)) eng::Templates::Register(path, std::move(b));
    };
    reg(MiniGameDialog::TEMPLATE, BuildHub);
    reg(LoseMiniGameDialog::TEMPLATE, BuildLose);
    reg(GuideMiniGameDialog::TEMPLATE, BuildGuide);
    reg("MiniGame/ProgressItem", BuildProgressItem);
    reg(WordSpellingHomeDialog::CARD_TEMPLATE, BuildCard);
    reg(WordSpellingHomeDialog::TEMPLATE, BuildWordSpelling);
}

void AssignSlots(DialogController& dialogs) {
    // A slot stores the path, not the builder, so this can run before or after RegisterTemplates
    // as long as both have run before such a dialog is opened.
    dialogs.baseDialogs[int(DialogType::MiniGame)] = MiniGameDialog::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::LoseMiniGame)] = LoseMiniGameDialog::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::GuildeMiniGame)] = GuideMiniGameDialog::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::MiniGameWordSpellingHomeDialog)] = WordSpellingHomeDialog::TEMPLATE;
}

}  // namespace MiniGameViews
