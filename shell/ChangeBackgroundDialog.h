// The player's own home background: the built-in picture or one of theirs, chosen on this dialog.
// On the desktop a picture comes from a file dropped on the window or a typed path; it is cropped
// to the screen's shape and saved as "BG_Custom.png" in the data folder.
#pragma once
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/render/SpriteRegistry.h"
#include "foundation/Dialog.h"

namespace eng {
class Image;
class InputField;
}  // namespace eng

class ChangeBackgroundDialog : public Dialog {
public:
    eng::Handle<eng::Image> newBackgroundImage;
    eng::Handle<eng::Node> useDefaultButton, useNewBackgroundButton;
    eng::Vec2 maxSizePreview{252, 419};
    std::optional<eng::SpriteImage> newBackground;  // cropped and not yet saved
    eng::Handle<eng::Image> confirmPanel;
    eng::Handle<eng::Node> defaultBGPanel, newBGPanel;
    eng::Handle<eng::Node> defaultMark, newMark;
    // The desktop picture source and the cropper.
    eng::Handle<eng::Node> pickerPanel, cropPanel, cropFrame;
    eng::Handle<eng::Image> cropImage;
    eng::Handle<eng::InputField> pathField;

    void PickImage();
    void OnSelectBackground(bool isDefault);
    void SaveCustomBackground();
    void ReSelectBackground();
    void HideConfirm();
    void OpenSelectImage();
    void LoadImage(const std::string& path);
    void ShowConfirm();
    static std::string GetPermission(bool granted) { return granted ? "yes" : "no"; }
    // The picker's open button and close; the cropper's answer.
    void OnPathEntered();
    void ClosePicker();
    void OnCropDone(bool cropped);

    // The largest rectangle of `aspect` (width / height) inside a picture, centred on `centre`
    // and kept inside it: what the cropper cuts.
    struct CropRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    static CropRect FitCrop(int width, int height, float aspect, eng::Vec2 centre);
    static eng::SpriteImage Crop(const eng::SpriteImage& image, const CropRect& r);

    std::string TypeName() const override { return "ChangeBackgroundDialog"; }

protected:
    void Start() override;
    void Update() override;

private:
    bool IsCustomChosen() const;
    void LayoutCropper();
    eng::SpriteImage picked_;     // the picture in the cropper
    eng::Vec2 cropCentre_;        // in the picture's pixels
    float cropScale_ = 1;         // screen pixels per picture pixel in the cropper
    bool cropDrag_ = false;       // the press being held began on the picture
};
