/*
 * Lets the player choose between the built-in home background and a picture of their own, and
 * applies the choice. A new picture passes from PickImage, with a question first if one is already
 * saved, to the picker, then through LoadImage into the cropper, and OnCropDone keeps the cut in
 * newBackground. Nothing is written or made current before SaveCustomBackground, so closing the
 * dialog earlier leaves the saved background as it was. The cropper works from picked_ and
 * cropCentre_, both in picture pixels, and LayoutCropper turns them into what is seen.
 */
#include "shell/ChangeBackgroundDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ScreenFader.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "foundation/Toast.h"
#include "foundation/UiKit.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/AssetBundleController.h"

namespace {
// One registry name per stage, so that previewing a picked or cropped image doesn't replace the
// saved one, which may be on screen behind the dialog.
constexpr const char* kPickedSprite = "BG_Custom_Picked";
constexpr const char* kCroppedSprite = "BG_Custom_New";
constexpr const char* kSavedSprite = "BG_Custom";

AssetBundleController* Store() { return eng::Engine::Instance().FindObjectOfType<AssetBundleController>(); }
FirebaseAnalyticsController* Analytics() { return FirebaseAnalyticsController::instance; }
void Busy(bool on) {
    if (auto* f = ScreenFader::instance) on ? f->ShowLoading() : f->HideLoading();
}
void SetActive(const eng::Handle<eng::Node>& h, bool on) {
    if (h) h->SetActive(on);
}
// Falls back to 9:16 while the screen has no height, which avoids a division by zero and keeps the
// aspect positive for FitCrop.
float ScreenAspect() { return eng::Screen::height > 0 ? float(eng::Screen::width) / float(eng::Screen::height) : 9.f / 16.f; }
}  // namespace

void ChangeBackgroundDialog::Start() {
    Dialog::Start();
    auto* store = Store();
    // The stored preference is only a request: if it says custom but no picture exists, the
    // selection falls back to the default.
    OnSelectBackground(!Prefs::HasCustomBackground());
    // A saved picture shows in its frame whether or not it is in use.
    std::string saved = store ? store->CustomBackground() : "";
    // No picture yet: the empty frame that asks for one.
    if (auto* img = newBackgroundImage.get()) img->sprite = saved.empty() ? "custom_bg_empty" : saved;
    if (store && defaultBGPanel && defaultBGPanel->childCount() > 0)
        if (auto* img = defaultBGPanel->GetChild(0)->GetComponent<eng::Image>()) img->sprite = store->originBGHome;
    // Both frames take the screen's shape within the largest preview size.
    const float W = float(std::max(1, eng::Screen::width)), H = float(std::max(1, eng::Screen::height));
    eng::Vec2 frame;
    float k = 1;
    // A screen wider than the preview's 252:419 is limited by width, a narrower one by height. For
    // 1080 x 1920 the ratio 0.5625 is below 0.601, so the frame becomes about 235.7 x 419 and k
    // about 0.935.
    if (W / H > maxSizePreview.x / maxSizePreview.y) {
        frame = {maxSizePreview.x, maxSizePreview.x * H / W};
    } else {
        frame = {maxSizePreview.y * W / H, maxSizePreview.y};
        k = frame.x / maxSizePreview.x;
    }
    for (auto* panel : {defaultBGPanel.get(), newBGPanel.get()}) {
        if (!panel) continue;
        panel->SetSize(frame);
        if (panel->childCount() > 0) {
            eng::Node* pic = panel->GetChild(0);
            // The picture is laid out at the full preview width and then scaled by k. In the 1080
            // x 1920 case 252 x 448 times 0.935 gives 235.7 x 419, exactly the frame.
            pic->SetSize(eng::Vec2{maxSizePreview.x, maxSizePreview.x * H / W});
            pic->localScale = {k, k, 0};
        }
    }
    SetActive(pickerPanel, false);
    SetActive(cropPanel, false);
    if (confirmPanel) confirmPanel->node()->SetActive(false);
    if (auto* a = Analytics()) a->SendEventOpenChangeBackground();
}

// The choice has no variable of its own: the visible one of the two use buttons is the choice.
// Code that toggles those buttons for another reason would change what gets saved.
bool ChangeBackgroundDialog::IsCustomChosen() const { return useNewBackgroundButton && useNewBackgroundButton->activeSelf(); }

