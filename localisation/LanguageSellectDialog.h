// The language dialog: one flag per language, a confirm pop-up, and on Yes with another
// language the choice is stored, the saved board progress cleared and the home screen rebuilt.
#pragma once
#include <vector>

#include "foundation/Dialog.h"

namespace eng {
class Image;
class Node;
class Text;
}  // namespace eng

class LanguageSellectDialog : public Dialog {
public:
    enum class nameTriggerConfirmAni { ContentShowing = 0, ContentHiding = 1 };
    static const char* TriggerName(nameTriggerConfirmAni t);

    std::vector<eng::Handle<eng::Image>> imagesChoose;  // check mark per flag, index = language id
    eng::Handle<eng::Node> confirmGameObj;              // the pop-up; carries its animator
    eng::Handle<eng::Text> titleConfirmLaguage;
    eng::Handle<eng::Text> textMessagerLaguage;
    int idSelectLanguage = 0;
    eng::Handle<eng::Text> textButtonYes;
    eng::Handle<eng::Text> textButtonNo;
    float hidingClip = 0;  // length of the pop-up's hiding animation, seconds

    LanguageSellectDialog() { showDialogType = ShowDialogType::SCALE_AND_FADE; }

    void OnshowConfirm(int id);
    void OnYesButtonClick();
    void ClosePopupConfirm();
    void OnLanguageSellect(int valueLanguage);
    void DetectLanguage();
    void ClearDataProgressLevel();

    std::string TypeName() const override { return "LanguageSellectDialog"; }

protected:
    void Start() override;

private:
    void SetConfirmTrigger(nameTriggerConfirmAni t);
};
