// The system's app-tracking permission. A desktop has no such switch: the game's own settings
// page stands in, and the answer is kept in the data folder ("tracking_consent"), so it holds
// across runs as the system's would.
#pragma once

namespace plat::TrackingConsent {

// The player allowed tracking.
bool Allowed();
// Opens the tracking settings; on this build the player turns tracking on there at once.
void OpenSettings();
// Forgets the answer (tests).
void Reset();

}  // namespace plat::TrackingConsent
