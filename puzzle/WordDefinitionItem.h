// One definition page: the word's title and its definition text in a vertical scroll view.
#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {
class Text;
class ScrollRect;
}  // namespace eng

class DictionaryItem : public eng::Component {
public:
    std::string word;
    eng::Handle<eng::Text> _contentText;
    eng::Handle<eng::Text> _title_word;
    eng::Handle<eng::ScrollRect> scrollRectNested;

    // Shows a definition text and sizes the row to it.
    void Setcontent(const std::string& content);
    // What Setcontent shows: "\n" escapes become line breaks; markup is removed except from the
    // second-to-last '<' on, so the trailing attribution keeps its size tag.
    static std::string FilterContent(const std::string& content);

    std::string TypeName() const override { return "DictionaryItem"; }
};
