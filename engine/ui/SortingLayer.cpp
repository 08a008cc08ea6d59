/*
 * A layer's value is its index in one shared table, so the order of names is the order of values.
 * Replacing the table can give a value another meaning, so each replacement changes the version,
 * by which holders of values can tell they are out of date.
 */
#include "engine/ui/SortingLayer.h"

#include <algorithm>
#include <set>

#include "engine/Log.h"

namespace eng {
namespace {

std::vector<std::string> DefaultLayers() {
    return {"Background", "Default", "MyLineRenderer", "UI", "UI2", "UIEffect", "Dialog", "EffectOnDialog"};
}

std::vector<std::string>& Table() {
    static std::vector<std::string> t = DefaultLayers();
    return t;
}

unsigned g_tableVersion = 1;

std::set<std::string>& Warned() {
    static std::set<std::string> w;
    return w;
}

}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    // The fallback name must exist: {"UI"} becomes {"Default", "UI"}, which makes UI 1.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    Table() = std::move(names);
    // Zero is skipped when the counter wraps.
    if (++g_tableVersion == 0) g_tableVersion = 1;
}

unsigned SortingLayer::TableVersion() { return g_tableVersion; }

const std::vector<std::string>& SortingLayer::Layers() { return Table(); }

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    auto& t = Table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == name) return int(i);
    // The set remembers names, so a lookup repeated each frame warns once.
    if (Warned().insert(std::string(name)).second)
        Log::Warning("Sorting layer \"" + std::string(name) + "\" is not in the table; drawn as \"Default\"");
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == "Default") return int(i);
    return 0;
}

std::string SortingLayer::NameOf(int value) {
    auto& t = Table();
    return value >= 0 && value < int(t.size()) ? t[size_t(value)] : std::string("Default");
}

void SortingLayer::ResetToDefaults() {
    Table() = DefaultLayers();
    if (++g_tableVersion == 0) g_tableVersion = 1;
}

}  // namespace eng
