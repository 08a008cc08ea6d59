/*
 * Checks the two steps that turn a chosen picture into a background. FitCrop works out a rectangle
 * from the picture size, the screen's shape and the point the player dragged to, and Crop copies
 * the pixels of such a rectangle into a new image. Both are called directly, without a dialog.
 */
#include <gtest/gtest.h>

#include "shell/ChangeBackgroundDialog.h"

namespace {
using Crop = ChangeBackgroundDialog::CropRect;

// The cropper cuts the largest rectangle of the screen's shape and keeps it inside the picture.
TEST(ChangeBackgroundCrop, LargestScreenShapedRectInsideThePicture) {
    struct Case {
        const char* what;
        int w, h;
        // Width divided by height, so 0.5 is a screen twice as high as it is wide.
        float aspect;
        eng::Vec2 centre;
        Crop want;
    };
    const Case cases[] = {
        {"wide picture, centred", 1000, 500, 0.5f, {500, 250}, {375, 0, 250, 500}},
        {"tall picture, centred", 400, 1000, 0.5f, {200, 500}, {0, 100, 400, 800}},
        {"dragged past the left edge", 1000, 500, 0.5f, {-300, 250}, {0, 0, 250, 500}},
        {"dragged past the right edge", 1000, 500, 0.5f, {5000, 250}, {750, 0, 250, 500}},
        {"same shape as the screen", 720, 1280, 0.5625f, {0, 0}, {0, 0, 720, 1280}},
        {"landscape window", 1920, 1080, 16.f / 9.f, {960, 540}, {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases) {
        // For 1000 x 500 at 0.5 the height limits the cut: 500 high, 250 wide, and x = 500 - 125 =
        // 375. A centre at 5000 is pulled back to x = 1000 - 250 = 750.
        Crop r = ChangeBackgroundDialog::FitCrop(c.w, c.h, c.aspect, c.centre);
        EXPECT_EQ(r.x, c.want.x) << c.what;
        EXPECT_EQ(r.y, c.want.y) << c.what;
        EXPECT_EQ(r.w, c.want.w) << c.what;
        EXPECT_EQ(r.h, c.want.h) << c.what;
    }
    EXPECT_EQ(ChangeBackgroundDialog::FitCrop(0, 10, 0.5f, {}).w, 0);  // no picture, nothing to cut
}

TEST(ChangeBackgroundCrop, CopiesThePixelsOfTheRect) {
    eng::SpriteImage img;
    img.width = 3;
    img.height = 2;
    // Red holds the pixel's index, so the rows read 0 1 2 and 3 4 5. The cut from column 1 must
    // give 1 2 and 4 5, found at every fourth byte.
    for (int i = 0; i < 6; ++i) img.rgba.insert(img.rgba.end(), {uint8_t(i), 0, 0, 255});
    eng::SpriteImage cut = ChangeBackgroundDialog::Crop(img, {1, 0, 2, 2});
    ASSERT_TRUE(cut.Valid());
    EXPECT_EQ(cut.rgba[0], 1);
    EXPECT_EQ(cut.rgba[4], 2);
    EXPECT_EQ(cut.rgba[8], 4);
    EXPECT_EQ(cut.rgba[12], 5);
    EXPECT_FALSE(ChangeBackgroundDialog::Crop(img, {2, 0, 2, 2}).Valid());  // outside: nothing
}
}  // namespace
