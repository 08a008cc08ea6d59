/*
 * Builds what the scene views share: a camera with a detached canvas root, and a frame counter
 * that outlives scene changes. The camera is a node of its own, outside the returned holder.
 */
#include "shell/ShellViews.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/AnimWidgets.h"
#include "engine/world/Camera.h"
#include "foundation/ScreenRatio.h"
#include "foundation/UiKit.h"

void ShellViews::BuildFpsCounter() {
    // The root persists across scenes, so a repeated call must not stack a second counter.
    if (eng::Engine::Instance().FindRoot("FpsCounter")) return;
    eng::Node* root = eng::Node::Create("FpsCounter");
    root->DontDestroyOnLoad();
    UiKit::MakeCanvas(*root, "Dialog", 100);
    eng::Text* text = UiKit::Label("Text", root, "", 22, {160, 32}, {}, Gold, eng::TextAnchor::MiddleLeft);
    eng::Node* n = text->node();
    n->anchorMin = n->anchorMax = {0, 1};
    n->pivot = {0, 1};
    n->anchoredPosition = {8, -8};
    auto* fps = root->AddComponent<FPSAndPing>();
    fps->m_text = eng::HandleOf(text);
    // The text node is hidden, not the root, so the FPSAndPing component on the root stays active.
    n->SetActive(false);
}

ShellViews::SceneRoot ShellViews::BeginScene(const std::string& rootName, eng::Color background) {
    eng::Node* camNode = eng::Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    camNode->AddComponent<eng::Camera>()->backgroundColor = background;
    // The holder owns the tree; root and background are plain pointers into it.
    SceneRoot s;
    s.holder = eng::Node::CreateDetached(rootName);
    s.root = s.holder.get();
    UiKit::MakeCanvas(*s.root, "UI", 0);
    s.root->AddComponent<CanvasInit>();  // the match by screen class, the background's camera
    s.background = UiKit::AddImage(UiKit::FullScreen("Background", s.root), "white", background);
    return s;
}
