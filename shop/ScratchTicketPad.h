// The scratch surface of a ticket: dragging over it uncovers its check points (a grid over the
// rect); once all are uncovered every later drag reports completion while it stays enabled.
#pragma once
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/EventSystem.h"

class ScratchTicketPad : public eng::Component, public eng::IBeginDragHandler, public eng::IDragHandler {
public:
    int columns = 4, rows = 2;
    std::function<void(ScratchTicketPad*)> onCompleteScratch;

    // Uncovers the check points within reach of a point in the pad's local space.
    void ScratchAt(eng::Vec2 local);
    bool AllUncovered() const;
    int Uncovered() const;

    void OnBeginDrag(eng::PointerEventData& e) override { OnDrag(e); }
    void OnDrag(eng::PointerEventData& e) override;

    std::string TypeName() const override { return "ScratchTicketPad"; }

private:
    std::vector<bool> uncovered_;
};
