// The level cursors (main, VIP, daily) checked once at start-up. A cursor entry that cannot be
// read (damaged, not a number, outside its range) is replaced by the furthest progress that can
// still be read, so the player goes on from there instead of from level 1.
#pragma once
#include <string>
#include <vector>

namespace CursorRepair {

struct Report {
    std::vector<std::string> keys;  // the entries that were replaced, in the order checked
    std::string summary;            // one line for the log; empty when nothing was replaced
};

// Reads the stored cursors, writes back repaired values and returns what it replaced.
Report Run();

}  // namespace CursorRepair
