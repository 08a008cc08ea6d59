// A scroll view inside another one that scrolls the other way (a definition page inside the
// dictionary's pager): a drag mostly along the axis this view does not scroll goes to the
// scroll handlers above it instead, so the player can swipe between pages from anywhere on a page.
#pragma once
#include "engine/ui/ScrollRect.h"

class ScrollRectNested : public eng::ScrollRect {
public:
    void OnInitializePotentialDrag(eng::PointerEventData& e) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    bool routingToParent() const { return routeToParent_; }
    std::string TypeName() const override { return "ScrollRectNested"; }

private:
    bool routeToParent_ = false;
};
