// Components that apply the screen class to the object they sit on (camera, canvas match,
// per-class positions, sizes and scales), a few image and text fixers, and the watch that
// reclassifies the screen and reloads the scene when the main canvas changes size.
#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {
class Camera;
class Image;
class Text;
}  // namespace eng

// Sits with ResolutionFixed3D: from 5 s after start, once a second, compares the main canvas's
// size with the recorded one and, on a change, reclassifies, resizes the cameras and reloads.
class ScreenResizeWatch : public eng::Component {
public:
    void AutoCheckChangeSize();
    std::string TypeName() const override { return "ScreenResizeWatch"; }

protected:
    void Start() override;
};

class CanvasInit : public eng::Component {
public:
    eng::Handle<eng::Camera> cameraLocal;
    std::string TypeName() const override { return "CanvasInit"; }

protected:
    void Start() override;
};

class DDOLCameraUI : public eng::Component {
public:
    std::string TypeName() const override { return "DDOLCameraUI"; }
    void AttachCamera();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int sceneToken_ = 0, sizeToken_ = 0;
    bool subscribed_ = false;
};

// Gameplay screen layout per class.
class ScreenControl : public eng::Component {
public:
    eng::Handle<eng::Node> currentLevelButton, header, boundaryImage, bottomBlock, gridAnswer, boundaryBubble,
        blockBottom, main_rect_header;
    std::string TypeName() const override { return "ScreenControl"; }

protected:
    void Awake() override;
};

class PosBySCreen : public eng::Component {
public:
    bool hasDetailAND = false;
    bool isChange720x1600 = false, isChange720x1520 = false, isChange720x1650 = false;
    eng::Vec2 pos720x1600, pos720x1520, pos720x1650;
    bool isChangeNormalPos = true, isChangeIpXPos = true, isChangeOtherPos = true;
    eng::Vec2 normalPos, ipXPos, otherPos;
    bool isChangeNormalScale = false, isChangeIpXScale = false, isChangeOtherScale = false;
    eng::Vec2 normalScale{1, 1}, ipXScale{1, 1}, otherScale{1, 1};
    std::string TypeName() const override { return "PosBySCreen"; }

protected:
    void Awake() override;
};

class SizeByScreen : public eng::Component {
public:
    bool isChangeNormalSize = true, isChangeIpXSize = true, isChangeOtherSize = true;
    eng::Vec2 normalSize, ipXSize, otherSize;
    std::string TypeName() const override { return "SizeByScreen"; }

protected:
    void Awake() override;
};

class CalculateScrollviewSize : public eng::Component {
public:
    float offSetY = 100;
    eng::Handle<eng::Node> dialogCanvas;
    void Calculate();
    std::string TypeName() const override { return "CalculateScrollviewSize"; }

protected:
    void Start() override;
};

class FixSizeRawImage : public eng::Component {
public:
    std::string TypeName() const override { return "FixSizeRawImage"; }

protected:
    void Start() override;
};

class ImgByScreen : public eng::Component {
public:
    std::string spNormal;
    std::string TypeName() const override { return "ImgByScreen"; }

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Handle<eng::Image> image_;
};

class NativeSizeImage : public eng::Component {
public:
    std::string TypeName() const override { return "NativeSizeImage"; }

protected:
    void Start() override;
};

class IgnoreTransparent : public eng::Component {
public:
    std::string TypeName() const override { return "IgnoreTransparent"; }

protected:
    void Start() override;
};

class TextFollow : public eng::Component {
public:
    eng::Handle<eng::Text> textToFollow;
    std::string TypeName() const override { return "TextFollow"; }

protected:
    void Update() override;
};
