#include "app/Scenes.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace wv {
namespace {
// Placeholder start scene until the game's own scenes arrive: a spinning marker.
struct Spinner : eng::Component {
    void Update() override { node()->localRotation += 90.f * eng::Time::deltaTime; }
};

void BuildDemoScene() {
    eng::Node* root = eng::Node::Create("Demo");
    root->SetSize({720, 1280});
    eng::Node::Create("Marker", root)->AddComponent<Spinner>();
}
}  // namespace

void RegisterScenes() { eng::SceneManager::Register(0, "Demo", BuildDemoScene); }

eng::RunnerBackend MakeBackend(const eng::AppOptions&) { return {}; }
}  // namespace wv
