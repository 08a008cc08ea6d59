// The dictionary dialog: one page per word passed in the level (or of one board cell), each page
// looking its word up in the online dictionary; it opens on the word found last.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Dialog.h"

namespace eng {
class ScrollRect;
}
class DictionaryItem;
class SnapScrollRectDictionary;
struct DefinitionSearchResults;

class DictionaryDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/DictionaryDialog";

    // What the dialog reads of the screens around it; each is set by its owner while it lives.
    struct Sources {
        // The gameplay controller's and the VIP controller's passed words (null: no controller).
        std::function<const std::vector<std::string>*()> gameplayWordPass;
        std::function<const std::vector<std::string>*()> vipWordPass;
    };
    static inline Sources sources;

    eng::Handle<eng::Node> loadPanel;
    // Templates of a page and of a page dot, made under their containers.
    std::function<DictionaryItem*(eng::Node& container)> dictionaryItemFrefab;
    std::function<eng::Node*(eng::Node& container)> indicatorsPreb;
    eng::Handle<eng::Node> containerDic;
    eng::Handle<eng::Node> indicatorsBlock;
    // The pager over the pages: one page per word, a dot per page, swipes snap to a page.
    eng::Handle<SnapScrollRectDictionary> snapScrollRectDictionary;
    float pageSpacing = 560;  // the container's layout spacing: one page wide
    bool isClose = false;
    std::vector<eng::Handle<eng::ScrollRect>> _scrollRectNested;
    std::vector<eng::Handle<DictionaryItem>> items;

    // The words the dialog pages through, by the opening rule.
    static std::vector<std::string> WordsToShow();

    void Close() override;
    std::string TypeName() const override { return "DictionaryDialog"; }

protected:
    void Start() override;

private:
    void OnItemDefinitions(const eng::Handle<DictionaryItem>& item, const std::optional<DefinitionSearchResults>& r);
};