void ChangeBackgroundDialog::OnSelectBackground(bool isDefault) {
    auto* store = Store();
    // A picture counts whether it was just cropped or saved earlier. With neither, asking for the
    // custom one selects the default, so the save step can't be reached with nothing to show.
    bool hasPicture = newBackground.has_value() || (store && !store->CustomBackground().empty());
    bool useDefault = isDefault || !hasPicture;
    SetActive(useDefaultButton, useDefault);
    SetActive(defaultMark, useDefault);
    SetActive(useNewBackgroundButton, !useDefault);
    SetActive(newMark, !useDefault);
}

void ChangeBackgroundDialog::PickImage() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    auto* store = Store();
    // Only a saved picture triggers the question; one cropped in this session and not yet saved is
    // replaced without asking.
    if (store && !store->CustomBackground().empty()) ShowConfirm();
    else OpenSelectImage();
}

void ChangeBackgroundDialog::ShowConfirm() {
    auto* panel = confirmPanel.get();
    if (!panel) return;
    panel->node()->SetActive(true);
    eng::Color c = panel->color;
    // Alpha and box scale are reset before the tweens so that the question opens from nothing
    // every time. The shade ends at 180/255, about 0.71.
    panel->color = {c.r, c.g, c.b, 0};
    eng::Tweens::Fade(panel, 180.f / 255.f, 0.3f);
    if (panel->node()->childCount() > 0) {
        eng::Node* box = panel->node()->GetChild(0);
        box->localScale = {0, 0, 1};
        eng::Tweens::Scale(box, 1.f, 0.3f).SetEase(eng::Ease::OutBack);
    }
}

void ChangeBackgroundDialog::HideConfirm() {
    auto* panel = confirmPanel.get();
    if (!panel) return;
    eng::Tweens::Fade(panel, 0.f, 0.3f);
    if (panel->node()->childCount() > 0) {
        // The closure holds a handle rather than a pointer because the dialog may be destroyed
        // during the 0.3 seconds. The node is switched off only at the end, so the shrinking box
        // stays visible until then.
        eng::Handle<eng::Node> node = panel->node()->handle();
        eng::Tweens::Scale(panel->node()->GetChild(0), 0.f, 0.3f)
            .SetEase(eng::Ease::InBack)
            .OnComplete([node] {
                if (node) node->SetActive(false);
            });
    } else {
        // Without a box there is no scale tween to wait for, so the panel is hidden at once.
        panel->node()->SetActive(false);
    }
}

void ChangeBackgroundDialog::ReSelectBackground() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    HideConfirm();
    // The delay equals the length of HideConfirm's tweens, so the picker opens as the question
    // disappears. Change the two together.
    Timer::Schedule(this, 0.3f, [this] { OpenSelectImage(); });
}

// The desktop's picture source: a file dropped on the window, or a path typed in the field.
void ChangeBackgroundDialog::OpenSelectImage() {
    // A repeated request while the picker is open is dropped, which also keeps the analytics event
    // to one per opening.
    if (pickerPanel && pickerPanel->activeSelf()) {
        MyLog::Log("File picker is busy!");
        return;
    }
    SetActive(pickerPanel, true);
    if (auto* a = Analytics()) a->SendEventClickYourBackground(true);
    MyLog::Log("Permission result: Granted");
}

void ChangeBackgroundDialog::ClosePicker() { SetActive(pickerPanel, false); }

void ChangeBackgroundDialog::OnPathEntered() {
    std::string path = pathField ? pathField->text() : "";
    // A path pasted from a file manager often comes quoted or with a file:// prefix.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    LoadImage(path);
}

void ChangeBackgroundDialog::Update() {
    Dialog::Update();
    if (pickerPanel && pickerPanel->activeInHierarchy()) {
        // While the picker is open the cropper code below is skipped. When several files are
        // dropped together only the first is used.
        const auto& dropped = eng::Input::droppedFiles();
        if (!dropped.empty()) LoadImage(dropped.front());
        return;
    }
    // The cropper's frame follows a drag that began on the picture (not one on its buttons).
    bool cropping = cropPanel && cropPanel->activeInHierarchy() && cropImage;
    if (cropping && eng::Input::GetMouseButtonDown(0)) {
        eng::Node* hit = eng::EventSystem::RaycastTop(eng::Input::mousePosition());
        cropDrag_ = hit && (hit == cropImage->node() || hit->IsChildOf(cropImage->node()));
    }
    // Releasing the button ends the drag before any movement is applied, and this also clears the
    // flag when the cropper closes in the middle of a drag.
    if (!eng::Input::GetMouseButton(0)) cropDrag_ = false;
    if (cropping && cropDrag_) {
        eng::Vec2 d = eng::Input::mouseDelta();
        // Converts screen movement to picture pixels. With a cropScale_ of 0.115 and a node scale
        // of 2, one picture pixel covers 0.23 screen pixels, so a drag of 23 moves the centre by
        // 100.
        float perPixel = cropScale_ * cropImage->node()->lossyScale().x;
        if (perPixel > 0 && (d.x != 0 || d.y != 0)) {
            cropCentre_ += eng::Vec2{d.x, d.y} / perPixel;
            LayoutCropper();
        }
    }
}

