/*
 * Gives UI tests a fresh engine and a fixed screen, with helpers that build canvases and images
 * and play pointer input. Each pointer helper injects one event and then steps a frame, so its
 * effect can be checked on return. Canvas positions have y upwards from the centre, while pointer
 * positions are screen pixels with y downwards.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiSystem.h"

// An empty world on a 720x1280 screen with the UI hooks installed.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine::Reset();
        eng::UiSystem::Install();
        eng::UiSystem::Reset();
        // Must come before any canvas is made, because the scale is taken from it: 720 / 640 =
        // 1.125 pixels per canvas unit.
        eng::Screen::SetSize(720, 1280);
        eng::SortingLayer::ResetToDefaults();
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::UiSystem::Reset();
    }
    void Frames(int n = 1) { eng::Engine::Instance().StepFrames(n); }

    // A root canvas with the game's scaler (640x1136, match width).
    eng::Node* MakeCanvas(const std::string& name, int order = 0, const std::string& layer = "Default") {
        eng::Node* n = eng::Node::Create(name);
        auto* c = n->AddComponent<eng::Canvas>();
        c->sortingOrder = order;
        c->sortingLayerName = layer;
        n->AddComponent<eng::CanvasScaler>();
        // Applies the scaler at once, so layout can be tested before the first frame. It has to
        // follow adding the scaler.
        c->UpdateRootTransform();
        return n;
    }
    // An image centred at `pos` (canvas units from the parent's centre).
    eng::Node* MakeImage(eng::Node* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size) {
        eng::Node* n = eng::Node::Create(name, parent);
        n->anchoredPosition = pos;
        n->sizeDelta = size;
        n->AddComponent<eng::Image>();
        return n;
    }
    void Press(float x, float y) {
        eng::Input::InjectPointerDown(x, y);
        Frames();
    }
    void MoveTo(float x, float y) {
        eng::Input::InjectPointerMove(x, y);
        Frames();
    }
    void Release() {
        eng::Input::InjectPointerUp();
        Frames();
    }
    // Press and release fall in separate frames, so the UI sees the pointer held before it is let
    // go.
    void Tap(float x, float y) {
        Press(x, y);
        Release();
    }
};
