// Word Vesko: the game binary.
#include "app/Scenes.h"
#include "engine/app/Runner.h"

int main(int argc, char** argv) {
    return eng::AppMain(argc, argv, wv::RegisterScenes, wv::MakeBackend);
}
