// The extra-word dialog: the collected extra words, the progress toward the target, and the
// claim (20 coins, or 40 after a rewarded video) that removes that many words from the store.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "foundation/Dialog.h"

namespace eng {
class Button;
class Slider;
class Text;
}  // namespace eng
class RewardedButton;
class ExtraWordDialog;
class DictionaryItem;
struct DefinitionSearchResults;

// One word of the dialog; tapping it opens the definition panel.
class WordElementInExtra : public eng::Component {
public:
    std::string word;
    eng::Handle<ExtraWordDialog> _extraWordDialog;
    void OnLoadWord();
    std::string TypeName() const override { return "WordElementInExtra"; }
};

class ExtraWordDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/ExtraWordDialog";
    static constexpr int GOLD_CLAIM = 20;
    static constexpr int GOLD_VIDEO = 40;
    static inline ExtraWordDialog* instance = nullptr;

    eng::Handle<eng::Slider> extraProgress;
    eng::Handle<eng::Text> progressText, text_GoldEarn, claimText, doubleText, wordDicText;
    eng::Handle<eng::Button> claimButton;
    // Makes one word row under the container (the template's copy).
    std::function<WordElementInExtra*(eng::Node& container)> wordElementPrefab;
    eng::Handle<eng::Node> wordElementInExtra, container, dictionaryBlock, itemExtrawordContain, loadPanel;
    eng::Handle<RewardedButton> rewardedButton;
    eng::Handle<eng::Node> pointMoveGold, blockBtns, buttonCloseDialog, extraWordMessage;
    eng::Handle<DictionaryItem> dictionaryItem;
    std::map<std::string, std::string> wordDicLoaded;  // definitions when no gameplay controller caches them
    bool _isClose = false;
    bool claiming = false;  // coins of a claim are still in flight

    void UpdateUI();
    void SetMessage();
    void OnClickWordList();
    void OnClaimClick();
    void Claim(bool isX2);
    virtual void VideoRewarded();
    void ClaimEffect(bool isX2);
    // The definition panel: opened from a word (English only), filled from the cache or the look-up.
    void ShowDictionary(const std::string& word);
    void LoadDictionary(const std::string& word);
    void OnDefinitions(const std::optional<DefinitionSearchResults>& result);
    void OnCloseDic();
    void HideDictionary();
    void Close() override;

    // Registers the template and puts it in the dialog manager's ExtraWord slot.
    static void RegisterTemplate();

    std::string TypeName() const override { return "ExtraWordDialog"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
