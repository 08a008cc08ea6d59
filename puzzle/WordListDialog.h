// The word list: every word of the current language the player has ever found, with the count
// of found words out of all words; tapping a word opens its definition (English only).
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Dialog.h"
#include "puzzle/WordModel.h"
#include "shell/ScrollViewController.h"

namespace eng {
class Animator;
class Button;
class Text;
}  // namespace eng
class DictionaryItem;
struct DefinitionSearchResults;
class WordListDialog;

class WordElement : public ItemBlock {
public:
    eng::Handle<eng::Text> wordText;
    ::WordModel _wordModel;
    eng::Handle<WordListDialog> _wordListDialog;
    eng::Handle<eng::Button> _thisBtn;
    eng::Handle<eng::Animator> animator;

    void Init() override;
    void Load() override;
    void OnClick();
    void PlayAnimation();
    const ::WordModel& WordModel() const { return _wordModel; }
    std::string TypeName() const override { return "WordElement"; }
};

class ScrollViewWordList : public ScrollViewController {
public:
    eng::Handle<eng::Text> letterText;
    eng::Handle<WordListDialog> _wordListDialog;

    // The extra-word handler's word found before (empty: none) and its reset; set while that
    // handler exists.
    static inline std::function<std::string()> extraWordAlready;
    static inline std::function<void()> extraWordResetParam;

    void OnChangeItemCenter(ItemBlock* block) override;
    void CreateContentDone() override;
    int FindIdByText(const std::string& word) const;
    std::string TypeName() const override { return "ScrollViewWordList"; }
};

class WordListDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/WordListDialog";
    // The notices of a word the dictionary cannot show: rows of the text table.
    static constexpr const char* TEXT_OFFLINE = "definitions_offline";
    static constexpr const char* TEXT_NOT_FOUND = "definitions_not_found";
    // The share sheet with the game's store link (and its analytics call); wired by the app.
    static inline std::function<void(const std::string& option)> onShare;

    eng::Handle<ScrollViewWordList> scrollViewWordList;
    eng::Handle<eng::Node> dictionaryBlock;
    eng::Handle<eng::Text> numWordText;
    eng::Handle<eng::Text> wordDicText;
    eng::Handle<DictionaryItem> dictionaryItem;
    eng::Handle<eng::Node> loadPanel;
    eng::Handle<eng::Node> backButton;
    eng::Handle<eng::Node> shareButton;

    int _numWord = 0;
    std::map<std::string, std::string> wordDicLoaded;
    bool _isClose = false;
    std::vector<::WordModel> _wordModel;

    const std::vector<::WordModel>& WordModel() const { return _wordModel; }
    void InitWord();
    void LoadWordList();
    void OnShareClick();
    void OnCloseClick();
    void OnShowDictionary(const std::string& word);
    void OnHideDictionaryClick();
    void LoadDictionary(const std::string& word);

    std::string TypeName() const override { return "WordListDialog"; }

protected:
    void Start() override;

private:
    void RefreshCountText();
    void OnDefinitions(const std::optional<DefinitionSearchResults>& result);
    void ShowText(const std::string& text);
};
