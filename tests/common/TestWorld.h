// What every game-level fixture starts from: an empty world with the engine systems installed,
// no tweens, fresh UI input, silent audio, an empty preference store and its own data folder.
#pragma once
#include <filesystem>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Systems.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "foundation/ConfigController.h"

namespace testkit {

inline void ResetWorld() {
    eng::Log::SetEcho(false);
    eng::Engine::Reset();
    eng::Tweens::Clear();
    eng::UiSystem::Reset();
    eng::InstallSystems();
    eng::Audio::Init(eng::AudioMode::Silent);
    eng::PrefStore::ResetForTests();
    ConfigController::ResetCursorCache();
}

// A new, empty data folder (named after `prefix`) made the app's data folder.
inline std::filesystem::path FreshDataDir(const std::string& prefix) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    eng::Files::SetDataDir(dir);
    return dir;
}

}  // namespace testkit
