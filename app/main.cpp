// Word Vesko: the game binary.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/Backend.h"
#include "app/QaTools.h"
#include "app/Scenes.h"
#include "engine/Systems.h"
#include "engine/app/Runner.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/web/WebConfig.h"
#include "foundation/CPlayerPrefs.h"
#include "localisation/DataMultiLanguage.h"
#include "platform/clouddb/CloudClient.h"
#include "platform/store/Store.h"
#include "puzzle/LevelPacks.h"

extern char** environ;

int main(int argc, char** argv) {
    // What the first frame needs from neither the data folder nor the store is loaded on threads
    // while the folder is claimed and the store opens: the crypto library's algorithms (the first
    // stored value read needs them), the list of pictures and the UI text table.
    std::thread cipher(PrefsCipher::Preload);
    std::thread sprites([] { eng::SpriteRegistry::Default(); });
    DataMultiLanguage::Preload();
    eng::WebConfig::LoadFromEnvironment(environ);
    plat::Store::Instance().ConfigureFromEnvironment();
    LevelPacks::Register();
    eng::InstallSystems();
    int code = eng::AppMain(argc, argv, wv::RegisterScenes, [](const eng::AppOptions& o) {
        eng::RunnerBackend b = wv::MakeBackend(o);
        wv::AttachQaTools(b, o);
        return b;
    });
    plat::CloudClient::StopLocalService();  // the in-process cloud service, when it ran
    cipher.join();
    sprites.join();
#if !defined(__SANITIZE_ADDRESS__)
    // Everything the game keeps is written by now: the store is closed, the data folder let go.
    // What the static destructors would still do is hand back memory and caches, which the
    // system takes back at once anyway, and wait for threads deriving keys no one will read.
    // (Sanitizer builds return normally, so their leak check runs.)
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(code);
#else
    return code;
#endif
}
