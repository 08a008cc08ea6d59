/*
 * Checks how an image takes its size from its sprite, both for a sprite registered here and for a
 * name that is not registered. The sprite is found by name in the default registry, so it must be
 * added before the image measures itself.
 */
#include "UiFixture.h"
#include "engine/Log.h"
#include "engine/render/SpriteRegistry.h"

using eng::Node;

namespace {
void AddSprite(const std::string& name, int w, int h) {
    eng::SpriteImage img;
    img.width = w;
    img.height = h;
    // Four bytes a pixel, all 255: opaque white. The widening to size_t comes before the
    // multiplication, so large sizes do not overflow int.
    img.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    eng::SpriteRegistry::Default().Add(name, std::move(img));
}
}  // namespace

TEST_F(UiTest, NativeSizeAndPreservedAspectFollowTheSprite) {
    AddSprite("test_wide", 200, 100);
    Node* root = MakeCanvas("Canvas");
    Node* n = MakeImage(root, "Banner", {0, 0}, {10, 10});
    auto* img = n->GetComponent<eng::Image>();
    img->sprite = "test_wide";
    img->SetNativeSize();
    EXPECT_EQ(n->size(), (eng::Vec2{200, 100}));
    // In a square rect the sprite keeps its 2:1 shape, centred on the pivot.
    n->sizeDelta = {100, 100};
    img->preserveAspect = true;
    // Fitting 2:1 into 100 x 100 gives 100 x 50, so y starts at -25. The preferred width below
    // stays the sprite's 200, whatever the rect.
    EXPECT_EQ(img->DrawRect(), (eng::Rect{-50, -25, 100, 50}));
    EXPECT_FLOAT_EQ(img->preferredWidth(), 200);
}

TEST_F(UiTest, MissingSpriteIsLoggedOnceAndMeasuresAsThePlaceholder) {
    eng::LogCapture log;
    Node* root = MakeCanvas("Canvas");
    auto* img = MakeImage(root, "Icon", {0, 0}, {10, 10})->GetComponent<eng::Image>();
    img->sprite = "no_such_sprite_anywhere";
    img->SetNativeSize();
    img->SetNativeSize();
    auto& reg = eng::SpriteRegistry::Default();
    EXPECT_EQ(img->node()->size(), reg.NativeSize(reg.Placeholder()));
    int lines = 0;
    for (auto& e : log.Entries())
        if (e.message.find("no_such_sprite_anywhere") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}
