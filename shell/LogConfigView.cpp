/*
 * Builds the developer panel's widget tree in code and stores handles to it in the LogConfig it is
 * given. Three stretched panels share one root: the access code, the content with its cheats, and
 * the local log; the last two start hidden, and LogConfig switches between them. Buttons made
 * through the local button helper get no click handler here, since LogConfig::WireButtons attaches
 * it after Build, while the other buttons and the switches are bound on the spot. The store rows
 * talk to plat::Store directly, without going through LogConfig.
 */
#include "shell/LogConfigView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/UiKit.h"
#include "platform/store/Store.h"
#include "shell/LogConfig.h"

namespace {
using eng::Color;
using eng::Node;
using eng::Vec2;

const Color kBack = Color::FromRGBA8(24, 26, 38);
const Color kField = Color::FromRGBA8(52, 56, 78);

// A tap on the box only moves the keyboard focus; the typing itself is handled in
// TextInput::Update. The subscription is bound to the input's own lifetime because the lambda
// holds it as a raw pointer.
eng::Handle<TextInput> Input(Node* parent, const char* name, Vec2 pos) {
    Node* n = UiKit::Box(name, parent, {220, 56}, pos);
    UiKit::AddImage(n, "panel_small", kField);
    auto* input = n->AddComponent<TextInput>();
    input->label = eng::HandleOf(UiKit::Label("Text", n, "", 26, {210, 50}, {}, Color::White()));
    n->AddComponent<eng::Button>()->onClick.Subscribe(input->lifetime(), [input] { input->Focus(); });
    return eng::HandleOf(input);
}

// The new state passed by the toggle is dropped, since the handlers in LogConfig take no argument
// and read the switch through the panel's handle. That handle is assigned from the return value,
// so the handler must not run before this function returns.
eng::Handle<eng::Toggle> Switch(Node* parent, const char* name, const char* caption, Vec2 pos, LogConfig& panel,
                                void (LogConfig::*fn)()) {
    Node* row = UiKit::Box(name, parent, {260, 56}, pos);
    UiKit::Label("Caption", row, caption, 24, {180, 50}, {-40, 0}, Color::White(), eng::TextAnchor::MiddleLeft);
    Node* box = UiKit::Box("Box", row, {50, 50}, {100, 0});
    UiKit::AddImage(box, "panel_small", kField);
    auto* t = box->AddComponent<eng::Toggle>();
    Node* check = UiKit::Box("Check", box, {36, 36});
    eng::Image* mark = UiKit::AddImage(check, "check", UiKit::Palette::Green);
    // The mark lies over the box; without this it could catch the tap meant for the toggle.
    mark->raycastTarget = false;
    t->graphic = eng::HandleOf<eng::Graphic>(mark);
    t->onValueChanged.Subscribe(panel.lifetime(), [p = &panel, fn](bool) { (p->*fn)(); });
    return eng::HandleOf(t);
}
}  // namespace

