// The word-list dialog: count text and numbered rows from the database, the definition panel
// with its cache, offline and non-English cases, and answers that arrive after closing.
#include "tests/dict/DialogsFixture.h"
#include "foundation/UiKit.h"

namespace {
// Drives the word-list dialog through the fixture's Open() and checks what the player would see.
// Collected words run from the alphabetically last to the first, so a row's number is the count
// minus its id. Definitions arrive asynchronously: OnShowDictionary puts up the load panel, and
// the tests step frames until it hides or until no request is pending. Several tests switch static
// state, such as the language, the reachability flag, the gameplay cache and the scroll view's
// hooks. Those that point at a local variable have to be cleared before that variable goes out of
// scope.
class WordListDialogTest : public DictionaryDialogsFixture {};
}  // namespace


TEST_F(WordListDialogTest, ShowsTheFoundCountAndNumbersTheWordsFromTheAlphabeticallyFirst) {
    auto* d = Open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->numWordText->text, "You have collected 12/15 words");
    EXPECT_EQ(d->title->text, "WORD LIST");
    ASSERT_EQ(d->WordModel().size(), 12u);
    EXPECT_EQ(d->WordModel().front().word, "yak");
    EXPECT_EQ(d->WordModel().back().word, "ant");
    EXPECT_FALSE(d->dictionaryBlock->activeSelf());
    EXPECT_TRUE(d->shareButton->activeSelf());
    EXPECT_FALSE(d->backButton->activeSelf());

    auto* list = d->scrollViewWordList.get();
    ASSERT_FALSE(list->itemBlock.empty());
    // Checks both ends of the list. With 12 words, id 0 is numbered 12 - 0 = 12 and id 11 is
    // numbered 12 - 11 = 1. Each id is scrolled to first, so that its row can be found.
    for (int id : {0, 11}) {
        list->MoveToItemBlock(id, 0);
        auto* row = dynamic_cast<WordElement*>(list->FindItemBlock(id));
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(row->wordText->text, id == 0 ? "12. yak" : "1. ant");
    }
    for (auto& h : list->itemBlock) {
        auto* row = dynamic_cast<WordElement*>(h.get());
        EXPECT_EQ(row->wordText->text, std::to_string(12 - row->id) + ". " + d->WordModel()[size_t(row->id)].word);
    }
    // The search ignores case: the stored word is "cat", third from the end of 12, so its id is 9.
    // An unknown word gives 0, which is also the id of the first row.
    EXPECT_EQ(list->FindIdByText("CAT"), 9);
    EXPECT_EQ(list->FindIdByText("zebra"), 0);

    // French: its own count and list.
    d->Close();
    eng::Engine::Instance().StepFrames(40);
    SetLanguage(1);
    // Waiting on the returned future makes sure the word is recorded before the dialog opens and
    // reads the list.
    dm->CheckExtraWordCheat("été", 0, 0, 0).get();
    d = Open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->numWordText->text, "You have collected 1/3 words");
    ASSERT_EQ(d->WordModel().size(), 1u);
    EXPECT_EQ(d->WordModel()[0].word, "été");
    // Definitions are English only.
    d->OnShowDictionary("été");
    EXPECT_FALSE(d->dictionaryBlock->activeSelf());
    // The count covers the whole test, so opening the list in either language must not send a
    // request.
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(WordListDialogTest, TappingAWordShowsItsDefinitionOnceFetchedThenFromTheCache) {
    auto* d = Open();
    ASSERT_TRUE(d);
    auto* list = d->scrollViewWordList.get();
    list->MoveToItemBlock(9, 0);
    auto* row = dynamic_cast<WordElement*>(list->FindItemBlock(9));
    ASSERT_TRUE(row);
    // Confirms that id 9 really is "cat" before the press, since the server path and cache key
    // checked below depend on it.
    ASSERT_EQ(row->WordModel().word, "cat");
    row->_thisBtn->Press();
    EXPECT_TRUE(d->dictionaryBlock->activeSelf());
    EXPECT_TRUE(d->backButton->activeSelf());
    EXPECT_FALSE(d->shareButton->activeSelf());
    EXPECT_EQ(d->wordDicText->text, "CAT");
    EXPECT_TRUE(d->loadPanel->activeSelf());
    ASSERT_TRUE(FramesUntil([&] { return !d->loadPanel->activeSelf(); }));
    EXPECT_EQ(Content(d), "1. (noun) A pet.\n\n<size=23>AHD</size>");
    // The cache key is the lower-case word, although the heading shows it in capitals.
    EXPECT_EQ(d->wordDicLoaded.at("cat"), Content(d));

    d->OnHideDictionaryClick();
    EXPECT_FALSE(d->dictionaryBlock->activeSelf());
    EXPECT_EQ(Content(d), "");
    EXPECT_TRUE(list->node()->activeSelf());
    // Asks in capitals and reads the text without stepping a frame, so it can only come from the
    // cache. The server's count below stays at 1 for the same reason.
    d->OnShowDictionary("CAT");
    EXPECT_EQ(Content(d), "1. (noun) A pet.\n\n<size=23>AHD</size>");
    EXPECT_EQ(server.Answered("/v4/word.json/cat/definitions"), 1);

    // A gameplay controller's cache is used and filled when there is one.
    WordDefinitionCache cache;
    // The static pointer refers to a local object, so it is set back to null before the test ends.
    WordDefinitionCache::gameplay = &cache;
    cache.AddWordDefinitions("bee", "Busy.");
    d->OnShowDictionary("bee");
    EXPECT_EQ(Content(d), "Busy.");
    WordDefinitionCache::gameplay = nullptr;

    // Offline: no request, the notice.
    eng::WebConfig::SetReachable(false);
    // "eel" has not been shown before in this test, so no cached text can stand in for the notice.
    d->OnShowDictionary("eel");
    EXPECT_EQ(Content(d), UiKit::Tr(WordListDialog::TEXT_OFFLINE));
    EXPECT_FALSE(d->loadPanel->activeSelf());
    // Reachability is a global switch. It has to be back on here, or the "fox" case would stop at
    // the offline check and never reach the server.
    eng::WebConfig::SetReachable(true);

    // A failed request shows the notice too.
    d->OnShowDictionary("fox");
    ASSERT_TRUE(FramesUntil([&] { return !d->loadPanel->activeSelf(); }));
    EXPECT_EQ(Content(d), UiKit::Tr(WordListDialog::TEXT_OFFLINE));
}

