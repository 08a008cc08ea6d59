// A paging scroll view: the content is split into equal pages, a drag that ends snaps smoothly to
// a page, a quick flick moves on in its direction, indicators show the current page and the
// current page's item can be shown enlarged. The word-definition dialog pages through it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/EventSystem.h"

namespace eng {
class ScrollRect;
}

struct ScaleItemDictionary {
    bool enabled = false;
    float scaleNormal = 1;
    float scaleTo = 1.2f;
    float time = .3f;
};

class SnapScrollRectDictionary : public eng::Component,
                                 public eng::IBeginDragHandler,
                                 public eng::IDragHandler,
                                 public eng::IEndDragHandler {
public:
    int screens = 1;
    std::vector<float> points;
    float stepSize = 0;
    int speed = 10;
    eng::Handle<eng::ScrollRect> scroll;
    bool lerp = false;
    float target = 0;
    int index = 0;
    std::vector<eng::Handle<eng::Node>> indicators;
    std::vector<std::string> word;
    ScaleItemDictionary scaleItem;
    std::function<void(int)> onPageChanged;
    float beginDragTimer = 0;
    int direction = 1;

    void Init();
    void MoveToPage(int pageIndex);
    void SetPage(int pageIndex);
    void NextPage();
    void PreviousPage();
    void ScaleEffect(int pageIndex, bool immediate = false);

    // The page a flick ends on from position `f`, and the page nearest to `f`.
    int FlickPage(float f) const;
    int NearestPage(float f) const;
    // The normalised position along the scroll axis (0 for a view that scrolls in neither).
    float Position() const;

    void OnBeginDrag(eng::PointerEventData&) override;
    void OnDrag(eng::PointerEventData&) override;
    void OnEndDrag(eng::PointerEventData&) override;

    std::string TypeName() const override { return "SnapScrollRectDictionary"; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetPosition(float p);
    void ShowIndicator();
    int Clamp(int pageIndex) const;
};