void LogConfigView::Build(LogConfig& panel) {
    Node* root = UiKit::Box("DevPanel", panel.node(), {600, 1040});
    UiKit::AddImage(root, "panel", kBack);
    // Sits on the root, so that all three panels are covered when Show turns off raycasts for a
    // moment.
    panel.canvasGroup = eng::HandleOf(root->AddComponent<eng::CanvasGroup>());
    LogConfig* p = &panel;
    auto button = [p](Node* parent, const char* name, const char* caption, Vec2 size, Vec2 pos, Color color) {
        return eng::HandleOf(UiKit::MakeButton(name, parent, caption, size, pos, color));
    };

    Node* code = UiKit::Stretch("PassCodePanel", root);
    UiKit::Label("Caption", code, "Access code", 32, {400, 50}, {0, 120}, Color::White());
    panel.codeIpf = Input(code, "CodeInput", {0, 40});
    panel.codeOkButton = button(code, "OkButton", "OK", {160, 64}, {0, -50}, UiKit::Palette::Green);
    // Show takes this handle as the sign that the widgets exist, and builds them if it is empty.
    panel.passCodePanel = code->handle();

    Node* content = UiKit::Stretch("ContentPanel", root);
    panel.goldIpf = Input(content, "GoldInput", {-130, 440});
    panel.setGoldButton = button(content, "SetGold", "Set gold", {200, 56}, {140, 440}, UiKit::Palette::Orange);
    panel.levelIpf = Input(content, "LevelInput", {-130, 370});
    panel.SetLevelButton = button(content, "SetLevel", "Set level", {200, 56}, {140, 370}, UiKit::Palette::Orange);
    panel.levelVipIpf = Input(content, "VipLevelInput", {-130, 300});
    panel.SetVipLvButton = button(content, "SetVipLevel", "Set VIP level", {200, 56}, {140, 300}, UiKit::Palette::Orange);
    panel.grammarIpf = Input(content, "SpellingInput", {-130, 230});
    panel.setGrammarLvButton = button(content, "SetSpelling", "Set spelling", {200, 56}, {140, 230}, UiKit::Palette::Orange);

    panel.removeAdsToggle = Switch(content, "RemoveAds", "Remove ads", {-140, 150}, panel, &LogConfig::OnChangeToggleRemoveAds);
    panel.timeScaleToggle = Switch(content, "TimeScale", "Speed x3", {140, 150}, panel, &LogConfig::OnChangeToggleTimeScale);
    panel.testModeToggle = Switch(content, "TestMode", "Test mode", {-140, 85}, panel, &LogConfig::OnChangeToggleTestMode);
    panel.easyTestModeToggle = Switch(content, "EasyMode", "Easy mode", {140, 85}, panel, &LogConfig::OnChangeEasyTestMode);
    panel.showFPSToggle = Switch(content, "ShowFPS", "FPS", {-140, 20}, panel, &LogConfig::OnChangeShowFPS);
    panel.enableLogToggle = Switch(content, "EnableLog", "Logging", {140, 20}, panel, &LogConfig::OnChangeEnableLog);

    Node* weekday = UiKit::Box("WeekdayEvent", content, {260, 56}, {-130, -50});
    UiKit::AddImage(weekday, "panel_small", kField);
    auto* select = weekday->AddComponent<EntrySelect>();
    // The position of each name is the entry number used by kWeekdayEvents in LogConfig.cpp: leaf
    // is 1 and word is 4. Reordering the names here alone would move the wrong event.
    select->options = {"none", "leaf", "key", "letter", "word"};
    select->label = eng::HandleOf(UiKit::Label("Text", weekday, "none", 26, {250, 50}, {}, Color::White()));
    weekday->AddComponent<eng::Button>()->onClick.Subscribe(panel.lifetime(), [p, select] {
        // Steps through the entries and wraps: from word, (4 + 1) % 5 gives 0, none. The value has
        // to be set first because SetWeekdayEvent reads it, and each tap applies the new entry at
        // once.
        select->SetValue((select->value + 1) % int(select->options.size()));
        p->SetWeekdayEvent();
    });
    panel.weekdayEventSelect = eng::HandleOf(select);
    UiKit::MakeButton("AdsReview", content, "Ads debug", {200, 56}, {140, -50}, UiKit::Palette::Orange,
                      [p] { p->ShowAdsReview(); });
    panel.clearAllDataButton = button(content, "ClearAllData", "Clear all data", {260, 56}, {-130, -120}, UiKit::Palette::Red);
    UiKit::MakeButton("LogLocal", content, "Local log", {200, 56}, {140, -120}, UiKit::Palette::Orange,
                      [p] { p->ShowLogLocalPanel(); });
    // What the simulated store does with the next payments, and its deferred payments let through.
    Node* store = UiKit::Box("StoreOutcome", content, {260, 56}, {-130, -190});
    UiKit::AddImage(store, "panel_small", kField);
    auto* outcome = store->AddComponent<EntrySelect>();
    // These texts are passed to SetOutcome as they are and compared with the result of NameOf, so
    // they must match the store's own names.
    outcome->options = {"succeed", "fail", "cancel", "pending", "open", "crash-after-pay"};
    outcome->label = eng::HandleOf(UiKit::Label("Text", store, "", 24, {250, 50}, {}, Color::White()));
    {
        // Makes the row start on the store's present setting. A cancel is held as a Fail with the
        // reason UserCancelled, so it is told apart here before NameOf is asked.
        const plat::Store& s = plat::Store::Instance();
        std::string now = s.nextOutcome == plat::Store::Outcome::Fail &&
                                  s.failReason == plat::PurchaseFailureReason::UserCancelled
                              ? "cancel"
                              : plat::Store::NameOf(s.nextOutcome);
        for (size_t i = 0; i < outcome->options.size(); ++i)
            if (outcome->options[i] == now) outcome->SetValue(int(i));
    }
    store->AddComponent<eng::Button>()->onClick.Subscribe(panel.lifetime(), [outcome] {
        outcome->SetValue((outcome->value + 1) % int(outcome->options.size()));
        plat::Store::Instance().SetOutcome(outcome->options[size_t(outcome->value)]);
    });
    UiKit::MakeButton("CompletePending", content, "Complete pending", {200, 56}, {140, -190}, UiKit::Palette::Orange,
                      [] { plat::Store::Instance().ReleasePending(); });
    panel.logText = eng::HandleOf(UiKit::Label("LogText", content, "", 18, {560, 290}, {0, -370}, Color::White(),
                                               eng::TextAnchor::UpperLeft));
    content->SetActive(false);
    panel.contentPanel = content->handle();

    Node* local = UiKit::Stretch("LogLocalPanel", root);
    UiKit::AddImage(local, "white", kBack);
    // ShowLogLocalPanel hides this label whenever it opens the panel.
    panel.logLocalText = eng::HandleOf(UiKit::Label("Line", local, "", 18, {560, 30}, {0, 480}, Color::White()));
    UiKit::MakeButton("Close", local, "Close", {160, 56}, {0, -470}, UiKit::Palette::Orange, [p] { p->CloseLogLocalPanel(); });
    local->SetActive(false);
    panel.logLocalPanel = local->handle();
}
