// A recycling vertical list over a scroll view: a few live rows take the ids of the blocks that
// are in view as the list scrolls. Block id k sits at height (k + 1/2) x row height above the
// bottom of the content, so the last block is at the top.
#pragma once
#include <functional>
#include <vector>

#include "engine/Node.h"

namespace eng {
class ScrollRect;
}

enum class StateItemBlock { NEXT = 0, VIEW = 1, BACK = 2 };

class ItemBlock : public eng::Component {
public:
    int id = -1;
    StateItemBlock state = StateItemBlock::VIEW;
    // Init when the row is made, then Load every time it takes an id.
    virtual void Init() {}
    virtual void Load() {}
    std::string TypeName() const override { return "ItemBlock"; }
};

class ScrollViewController : public eng::Component {
public:
    int numBlock = 0;
    // Live rows: 0 fills the view and two more; a count is made odd (one centre row and as many
    // on each side), and never more than the blocks.
    int numBlockShow = 0;
    eng::Handle<eng::ScrollRect> scrollRect;
    std::vector<eng::Handle<ItemBlock>> itemBlock;  // the live rows
    // Makes one row under `parent` (the list's content); the row's root carries its ItemBlock.
    std::function<ItemBlock*(eng::Node& parent)> makeRow;

    void ConfigAndInit(int numBlock, eng::Vec2 size);
    void MoveToItemBlock(int idBlock, float offset);
    ItemBlock* FindItemBlock(int id) const;
    // Gives the live rows the ids around `idBlock` (kept inside the list).
    void SetListIdByBlockView(int idBlock);
    eng::Vec2 RowSize() const { return rowSize_; }
    // Rows that fit in the view.
    int RowsShown() const;

    virtual void OnChangeValue() {}
    virtual void OnChangeStateItemBlock(ItemBlock*) {}
    virtual void CreateContentDone() {}
    virtual void OnChangeItemCenter(ItemBlock*) {}

    std::string TypeName() const override { return "ScrollViewController"; }

protected:
    void LateUpdate() override;

private:
    void Place(ItemBlock* row, int id);
    void Refresh(bool force);
    eng::Vec2 rowSize_;
    int first_ = -1;
    float lastY_ = -1e9f;
};
