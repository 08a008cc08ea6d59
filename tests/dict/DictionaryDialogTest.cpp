// The dictionary dialog: which words it pages through, one look-up per page, what each page
// shows, offline, and answers after closing.
#include "tests/dict/DialogsFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/UiQuery.h"
#include "foundation/SnapScrollRectDictionary.h"
#include "foundation/UiKit.h"

#include "engine/ui/Image.h"
#include "puzzle/Cell.h"
#include "puzzle/WordRegion.h"

namespace {

class DictionaryDialogTest : public DictionaryDialogsFixture {
protected:
    void SetUp() override {
        DictionaryDialogsFixture::SetUp();
        config = eng::Node::Create("Config")->AddComponent<ConfigController>();
    }
    void TearDown() override {
        DictionaryDialog::sources = {};
        DictionaryDialogsFixture::TearDown();
    }
    static std::vector<std::string> Titles(DictionaryDialog* d) {
        std::vector<std::string> out;
        for (auto& i : d->items) out.push_back(i->_title_word->text);
        return out;
    }
    ConfigController* config = nullptr;
};

}  // namespace

TEST_F(DictionaryDialogTest, ACellsWordsComeFirstThenTheLevelsPassedWords) {
    std::vector<std::string> level = {"ant", "cat", "dog"};
    DictionaryDialog::sources.gameplayWordPass = [&] { return &level; };
    // A board with "cat" solved and "dog" left: its cells redraw when the dialog opens.
    auto* board = eng::Node::Create("WordRegion")->AddComponent<WordRegion>();
    board->answer = {"cat", "dog"};
    std::vector<Cell*> cells;
    for (int line : {0, 1}) {
        auto* cell = eng::Node::Create("Cell", board->node())->AddComponent<Cell>();
        cell->indexLineWord = {line};
        cell->isShown = line == 0;
        cell->image = eng::HandleOf(cell->node()->AddComponent<eng::Image>());
        board->listCell.push_back(eng::HandleOf(cell));
        board->cellMap[line] = {cell};
        cells.push_back(cell);
    }
    board->buildCellDone = true;

    config->IsShowDicByClickCell = true;
    config->ListWordPass = {"cat", "dog"};
    auto* d = Open<DictionaryDialog>(DialogType::dictionary);
    ASSERT_TRUE(d);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"CAT", "DOG"}));
    EXPECT_EQ(cells[0]->image->sprite, cells[0]->cellShow);
    EXPECT_EQ(cells[1]->image->sprite, cells[1]->cellEndWordShow) << "one answer left";
    // The pager heads for the last page, with only its dot lit.
    ASSERT_TRUE(d->snapScrollRectDictionary);
    EXPECT_EQ(d->snapScrollRectDictionary->index, 1);
    ASSERT_EQ(d->indicatorsBlock->childCount(), 2);
    EXPECT_FALSE(d->indicatorsBlock->GetChild(0)->GetChild(1)->activeSelf());
    EXPECT_TRUE(d->indicatorsBlock->GetChild(1)->GetChild(1)->activeSelf());

    ASSERT_TRUE(FramesUntil([&] { return wordnik->PendingRequests() == 0; }));
    EXPECT_EQ(d->items[0]->_contentText->text, "1. (noun) A pet.\n\n<size=23>AHD</size>");
    {  // for a look
        eng::Engine::Instance().StepSeconds(0.6f);
        eng::DrawList list;
        eng::UiRenderer::BuildFrame(list);
        eng::RenderToPng(list, 720, 1280, std::string(WV_BINARY_DIR) + "/dictionary_dialog.png", eng::UiRenderer::ClearColor());
    }
    EXPECT_EQ(d->items[1]->_contentText->text, UiKit::Tr(WordListDialog::TEXT_NOT_FOUND));
    EXPECT_FALSE(d->loadPanel->activeSelf());
    eng::Engine::Instance().StepSeconds(0.6f);
    for (auto& s : d->_scrollRectNested) EXPECT_TRUE(s->enabled());

    d->Close();
    EXPECT_FALSE(config->IsShowDicByClickCell);
    eng::Engine::Instance().StepSeconds(0.6f);

    // From the dictionary button: every word passed in the level; every opening looks up again.
    d = Open<DictionaryDialog>(DialogType::dictionary);
    ASSERT_TRUE(d);
    EXPECT_EQ(Titles(d), (std::vector<std::string>{"ANT", "CAT", "DOG"}));
    ASSERT_TRUE(FramesUntil([&] { return wordnik->PendingRequests() == 0; }));
    EXPECT_EQ(d->items[0]->_contentText->text, UiKit::Tr(WordListDialog::TEXT_OFFLINE));  // no such page: a failed request
    EXPECT_EQ(server.Answered("/v4/word.json/cat/definitions"), 2);
}

