// Node::Clone copies components field by field, so a widget's references to nodes of its own
// subtree (a scroll view's content, a slider's fill) would still point into the original.
// A copy records such references by child-index path and re-points them at its own subtree
// when it wakes; references outside the subtree stay as they are.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/Node.h"

namespace eng {

class CloneRefs {
public:
    CloneRefs() = default;
    // A copy starts with nothing pending (pending entries point at the source's fields).
    CloneRefs(const CloneRefs&) {}
    CloneRefs& operator=(const CloneRefs&) { return *this; }

    // Called on the copy, with the source component's node.
    template <class T>
    void Remap(const Node* sourceRoot, Handle<T>& h) {
        T* target = h.get();
        if (!target) return;
        const Node* tn = NodeOf(target);
        std::vector<int> path;
        if (!IndexPath(sourceRoot, tn, path)) return;
        pending_.emplace_back(std::move(path), [&h](Node* n) {
            if constexpr (std::is_same_v<T, Node>)
                h = n->handle();
            else if (T* c = n->GetComponent<T>())
                h = HandleOf(c);
        });
    }
    // Called from the copy's Awake with its own node.
    void Resolve(Node* root);

    static bool IndexPath(const Node* root, const Node* target, std::vector<int>& out);

private:
    static const Node* NodeOf(const Node* n) { return n; }
    static const Node* NodeOf(const Component* c) { return c->node(); }
    std::vector<std::pair<std::vector<int>, std::function<void(Node*)>>> pending_;
};

}  // namespace eng
