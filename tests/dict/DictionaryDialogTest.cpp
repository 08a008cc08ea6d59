// The dictionary dialog: which words it pages through, one look-up per page, what each page
// shows, offline, and answers after closing.
#include "tests/dict/DialogsFixture.h"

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
    // The last page, with only its dot lit.
    EXPECT_FLOAT_EQ(d->containerDic->anchoredPosition.x, -560.f);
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
    EXPECT_EQ(d->items[1]->_contentText->text, "Definitions not found");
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
    EXPECT_EQ(d->items[0]->_contentText->text, WordListDialog::TEXT_OFFLINE);  // no such page: a failed request
    EXPECT_EQ(server.Answered("/v4/word.json/cat/definitions"), 2);
}

TEST_F(DictionaryDialogTest, OfflineSendsNothingAndLateAnswersAreIgnored) {
    std::vector<std::string> vip = {"dog"};
    DictionaryDialog::sources.vipWordPass = [&] { return &vip; };
    eng::WebConfig::SetReachable(false);
    auto* d = Open<DictionaryDialog>(DialogType::dictionary);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->items.size(), 1u);
    EXPECT_EQ(d->items[0]->_contentText->text, WordListDialog::TEXT_OFFLINE);
    EXPECT_EQ(wordnik->PendingRequests(), 0);
    EXPECT_FALSE(d->loadPanel->activeSelf());
    d->Close();
    eng::Engine::Instance().StepSeconds(0.6f);

    eng::WebConfig::SetReachable(true);
    d = Open<DictionaryDialog>(DialogType::dictionary);
    ASSERT_TRUE(d);
    d->isClose = true;  // closing: the late "dog" answer must change nothing
    ASSERT_TRUE(FramesUntil([&] { return wordnik->PendingRequests() == 0; }));
    EXPECT_EQ(d->items[0]->_contentText->text, "Loading...");
}
