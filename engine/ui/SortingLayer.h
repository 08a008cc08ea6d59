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
};

}  // namespace eng
