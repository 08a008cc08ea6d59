#include "level/HowToPlayDialog.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/MyLog.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"

namespace {
// A text of the UI table in the current language; the English wording when the table lacks it.
std::string UiText(const char* key, const char* fallback) {
    if (DataMultiLanguage::Has(key)) return DataMultiLanguage::Get(key, LanguageControl::CurrentId());
    MyLog::LogWarning(std::string("[HowToPlay] no text ") + key);
    return fallback;
}
}  // namespace

void HowToPlayDialog::Start() {
    Dialog::Start();
    if (auto* c = contentAnim.get()) c->SetActive(false);
    if (auto* t = title.get()) t->text = UiText("howtoplayDialog_text_title", "HOW TO PLAY");
    if (auto* m = message.get())
        m->text = UiText("howtoplayDialog_text_Messager", "Swipe the letters to make words and fill the board.");
    const int lang = std::clamp(CUtils::GetIDLanguage(), 0, 2);
    const std::pair<eng::Handle<eng::Text>*, const char*> tiles[] = {
        {&text_W, text_one[size_t(lang)]},       {&text_O, text_two[size_t(lang)]},
        {&text_R, text_three[size_t(lang)]},     {&text_D, text_four[size_t(lang)]},
        {&text_W_Dish, text_one[size_t(lang)]},  {&text_O_Dish, text_two[size_t(lang)]},
        {&text_R_Dish, text_three[size_t(lang)]}, {&text_D_Dish, text_four[size_t(lang)]},
    };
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
