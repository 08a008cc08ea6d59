/*
 * Checks what TextByLanguage does to its label during the first frame, with the same results
 * expected under three language ids. The pivot goes to the centre for each type tested,
 * TextSelectLevel also shrinks the font from 32 to 8, and setPivot also moves the label to the
 * origin.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageControl.h"
#include "localisation/TextByLanguage.h"

namespace {
class TextByLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Engine::Reset(); }
    void TearDown() override { eng::Engine::Reset(); }
};
}  // namespace

TEST_F(TextByLanguageTest, CentresThePivotAndSizesLevelSelectTexts) {
    using C = TextByLanguage::CateFont;
    for (int language = 0; language < 3; ++language) {
        // Starts each language with an empty engine, so only this round's LanguageControl and
        // labels exist.
        eng::Engine::Reset();
        eng::Node::Create("Language")->AddComponent<LanguageControl>()->SetLanguage(language);
        struct Case {
            C type;
            float fontSize;
            bool atOrigin;
        };
        const Case cases[] = {{C::Cell, 32, false}, {C::TextPreview, 32, false}, {C::TextSelectLevel, 8, false},
                              {C::setPivot, 32, true}};
        std::vector<std::pair<eng::Node*, const Case*>> made;
        for (auto& c : cases) {
            eng::Node* n = eng::Node::Create("label");
            // The starting pivot and position differ from the centre and the origin, so a
            // component that did nothing could not pass.
            n->pivot = {0, 1};
            n->anchoredPosition = {40, -12};
            n->AddComponent<eng::Text>()->fontSize = 32;
            n->AddComponent<TextByLanguage>()->type = c.type;
            made.push_back({n, &c});
        }
        // The type is set after AddComponent, so the component can only act on it once a frame
        // runs.
        eng::Engine::Instance().StepFrames(1);
        for (auto& [n, c] : made) {
            auto* tbl = n->GetComponent<TextByLanguage>();
            EXPECT_EQ(n->pivot, (eng::Vec2{0.5f, 0.5f})) << int(c->type);
            EXPECT_FLOAT_EQ(n->GetComponent<eng::Text>()->fontSize, c->fontSize) << int(c->type) << " " << language;
            EXPECT_EQ(n->anchoredPosition, (c->atOrigin ? eng::Vec2{0, 0} : eng::Vec2{40, -12})) << int(c->type);
            // setPivot never looks its text up.
            EXPECT_EQ(bool(tbl->text), c->type != C::setPivot);
        }
    }
}