void ChangeBackgroundDialog::LoadImage(const std::string& path) {
    Busy(false);
    if (path.empty()) {
        MyLog::Log("Operation cancelled");
        return;
    }
    MyLog::Log("Picked file: " + path);
    Busy(true);
    auto& reg = eng::SpriteRegistry::Default();
    eng::SpriteId id = reg.LoadPng(path, kPickedSprite);
    // A failed load is recognised by the registry answering with its placeholder, which would
    // otherwise be taken for the player's picture.
    const eng::SpriteInfo* info = id != reg.Placeholder() ? reg.Info(id) : nullptr;
    Busy(false);
    if (!info || !info->image.Valid()) {
        MyLog::LogError("Texture is null");
        if (Toast::instance) Toast::instance->ShowMessage(UiKit::Tr("change_bg_error_loading"), 1.5f);
        return;
    }
    // The pixels are kept in the dialog because the final cut is made from them, not from the
    // scaled picture on screen. The picker closes only after this point, so a bad file leaves it
    // open for another try.
    picked_ = info->image;
    ClosePicker();
    // The ad banner is hidden for as long as the cropper is open; OnCropDone brings it back for
    // either answer.
    if (auto* ads = AdsController::instance) ads->HideBanner();
    cropCentre_ = {picked_.width / 2.f, picked_.height / 2.f};
    if (cropImage) cropImage->sprite = kPickedSprite;
    SetActive(cropPanel, true);
    LayoutCropper();
}

ChangeBackgroundDialog::CropRect ChangeBackgroundDialog::FitCrop(int width, int height, float aspect, eng::Vec2 centre) {
    CropRect r;
    if (width <= 0 || height <= 0 || aspect <= 0) return r;
    // A picture wider than the aspect keeps its full height and loses width. For 4000 x 3000 at
    // 0.5625 the cut is 3000 high and 1687.5 wide, rounded to 1688. The minimum of 1 keeps very
    // thin pictures from giving an empty cut.
    if (float(width) / float(height) > aspect) {
        r.h = height;
        r.w = std::max(1, int(std::lround(height * aspect)));
    } else {
        r.w = width;
        r.h = std::max(1, int(std::lround(width / aspect)));
    }
    // The corner is clamped, not the centre. In the 4000 x 3000 example x may run from 0 to 2312,
    // and a centre of 2000 gives 1156.
    r.x = std::clamp(int(std::lround(centre.x - r.w / 2.f)), 0, width - r.w);
    r.y = std::clamp(int(std::lround(centre.y - r.h / 2.f)), 0, height - r.h);
    return r;
}

eng::SpriteImage ChangeBackgroundDialog::Crop(const eng::SpriteImage& image, const CropRect& r) {
    eng::SpriteImage out;
    // A rectangle that is empty or reaches outside the picture returns an invalid image instead of
    // reading past the buffer; OnCropDone checks for that.
    if (!image.Valid() || r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > image.width ||
        r.y + r.h > image.height)
        return out;
    out.width = r.w;
    out.height = r.h;
    out.rgba.resize(size_t(r.w) * r.h * 4);
    for (int y = 0; y < r.h; ++y)
        std::copy_n(image.rgba.begin() + (size_t(r.y + y) * image.width + r.x) * 4, size_t(r.w) * 4,
                    out.rgba.begin() + size_t(y) * r.w * 4);
    return out;
}

