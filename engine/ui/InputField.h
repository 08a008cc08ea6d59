// A one-line text entry: a click gives it the keyboard focus; typed text (Input::inputString)
// and Backspace edit it while focused; Return ends the edit. The text shows in `textComponent`,
// the `placeholder` while it is empty.
#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, EmailAddress, IntegerNumber };

    Handle<Text> textComponent;
    Handle<Text> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (filtered as typing would be) and shows it; raises onValueChanged on a change.
    void text(const std::string& value);

    bool isFocused() const { return focused_.get() == this; }
    void ActivateInputField();
    void DeactivateInputField();
    static InputField* Focused() { return focused_.get(); }

    void OnPointerClick(PointerEventData&) override;
    std::string TypeName() const override { return "InputField"; }
    std::shared_ptr<Component> Clone() const override;
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Start() override { Refresh(); }
    void Update() override;
    void OnDisable() override;

private:
    std::string Filter(const std::string& typed) const;
    void Refresh();
    std::string text_;
    static inline Handle<InputField> focused_;
};

}  // namespace eng
