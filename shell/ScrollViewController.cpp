/*
 * Shows a long vertical list with a small pool of rows. ConfigAndInit sizes the content for the
 * full list and makes the pool; Refresh turns the scroll offset into the lowest id to show, and
 * Place gives a row its id, position and data. LateUpdate polls the offset each frame, while
 * MoveToItemBlock sets it and forces a refresh. Subclasses follow along through the virtual hooks.
 */
#include "shell/ScrollViewController.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ScrollRect.h"

namespace {
eng::Node* Content(const eng::Handle<eng::ScrollRect>& s) { return s ? s->content.get() : nullptr; }
// Without a separate viewport the scroll view's own node serves as the visible area.
eng::Node* View(const eng::Handle<eng::ScrollRect>& s) {
    if (!s) return nullptr;
    return s->viewport ? s->viewport.get() : s->node();
}
}  // namespace

int ScrollViewController::RowsShown() const {
    eng::Node* view = View(scrollRect);
    if (!view || rowSize_.y <= 0) return 0;
    return int(std::ceil(view->size().y / rowSize_.y));
}

void ScrollViewController::ConfigAndInit(int blocks, eng::Vec2 size) {
    numBlock = std::max(0, blocks);
    rowSize_ = size;
    eng::Node* content = Content(scrollRect);
    for (auto& r : itemBlock)
        if (r) r->node()->Destroy();
    itemBlock.clear();
    first_ = -1;
    // With no content or row maker the list stays empty, yet CreateContentDone still runs.
    if (!content || !makeRow) {
        CreateContentDone();
        return;
    }
    // The content hangs from the top of the view and is as tall as every block together.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, rowSize_.y * float(numBlock)};
    content->anchoredPosition = {0, 0};
    if (numBlockShow > 0 && numBlockShow % 2 == 0) ++numBlockShow;
    // By default two rows more than fill the view: a view 1000 high with rows of 300 shows 4 and
    // keeps 6 live, or fewer if the list is shorter.
    const int live = std::min(numBlock, numBlockShow > 0 ? numBlockShow : RowsShown() + 2);
    for (int i = 0; i < live; ++i) {
        ItemBlock* row = makeRow(*content);
        if (!row) continue;
        row->Init();
        itemBlock.push_back(eng::HandleOf(row));
    }
    // Forced, because the new rows have no ids yet even if the offset equals the last one seen.
    Refresh(true);
    CreateContentDone();
}

void ScrollViewController::MoveToItemBlock(int idBlock, float offset) {
    eng::Node* content = Content(scrollRect);
    if (!content) return;
    SetListIdByBlockView(idBlock);
    // Offset 0 puts the bottom edge of the block at the top of the view. With 10 blocks of 100, id
    // 3 gives 700, and that block spans 600 to 700 from the top; an offset of -250 would centre it
    // in a view 400 high.
    content->anchoredPosition.y = rowSize_.y * float(std::max(numBlock, RowsShown()) - idBlock) + offset;
    Refresh(true);
}

void ScrollViewController::SetListIdByBlockView(int idBlock) {
    const int live = int(itemBlock.size());
    const int cache = live / 2;
    // With 5 live rows of 10 blocks, id 3 gives rows 1 to 5 and id 9 gives 5 to 9. The test for a
    // short list also keeps the upper bound of clamp from going negative.
    int first = live >= numBlock ? 0 : std::clamp(idBlock - cache, 0, numBlock - live);
    for (int i = 0; i < live; ++i)
        if (auto* r = itemBlock[size_t(i)].get()) Place(r, first + i);
}

// Finds live rows only; a block scrolled out of the pool gives null.
ItemBlock* ScrollViewController::FindItemBlock(int id) const {
    for (auto& r : itemBlock)
        if (r && r->id == id) return r.get();
    return nullptr;
}

void ScrollViewController::Place(ItemBlock* row, int id) {
    // The id is set before Load, which fills the row from it.
    row->id = id;
    eng::Node* n = row->node();
    n->anchorMin = n->anchorMax = {0.5f, 0};
    n->pivot = {0.5f, 0.5f};
    n->sizeDelta = rowSize_;
    n->anchoredPosition = {0, (float(id) + 0.5f) * rowSize_.y};
    row->Load();
}

void ScrollViewController::Refresh(bool force) {
    eng::Node* content = Content(scrollRect);
    if (!content || itemBlock.empty() || rowSize_.y <= 0) return;
    const float y = content->anchoredPosition.y;
    if (!force && y == lastY_) return;
    lastY_ = y;
    // Distance of the view's top below the content's top, in blocks counted from the top.
    const int fromTop = int(std::floor(std::max(0.f, y) / rowSize_.y));
    const int live = int(itemBlock.size());
    // With 10 blocks of 100, 6 live rows and y at 250, two blocks are passed and first is 3: rows
    // 3 to 8, one spare above id 7 at the top edge.
    int first = std::clamp(numBlock - fromTop - live + 1, 0, std::max(0, numBlock - live));
    if (force || first != first_) {
        first_ = first;
        for (int i = 0; i < live; ++i)
            if (auto* r = itemBlock[i].get()) Place(r, first + i);
    }
    OnChangeValue();
    // The row nearest the middle of the view.
    eng::Node* view = View(scrollRect);
    const float middleFromTop = y + (view ? view->size().y * 0.5f : 0.f);
    // The inverse of the position in Place: with those numbers and a view 400 high, 10 - 4.5 - 0.5
    // gives id 5.
    const float centreId = float(numBlock) - middleFromTop / rowSize_.y - 0.5f;
    ItemBlock* best = nullptr;
    for (auto& h : itemBlock)
        if (auto* r = h.get(); r && (!best || std::fabs(float(r->id) - centreId) < std::fabs(float(best->id) - centreId)))
            best = r;
    if (best) OnChangeItemCenter(best);
}

void ScrollViewController::LateUpdate() { Refresh(false); }
