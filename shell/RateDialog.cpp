/*
 * Builds the star-rating dialog and acts on the chosen star. Register stores Build as a template;
 * Build creates the panel and buttons, and Start later connects the star and rate buttons and
 * clears the choice. StarClick records the star in _idStar, which UpdateStar turns into colours
 * and Rate uses to choose between the store and the feedback form. The form learns of the rating
 * through flags set on shared controllers before it is shown.
 */
#include "shell/RateDialog.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/web/WebConfig.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogViews.h"
#include "foundation/MyLog.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "foundation/UiKit.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "shell/DialogControllerNew.h"
#include "shell/ExternalLinks.h"
#include "shell/FeedbackForm.h"
#include "shell/PlatformPrompts.h"
#include "shell/iOSHapticFeedback.h"

namespace {
constexpr int kStars = 5;
constexpr int kLastStarBelowStore = 3;  // index of the fourth star

// Falls back to the English sentence when the text table is absent, the language id is out of
// range or the entry is empty.
std::string NoInternetText() {
    if (auto* texts = DataMultiLanguageController::Instance) {
        const auto& row = texts->iap_text_check_internet;
        int lang = LanguageControl::CurrentId();
        if (lang >= 0 && lang < int(row.size()) && !row[size_t(lang)].empty()) return row[size_t(lang)];
    }
    return "No internet connection";
}

// Changes only ASCII a to z; the bytes of accented UTF-8 letters pass through untouched.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}
}  // namespace

void RateDialog::Start() {
    Dialog::Start();
    if (auto* t = title.get()) t->text = Upper(t->text);
    for (size_t i = 0; i < starButton.size(); ++i)
        if (auto* b = starButton[i].get()) {
            // Clearing first leaves the star with this one handler. The index is captured by
            // value, so each handler keeps its own star.
            b->onClick.Clear();
            b->onClick.Subscribe(lifetime(), [this, i] { StarClick(int(i)); });
        }
    if (auto* b = rateButton.get()) {
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { Rate(); });
        // Stays hidden until StarClick shows it, so the player sees no rate button before
        // choosing.
        b->node()->SetActive(false);
    }
    _idStar = -1;
    UpdateStar();
    if (auto* m = message.get()) m->text = UiKit::Tr("rate_spread_the_word");
}

// Derives the look wholly from _idStar, so it must run after each change to it. With _idStar at 2
// the first three stars are lit and the rate button is enabled; at -1 none are lit and it is
// disabled.
void RateDialog::UpdateStar() {
    if (auto* b = rateButton.get()) b->interactable = _idStar >= 0;
    for (size_t i = 0; i < starButton.size(); ++i) {
        auto* b = starButton[i].get();
        auto* img = b ? b->node()->GetComponent<eng::Image>() : nullptr;
        if (!img) continue;
        bool on = int(i) <= _idStar;
        // Both sprites default to the same name, so by default the colour alone tells a lit star
        // from an unlit one.
        img->sprite = on ? starSelectSpr : starNormalSpr;
        img->color = on ? starSelectColor : starNormalColor;
    }
}

void RateDialog::StarClick(int id) {
    _idStar = id;
    if (auto* b = rateButton.get()) b->node()->SetActive(true);
    UpdateStar();
}

void RateDialog::Rate() {
    // Checked before anything else: offline, the dialog stays open with its stars as chosen, and
    // the player can press again.
    if (!eng::WebConfig::IsReachable()) {
        MyLog::LogWarning("No_Internet!!!");
        if (Toast::instance) Toast::instance->ShowMessage(NoInternetText(), 1.5f);
        return;
    }
    if (_idStar < 0) return;  // nothing chosen: the button is not meant to be pressable
    // Indexes start at 0, so only index 4, the fifth star, passes.
    if (_idStar > kLastStarBelowStore) {
        if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
        if (auto* haptic = iOSHapticFeedback::Instance()) haptic->UseHaptic();
        if (CUtils::IsGameRated()) ExternalLinks::Open(ExternalLinks::StorePage());
        else if (RateRequestAPI::Instance) RateRequestAPI::Instance->ShowRequestReviewAndroid();
        // Must follow the test of IsGameRated above; set earlier, it would send a first rating to
        // the store page instead of the review request.
        CUtils::SetRateGame(true);
        Close();
        return;
    }
    Close();
    if (auto* config = ConfigController::instance) {
        config->IsFeedBackByRate = true;
        // Turns the index into a count: index 2 is stored as 3 stars.
        config->NumberStarRate = _idStar + 1;
    }
    if (DialogControllerNew::instance) DialogControllerNew::instance->IsShowFeedBackRate = true;
    if (eng::Node* n = eng::Engine::Instance().FindWithTag("Feedback"))
        if (auto* form = n->GetComponent<FeedbackForm>()) form->Show();
}

void RateDialog::DumpInfo(nlohmann::json& out) const { out["idStar"] = _idStar; }

namespace {
void Build(eng::Node& root) {
    auto* d = root.AddComponent<RateDialog>();
    d->dialogType = DialogType::Rate;
    eng::Vec2 size{540, 560};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("home_rate_us"), "");
    // Relies on BuildShell having made a child called "Message"; the result of Find is used
    // without a null test.
    shell.panel->Find("Message")->anchoredPosition = {0, 90};
    shell.panel->Find("Message")->sizeDelta = {470, 110};
    for (int i = 0; i < kStars; ++i) {
        // The x positions run -184, -92, 0, 92, 184, leaving 8 units between stars 84 wide.
        eng::Button* b = UiKit::MakeButton("Star" + std::to_string(i + 1), shell.panel, "", {84, 84},
                                           {float(i - 2) * 92, -30}, d->starNormalColor);
        b->node()->GetComponent<eng::Image>()->sprite = d->starNormalSpr;
        // The order of insertion matters: the place in starButton is the id that Start passes to
        // StarClick.
        d->starButton.push_back(eng::HandleOf(b));
    }
    eng::Button* rate = UiKit::MakeButton("RateButton", shell.panel, UiKit::Tr("setting_dialog_rate_button"), {240, 84}, {0, -180}, UiKit::Palette::Green);
    d->rateButton = eng::HandleOf(rate);
    d->btnRateImg = eng::HandleOf(rate->node()->GetComponent<eng::Image>());
    UiKit::MakeButton("CloseButton", shell.panel, "X", {64, 64}, {size.x / 2 - 44, size.y / 2 - 44}, UiKit::Palette::Red,
                      [d] { d->Close(); });
}
}  // namespace

void RateDialogView::Register() {
    if (!eng::Templates::Has(PATH)) eng::Templates::Register(PATH, Build);
}
