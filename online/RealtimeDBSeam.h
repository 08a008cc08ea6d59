// The realtime-database calls the session keeper and the memory manager make: the records they
// hand over (counted; the database layer gives them no effect) and the read of the crash-prone
// device list, which the database layer answers while it runs.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace RealtimeDBSeam {
inline int postIAPTracking = 0;
inline int postGoldByLevel = 0;
inline int pushEventTracking = 0;

inline void PostIAPTracking() { ++postIAPTracking; }
inline void PostGoldByLevel() { ++postGoldByLevel; }
inline void PushEventTracking() { ++pushEventTracking; }

// Reads "remote_device_crash" and calls back once with the record as JSON text, or nothing.
// Set by the database layer; unset: the node is empty.
inline std::function<void(std::function<void(std::optional<std::string>)>)> getListDeviceCrash;
inline void GetListDeviceCrash(const std::function<void(std::optional<std::string>)>& callBack) {
    if (getListDeviceCrash) getListDeviceCrash(callBack);
    else callBack(std::nullopt);
}

inline void Reset() {
    postIAPTracking = postGoldByLevel = pushEventTracking = 0;
    getListDeviceCrash = nullptr;
}
}  // namespace RealtimeDBSeam
