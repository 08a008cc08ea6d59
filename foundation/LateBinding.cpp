#include "foundation/LateBinding.h"

#include <algorithm>

#include "engine/Log.h"

namespace LateBindings {
namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void Unbound(const char* name) {
    auto& names = Names();
    if (std::find(names.begin(), names.end(), name) != names.end()) return;
    names.emplace_back(name);
    // Straight to the engine log: the game's own log is off outside the developer panel.
    eng::Log::Error(std::string("[Binding] ") + name + " is not bound");
}

const std::vector<std::string>& UnboundSoFar() { return Names(); }

void ResetForTests() { Names().clear(); }
}  // namespace LateBindings
