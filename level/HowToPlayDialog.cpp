/*
 * Fills the how-to-play dialog with the current language's texts and example letters, and keeps
 * its animated content hidden until the dialog has finished showing.
 */
#include "level/HowToPlayDialog.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"

void HowToPlayDialog::Start() {
    Dialog::Start();
    if (auto* c = contentAnim.get()) c->SetActive(false);
    // The dialog's texts come with the scene, like the other scene-held texts.
    const auto& texts = DataMultiLanguageController::Current();
    const int id = LanguageControl::CurrentId();
    if (auto* t = title.get()) t->text = DataMultiLanguageController::Text(texts.howtoplayDialog_text_title, id);
    if (auto* m = message.get()) m->text = DataMultiLanguageController::Text(texts.howtoplayDialog_text_Messager, id);
    // The letter arrays hold three entries each, so the id is clamped to 0..2: an id of 5 reads
    // index 2 instead of running past the end.
    const int lang = std::clamp(CUtils::GetIDLanguage(), 0, 2);
    const std::pair<eng::Handle<eng::Text>*, const char*> tiles[] = {
        {&text_W, text_one[size_t(lang)]},       {&text_O, text_two[size_t(lang)]},
        {&text_R, text_three[size_t(lang)]},     {&text_D, text_four[size_t(lang)]},
        {&text_W_Dish, text_one[size_t(lang)]},  {&text_O_Dish, text_two[size_t(lang)]},
        {&text_R_Dish, text_three[size_t(lang)]}, {&text_D_Dish, text_four[size_t(lang)]},
    };
    // Each letter goes to two labels, the plain one and its _Dish twin; a label whose handle is
    // empty is skipped.
    for (auto& [h, letter] : tiles)
        if (auto* t = h->get()) t->text = letter;
    onDialogCompleteShowing.Subscribe(lifetime(), [this] {
        if (auto* c = contentAnim.get()) c->SetActive(true);
    });
}

void HowToPlayDialog::Close() {
    Dialog::Close();
    if (auto* t = traiRen.get()) t->Destroy();
}
