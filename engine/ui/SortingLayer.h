// The sorting layers shared by canvases and world renderers, back to front. Draw order is the
// layer's place in this table, then the order in layer, then tree order.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayer {
public:
    // Replaces the table (back to front). "Default" is added in front when missing.
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& Layers();
    // Place of the layer in the table; an unknown name is logged once and sorts as "Default".
    static int GetLayerValueFromName(std::string_view name);
    static std::string NameOf(int value);
    // The table the game ships with.
    static void ResetToDefaults();
    // Changes whenever the table does (never 0), for callers that keep a looked-up value.
    static unsigned TableVersion();
};

// A layer's value kept for a name that is read every frame: looked up again only when the name
// or the table changes.
class SortingLayerValueCache {
public:
    int Of(const std::string& name) const {
        if (table_ != SortingLayer::TableVersion() || name_ != name) {
            value_ = SortingLayer::GetLayerValueFromName(name);
            name_ = name;
            table_ = SortingLayer::TableVersion();
        }
        return value_;
    }

private:
    mutable std::string name_;
    mutable int value_ = 0;
    mutable unsigned table_ = 0;  // 0: never looked up
};

}  // namespace eng
