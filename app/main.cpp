// Word Vesko: the game binary.
#include "app/Backend.h"
#include "app/Scenes.h"
#include "engine/Systems.h"
#include "engine/app/Runner.h"
#include "puzzle/LevelPacks.h"

int main(int argc, char** argv) {
    LevelPacks::Register();
    eng::InstallSystems();
    return eng::AppMain(argc, argv, wv::RegisterScenes, wv::MakeBackend);
}
