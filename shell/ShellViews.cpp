#include "shell/ShellViews.h"

#include "engine/ui/Image.h"
#include "engine/world/Camera.h"
#include "foundation/UiKit.h"

ShellViews::SceneRoot ShellViews::BeginScene(const std::string& rootName, eng::Color background) {
    eng::Node* camNode = eng::Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    camNode->AddComponent<eng::Camera>()->backgroundColor = background;
    SceneRoot s;
    s.holder = eng::Node::CreateDetached(rootName);
    s.root = s.holder.get();
    UiKit::MakeCanvas(*s.root, "UI", 0);
    s.background = UiKit::AddImage(UiKit::Stretch("Background", s.root), "white", background);
    return s;
}
