// Seam of the realtime-database layer: the A/B group it reports.
#pragma once

enum class ABTestGroup { NONE = -1, A = 0, B = 1 };

class RealtimeDBController {
public:
    static inline ABTestGroup abTestGroup = ABTestGroup::NONE;
};