// A finger on a page: a slow sideways drag turns to the page it ends nearest, a quick flick to the
// next one in its direction, and the view snaps there; a drag up or down stays on the page.
TEST_F(DictionaryDialogTest, SwipesOnAPageTurnThePagesAndSnap) {
    std::vector<std::string> level = {"ant", "cat", "dog"};
    DictionaryDialog::sources.gameplayWordPass = [&] { return &level; };
    eng::WebConfig::SetReachable(false);
    auto* d = Open<DictionaryDialog>(DialogType::dictionary);
    ASSERT_TRUE(d && d->snapScrollRectDictionary);
    SnapScrollRectDictionary* pager = d->snapScrollRectDictionary.get();
    eng::Engine::Instance().StepSeconds(10.f);
    EXPECT_NEAR(d->containerDic->anchoredPosition.x, -1120.f, 2.f);
    ASSERT_TRUE(d->items[2]->scrollRectNested->enabled());

    const eng::Vec2 at = eng::UiQuery::ScreenCentre(d->items[2]->scrollRectNested->node());
    const float page = at.x - eng::UiQuery::ScreenCentre(d->items[1]->scrollRectNested->node()).x;  // in pixels
    ASSERT_GT(page, 100.f);
    auto drag = [&](eng::Vec2 by, int frames) {
        eng::Input::InjectPointerDown(at.x, at.y);
        eng::Engine::Instance().StepFrames(1);
        for (int i = 1; i <= frames; ++i) {
            eng::Input::InjectPointerMove(at.x + by.x * float(i) / float(frames), at.y + by.y * float(i) / float(frames));
            eng::Engine::Instance().StepFrames(1);
        }
        eng::Input::InjectPointerUp(at.x + by.x, at.y + by.y);
        eng::Engine::Instance().StepFrames(1);
        eng::Engine::Instance().StepSeconds(10.f);
    };
    drag({.6f * page, 0}, 30);  // slow, a little more than half a page to the right
    EXPECT_EQ(pager->index, 1);
    EXPECT_NEAR(d->containerDic->anchoredPosition.x, -560.f, 2.f);
    EXPECT_TRUE(d->indicatorsBlock->GetChild(1)->GetChild(1)->activeSelf());
    EXPECT_FALSE(d->indicatorsBlock->GetChild(2)->GetChild(1)->activeSelf());

    drag({-.35f * page, 0}, 4);  // a quick flick to the left: the next page
    EXPECT_EQ(pager->index, 2);
    EXPECT_NEAR(d->containerDic->anchoredPosition.x, -1120.f, 2.f);

    drag({0, -.5f * page}, 20);  // up and down is the page's own scroll
    EXPECT_EQ(pager->index, 2);
    EXPECT_NEAR(d->containerDic->anchoredPosition.x, -1120.f, 2.f);
}

TEST_F(DictionaryDialogTest, OfflineSendsNothingAndLateAnswersAreIgnored) {
    std::vector<std::string> vip = {"dog"};
    DictionaryDialog::sources.vipWordPass = [&] { return &vip; };
    eng::WebConfig::SetReachable(false);
    auto* d = Open<DictionaryDialog>(DialogType::dictionary);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->items.size(), 1u);
    EXPECT_EQ(d->items[0]->_contentText->text, UiKit::Tr(WordListDialog::TEXT_OFFLINE));
    EXPECT_EQ(wordnik->PendingRequests(), 0);
    EXPECT_FALSE(d->loadPanel->activeSelf());
    d->Close();
    eng::Engine::Instance().StepSeconds(0.6f);

    eng::WebConfig::SetReachable(true);
    d = Open<DictionaryDialog>(DialogType::dictionary);
    ASSERT_TRUE(d);
    d->isClose = true;  // closing: the late "dog" answer must change nothing
    ASSERT_TRUE(FramesUntil([&] { return wordnik->PendingRequests() == 0; }));
    EXPECT_EQ(d->items[0]->_contentText->text, UiKit::Tr("loading") + "...");
}
