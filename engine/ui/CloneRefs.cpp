/*
 * Records where a node sits below a root as a path of child indices, and follows such paths under
 * a copy's root to hand each waiting setter the matching node.
 */
#include "engine/ui/CloneRefs.h"

#include <algorithm>

namespace eng {

bool CloneRefs::IndexPath(const Node* root, const Node* target, std::vector<int>& out) {
    out.clear();
    for (const Node* n = target; n; n = n->parent()) {
        if (n == root) {
            // Indices were gathered from the target upwards, but Resolve walks down. An empty path
            // means the root itself.
            std::reverse(out.begin(), out.end());
            return true;
        }
        if (!n->parent()) break;
        // Index among the live siblings: clones leave out children marked for removal.
        int index = 0;
        for (auto& sib : n->parent()->children()) {
            if (sib.get() == n) break;
            if (!sib->destroyed()) ++index;
        }
        out.push_back(index);
    }
    out.clear();
    return false;
}

void CloneRefs::Resolve(Node* root) {
    for (auto& [path, set] : pending_) {
        Node* n = root;
        for (int i : path) n = n ? n->GetChild(i) : nullptr;
        if (n) set(n);
    }
    pending_.clear();
}

}  // namespace eng
