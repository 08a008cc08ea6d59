// Resampling sprite pixels: averages when shrinking, keeps colour at transparent edges.
#include <gtest/gtest.h>

#include "engine/render/Resample.h"

using namespace eng;

namespace {
SpriteImage Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SpriteImage img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, a});
    return img;
}
}  // namespace

TEST(Resample, ShrinkAveragesAndGrowInterpolates) {
    // 4x1: black, white, black, white -> 2x1 of mid grey; 1x1 -> everything averaged.
    SpriteImage stripes = Solid(4, 1, 0, 0, 0, 255);
    for (int x : {1, 3})
        for (int c = 0; c < 3; ++c) stripes.rgba[x * 4 + c] = 255;
    auto half = Resample(stripes, 2, 1);
    ASSERT_TRUE(half.Valid());
    for (int x = 0; x < 2; ++x) EXPECT_NEAR(half.rgba[x * 4], 128, 1);
    auto grown = Resample(Solid(2, 2, 10, 20, 30, 255), 7, 5);
    ASSERT_TRUE(grown.Valid());
    for (size_t i = 0; i < grown.rgba.size(); i += 4) EXPECT_EQ(grown.rgba[i + 1], 20);
}

TEST(Resample, TransparentNeighboursDoNotDarkenEdges) {
    SpriteImage img = Solid(2, 1, 0, 0, 0, 0);  // left: transparent black
    img.rgba[4] = 255;                          // right: opaque red
    img.rgba[7] = 255;
    auto one = Resample(img, 1, 1);
    EXPECT_EQ(one.rgba[0], 255);  // still full red, only less opaque
    EXPECT_NEAR(one.rgba[3], 128, 1);
    EXPECT_FALSE(Resample(img, 0, 3).Valid());
    EXPECT_FALSE(Resample(SpriteImage{}, 3, 3).Valid());
}
