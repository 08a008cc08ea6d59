#include "BoardFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "puzzle/LevelPacks.h"

// A board half solved over a dark theme: white empty cells, filled cells in the theme colour
// with white letters. The PNG stays in the build folder for a look.
TEST_F(BoardTest, HalfSolvedBoardRenders) {
    eng::Node* bg = UiKit::Stretch("Background", canvasNode);
    bg->SetAsFirstSibling();
    UiKit::AddImage(bg, "white", eng::Color::FromRGBA8(0x1d, 0x2b, 0x4f));
    LevelPacks::Register();
    auto level = GameLevel::Load("English/World_0/SubWorld_2/Level_5");
    ASSERT_TRUE(level);
    config->IsModeEasy(false);
    LoadAndWait(*level);
    ASSERT_GT(board->CellCount(), 5);
    std::string first = board->answer[0];
    for (auto& ch : first) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    ASSERT_TRUE(board->CheckAnswer(first));
    Seconds(1.5f);

    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    std::string path = std::string(WV_BINARY_DIR) + "/board_half_solved.png";
    ASSERT_TRUE(eng::RenderToPng(list, 720, 1280, path, eng::UiRenderer::ClearColor()));

    auto window = eng::Window::Offscreen(720, 1280);
    eng::Renderer r(window->Sdl());
    r.BeginFrame(eng::UiRenderer::ClearColor());
    r.Draw(list);
    Cell* shown = board->cellMap[0][0];
    Cell* hidden = nullptr;
    for (Cell* c : board->LevelCells())
        if (!c->isShown) hidden = c;
    ASSERT_NE(hidden, nullptr);
    // Canvas world space is screen pixels with y up.
    auto pixel = [&](Cell* c) {
        eng::Vec3 p = c->node()->position();
        return r.ReadPixel(int(p.x) + int(c->node()->size().x * c->scaleCell * 0.3f), 1280 - int(p.y));
    };
    eng::Color filled = pixel(shown), empty = pixel(hidden);
    // The ground beside the board, at the empty cell's height.
    eng::Color ground = r.ReadPixel(6, 1280 - int(hidden->node()->position().y));
    auto light = [](eng::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    EXPECT_GT(filled.b, filled.r + 0.2f) << "the theme's blue";
    EXPECT_GT(light(empty), light(ground) + 0.15f) << "an empty cell is a light slot on the ground";
}