TEST_F(WordListDialogTest, AnAnswerAfterClosingChangesNothing) {
    auto* d = Open();
    ASSERT_TRUE(d);
    d->OnShowDictionary("dog");  // answered after 0.3 s
    // Only the flag is set, so the dialog object still exists and its panels can be read after the
    // answer arrives.
    d->_isClose = true;
    ASSERT_TRUE(FramesUntil([&] { return wordnik->PendingRequests() == 0; }));
    // Proves that the answer did arrive. Without this, the empty text below could just mean that
    // nothing had been delivered yet.
    EXPECT_EQ(server.Answered("/v4/word.json/dog/definitions"), 1);
    EXPECT_EQ(Content(d), "");
    // The load panel stays up because a late answer must not touch the dialog, not even to hide
    // it.
    EXPECT_TRUE(d->loadPanel->activeSelf());

    // And once the dialog is gone.
    d->_isClose = false;
    d->OnShowDictionary("dog");
    d->OnCloseClick();
    // From here on the test does not use d, because closing may have destroyed the dialog. It
    // watches the request count and then asks the controller.
    ASSERT_TRUE(FramesUntil([&] { return wordnik->PendingRequests() == 0; }));
    eng::Engine::Instance().StepFrames(5);
    EXPECT_EQ(DialogController::instance->GetCurrentAs<WordListDialog>(), nullptr);
}

TEST_F(WordListDialogTest, AWordFoundBeforeOpensTheListOnItsRow) {
    int resets = 0;
    // Reports "CAT" until the reset hook has run and an empty string afterwards, so the word is
    // handed over once.
    ScrollViewWordList::extraWordAlready = [&] { return resets ? std::string() : std::string("CAT"); };
    ScrollViewWordList::extraWordResetParam = [&] { ++resets; };
    auto* d = Open();
    // Both hooks capture the local counter by reference. They are cleared before the first
    // assertion that can leave the test, so a failure cannot leave them pointing at a dead
    // variable.
    ScrollViewWordList::extraWordAlready = nullptr;
    ScrollViewWordList::extraWordResetParam = nullptr;
    ASSERT_TRUE(d);
    auto* list = d->scrollViewWordList.get();
    EXPECT_EQ(resets, 1);
    // No MoveToItemBlock call here: the row must already exist because the list opened at it.
    auto* row = dynamic_cast<WordElement*>(list->FindItemBlock(9));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->animator->CurrentStateName(), "Loop");
    // Scrolling is locked while the list is being placed on the row, and must be free again 0.4
    // seconds later.
    EXPECT_FALSE(list->scrollRect->vertical);
    eng::Engine::Instance().StepSeconds(0.4f);
    EXPECT_TRUE(list->scrollRect->vertical);
    EXPECT_FLOAT_EQ(list->scrollRect->decelerationRate, 0.135f);
    EXPECT_FALSE(list->letterText->text.empty());
}

// Renders the open list and a definition to PNGs in the build folder, for a look.
TEST_F(WordListDialogTest, RendersTheListAndADefinition) {
    auto* d = Open();
    ASSERT_TRUE(d);
    eng::Engine::Instance().StepSeconds(0.6f);
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    // Only the writing of the picture is checked. Its pixels are not compared with anything.
    ASSERT_TRUE(eng::RenderToPng(list, 720, 1280, std::string(WV_BINARY_DIR) + "/word_list.png", eng::UiRenderer::ClearColor()));
    d->OnShowDictionary("cat");
    ASSERT_TRUE(FramesUntil([&] { return !d->loadPanel->activeSelf(); }));
    eng::Engine::Instance().StepFrames(2);
    eng::DrawList list2;
    eng::UiRenderer::BuildFrame(list2);
    ASSERT_TRUE(eng::RenderToPng(list2, 720, 1280, std::string(WV_BINARY_DIR) + "/word_definition.png", eng::UiRenderer::ClearColor()));
}
