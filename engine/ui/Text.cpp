#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include "engine/ui/UiMetrics.h"

namespace eng {

float Text::preferredWidth() const { return UiMetrics::TextPreferredSize(*this, 0).x; }

float Text::preferredHeight() const {
    float wrap = horizontalOverflow == HorizontalWrap::Wrap ? rect().w : 0;
    return UiMetrics::TextPreferredSize(*this, wrap).y;
}

void Text::DumpInfo(nlohmann::json& out) const { out["text"] = text; }

}  // namespace eng
