// Word Vesko: the game binary.
#include "app/Backend.h"
#include "app/QaTools.h"
#include "app/Scenes.h"
#include "engine/Systems.h"
#include "engine/app/Runner.h"
#include "engine/web/WebConfig.h"
#include "platform/clouddb/CloudClient.h"
#include "puzzle/LevelPacks.h"

extern char** environ;

int main(int argc, char** argv) {
    eng::WebConfig::LoadFromEnvironment(environ);
    LevelPacks::Register();
    eng::InstallSystems();
    int code = eng::AppMain(argc, argv, wv::RegisterScenes, [](const eng::AppOptions& o) {
        eng::RunnerBackend b = wv::MakeBackend(o);
        wv::AttachQaTools(b, o);
        return b;
    });
    plat::CloudClient::StopLocalService();  // the in-process cloud service, when it ran
    return code;
}
