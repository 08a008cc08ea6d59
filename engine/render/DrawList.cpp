/*
 * Collects one frame's draw commands and puts them in draw order. Both Add forms and Append stamp
 * a running sequence number into the key, so commands with equal layer and order stay in
 * submission order. SortedOrder leaves the commands in place and gives indices, while Sort moves
 * the commands themselves.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <numeric>

namespace eng {

DrawCommand& DrawList::Add(DrawPayload payload) {
    return Add(std::move(payload), state_.transform, SortKey{state_.layer, state_.order, 0}, state_.clip);
}

DrawCommand& DrawList::Add(DrawPayload payload, const Affine& transform, SortKey key, std::optional<Rect> clip) {
    key.sequence = nextSequence_++;
    commands_.push_back(DrawCommand{std::move(payload), transform, key, clip});
    // This reference lasts only until the list next grows, since a push_back may move the commands
    // elsewhere.
    return commands_.back();
}

void DrawList::Append(const DrawList& other) {
    commands_.reserve(commands_.size() + other.commands_.size());
    for (const auto& c : other.commands_) {
        commands_.push_back(c);
        commands_.back().key.sequence = nextSequence_++;
    }
}

std::vector<size_t> DrawList::SortedOrder() const {
    std::vector<size_t> idx(commands_.size());
    std::iota(idx.begin(), idx.end(), size_t{0});
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return commands_[a].key < commands_[b].key; });
    return idx;
}

void DrawList::Sort() {
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const DrawCommand& a, const DrawCommand& b) { return a.key < b.key; });
}

void DrawList::Clear() {
    commands_.clear();
    state_ = {};
    nextSequence_ = 0;
}

}  // namespace eng
