// The app's sound: which backend plays (SDL_mixer or silent), the audio clock, and clips by
// resource path. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace eng {

class SilentAudio;

enum class AudioMode {
    Sound,   // SDL_mixer; falls back to silent (one log line) when no device opens
    Silent,  // never opens a device: headless runs, tests
};

namespace Audio {

// The app's switch: silent when headless, else real sound.
inline AudioMode ModeFor(bool headless) { return headless ? AudioMode::Silent : AudioMode::Sound; }

// Chooses the backend. A sound device that comes up takes over what the backend before it
// played (AudioSource::TakeOverVoices); going silent stops every sound. True when real sound
// came up.
bool Init(AudioMode mode);
// Closes the device and goes back to the silent backend.
void Shutdown();
// The same for a process about to end, except that the device is left for the end to close:
// every sound stops and nothing of ours is mixed after this returns, but no one waits for the
// sound thread to finish the buffer it plays.
void ShutdownForExit();

// The active backend; silent until Init chose another.
AudioBackend& Backend();
// The silent backend's record when it is the active one, else null.
SilentAudio* Silent();
// Changes on every Init/Shutdown: decoded clip data of another generation is stale.
int Generation();

// A clip by resource path ("sounds/button"): the path as given, else with .wav, else .ogg.
// Missing or unreadable: null and one log line. Loaded clips are shared while held. A sound
// device's samples are decoded on a worker thread (or at the first play, if that comes first);
// long clips (music) are not decoded ahead at all but streamed as they play.
AudioClipPtr LoadClip(const std::string& path);
// Makes sure `clip` is decoded for the active backend; false when it cannot be played.
bool Prepare(AudioClip& clip);

// Seconds on the audio clock: what source times and the record's `at` read. Default: the
// engine's unscaled time, so headless runs with fixed frames hear sounds end on the same frame
// every run; tests may hand in a value they move.
double Now();
void SetClock(std::function<double()> clock);

}  // namespace Audio
}  // namespace eng