void ChangeBackgroundDialog::LayoutCropper() {
    auto* img = cropImage.get();
    if (!img || !picked_.Valid()) return;
    eng::Vec2 box = img->node()->parent() ? img->node()->parent()->size() : eng::Vec2{440, 560};
    // The smaller ratio fits the whole picture in its area. A 4000 x 3000 picture in 460 x 620
    // gets min(0.115, 0.207) = 0.115 and is drawn at 460 x 345.
    cropScale_ = std::min(box.x / picked_.width, box.y / picked_.height);
    img->node()->SetSize({picked_.width * cropScale_, picked_.height * cropScale_});
    CropRect r = FitCrop(picked_.width, picked_.height, ScreenAspect(), cropCentre_);
    // The clamped centre is stored back. Otherwise a drag past the edge would pile up, and the
    // frame would stay stuck until the same distance had been dragged back.
    cropCentre_ = {r.x + r.w / 2.f, r.y + r.h / 2.f};
    if (auto* f = cropFrame.get()) {
        f->SetSize({r.w * cropScale_, r.h * cropScale_});
        // The frame is placed relative to the picture's middle. The y term is negated because
        // picture rows count downwards while the anchored position counts upwards.
        f->anchoredPosition = {(cropCentre_.x - picked_.width / 2.f) * cropScale_,
                               -(cropCentre_.y - picked_.height / 2.f) * cropScale_};
    }
}

void ChangeBackgroundDialog::OnCropDone(bool cropped) {
    if (auto* ads = AdsController::instance) ads->ShowBanner();
    SetActive(cropPanel, false);
    if (!cropped) return;  // a cancelled crop keeps the previous choice and picture
    // The rectangle is computed again from the same centre and aspect that LayoutCropper used, so
    // the cut matches the frame the player saw.
    eng::SpriteImage cut = Crop(picked_, FitCrop(picked_.width, picked_.height, ScreenAspect(), cropCentre_));
    if (!cut.Valid()) return;
    newBackground = cut;
    eng::SpriteRegistry::Default().Add(kCroppedSprite, cut);
    if (auto* img = newBackgroundImage.get()) img->sprite = kCroppedSprite;
    OnSelectBackground(false);
}

void ChangeBackgroundDialog::SaveCustomBackground() {
    auto* store = Store();
    auto* fa = Analytics();
    if (IsCustomChosen()) {
        // A fresh crop has to be written to disk first, and the preference is set only when the
        // write answers. An already saved picture needs just the switch further down.
        if (newBackground) {
            Busy(true);
            eng::SpriteRegistry::Default().Add(kSavedSprite, *newBackground);
            if (store) store->CustomBackground(kSavedSprite);
            // Home has no flight helper of its own; one on this dialog writes the file and lives
            // until the write has answered (the dialog closes only then).
            auto* mono = MonoUtils::instance ? MonoUtils::instance : node()->AddComponent<MonoUtils>();
            eng::Handle<ChangeBackgroundDialog> self = eng::HandleOf(this);
            // Runs when the write has finished. The store and analytics are looked up again and
            // the dialog is reached through a handle, as none of them is certain to exist by then.
            // A failed write goes back to the default background, so the preference doesn't point
            // at a file that wasn't stored.
            auto done = [self](bool ok, const std::string& error) {
                auto* store = Store();
                auto* fa = Analytics();
                if (ok) {
                    if (store) store->SetCustomBackground();
                    Prefs::ChangeBGCount(Prefs::ChangeBGCount() + 1);
                    if (fa) fa->SendEventChangeBGSuccess("customize");
                    Prefs::HasCustomBackground(true);
                } else {
                    Prefs::HasCustomBackground(false);
                    if (store) store->SetDefaultBackground();
                    if (fa) fa->SendEventChangeBGFail(error);
                }
                Busy(false);
                if (auto* d = self.get()) d->Close();
            };
            if (mono) mono->WriteCustomBackground(&*newBackground, done);
            else done(false, "no writer");
            return;
        }
        // The change is counted and reported only when the preference really flips, so confirming
        // the background already in use just closes the dialog.
        if (!Prefs::HasCustomBackground()) {
            Prefs::HasCustomBackground(true);
            if (store) store->SetCustomBackground();
            Prefs::ChangeBGCount(Prefs::ChangeBGCount() + 1);
            if (fa) fa->SendEventChangeBGSuccess("customize");
        }
        Close();
        return;
    }
    if (Prefs::HasCustomBackground()) {
        Prefs::HasCustomBackground(false);
        Prefs::ChangeBGCount(Prefs::ChangeBGCount() + 1);
        if (store) store->SetDefaultBackground();
        if (fa) fa->SendEventChangeBGSuccess("default");
    }
    Close();
}
