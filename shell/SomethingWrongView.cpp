/*
 * Builds the error panel once and leaves it hidden until someone activates its root. The keeper
 * holds a handle to that root, and the reload button calls back into the keeper. Labels start
 * empty or with a first caption, and the texts component on the root refills them whenever the
 * panel is enabled.
 */
#include "shell/SomethingWrongView.h"

#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/UiKit.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "shell/DialogControllerNew.h"

namespace {

// Sets the panel's texts from the text table each time it shows.
class SomethingWrongTexts : public eng::Component {
public:
    eng::Handle<eng::Text> title, message, button;
    std::string TypeName() const override { return "SomethingWrongTexts"; }

protected:
    // Runs on each activation, so a language changed while the panel was hidden is picked up at
    // the next showing.
    void OnEnable() override {
        const int id = LanguageControl::CurrentId();
        if (title) title->text = DataMultiLanguage::Get("something_wrong_title", id);
        if (message) message->text = DataMultiLanguage::Get("something_wrong_message_0", id);
        if (button) button->text = DataMultiLanguage::Get("reload", id);
    }
};

}  // namespace

void SomethingWrongView::Build(DialogControllerNew& keeper) {
    // A live handle means the panel already exists; building again would leave two persistent
    // roots.
    if (keeper.dialogSomeThinkWrong) return;
    auto holder = eng::Node::CreateDetached("SomethingWrong");
    eng::Node* root = holder.get();
    UiKit::MakeCanvas(*root, "EffectOnDialog", 80, 0);  // above dialogs, toast and banner; fits any width
    // The dim layer takes every touch: the game behind it may not be in a state to play on.
    UiKit::AddImage(UiKit::FullScreen("Dim", root), "white", {0, 0, 0, 0.7f});
    const eng::Vec2 size{560, 420};
    eng::Node* panel = UiKit::Box("Panel", root, size);
    UiKit::AddImage(panel, "panel", UiKit::Palette::Panel);
    auto* texts = root->AddComponent<SomethingWrongTexts>();
    texts->title = eng::HandleOf(UiKit::Label("Title", panel, "", 44, {size.x - 60, 70}, {0, size.y / 2 - 60},
                                              UiKit::Palette::Title));
    texts->message = eng::HandleOf(UiKit::Label("Message", panel, "", 32, {size.x - 70, 150}, {0, 20}));
    // The button captures a handle, not the reference: the panel is persistent and could outlast
    // the keeper, in which case a tap does nothing.
    eng::Handle<DialogControllerNew> keeperH = eng::HandleOf(&keeper);
    // With a height of 420 the button sits at y -130, which is 80 above the panel's lower edge at
    // -210.
    eng::Button* reload = UiKit::MakeButton("ReloadButton", panel, UiKit::Tr("reload"), {260, 84}, {0, -size.y / 2 + 80},
                                            UiKit::Palette::Green, [keeperH] {
                                                if (auto* k = keeperH.get()) k->OnClickReloadGame();
                                            });
    texts->button = eng::HandleOf(reload->node()->Find("Text")->GetComponent<eng::Text>());
    // Switched off before the engine receives the root, so the panel does not flash up at start.
    root->SetActive(false);
    keeper.dialogSomeThinkWrong = root->handle();
    eng::Engine::Instance().AddRoot(std::move(holder));
    root->DontDestroyOnLoad();
}
