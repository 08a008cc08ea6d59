// Frame time: scaled and unscaled delta, time scale, frame count, time since start.
// Written only by the engine loop; game code reads it.
#pragma once

namespace eng::Time {

inline float deltaTime = 0.f;          // scaled seconds of this frame
inline float unscaledDeltaTime = 0.f;  // real seconds of this frame
inline float timeScale = 1.f;
inline double time = 0.0;              // scaled seconds since start
inline double unscaledTime = 0.0;      // unscaled seconds since start
inline double realtimeSinceStartup = 0.0;
inline long long frameCount = 0;
inline float maximumDeltaTime = 1.f / 3.f;  // a long stall never becomes one giant step

}  // namespace eng::Time
