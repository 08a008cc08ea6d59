// Every picture the game asks for is a real one. Each scene is built by the app's own builders
// and played a little, every registered template (dialogs, effects, cards) is built, every frame
// is drawn headless, and every sprite name their images carry, shown or not, is looked up:
// none may fall back to the placeholder. A scan of the sources adds the names that only appear
// in code (assigned later, in tables), so a picture set by a rare branch is checked too.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "app/Scenes.h"
#include "common/AppScenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/world/SpriteRenderer.h"
#include "foundation/LateBinding.h"
#include "puzzle/LevelPacks.h"

namespace {

namespace fs = std::filesystem;

// Sprite names on a tree, inactive parts included; `where` says which node asked.
void CollectNames(const eng::Node& n, const std::string& path, std::map<std::string, std::string>& out) {
    const std::string here = path.empty() ? n.name : path + "/" + n.name;
    auto add = [&](const std::string& name) {
        if (!name.empty()) out.emplace(name, here);
    };
    for (auto* img : n.GetComponents<eng::Image>()) add(img->sprite);
    for (auto* raw : n.GetComponents<eng::RawImage>()) add(raw->texture);
    for (auto* sr : n.GetComponents<eng::SpriteRenderer>()) add(sr->sprite);
    for (auto* t : n.GetComponents<eng::Text>())
        for (const auto& s : t->inlineSprites) add(s);
    for (const auto& c : n.children()) CollectNames(*c, here, out);
}

void CollectWorld(std::map<std::string, std::string>& out) {
    for (const auto& r : eng::Engine::Instance().roots()) CollectNames(*r, "", out);
}

class SpriteCoverage : public testkit::AppScenes<::testing::Test> {
protected:
    void SetUp() override {
        StartApp("wv_spritecover");
        eng::SpriteRegistry::Default().ClearMissing();
    }
    // Draws the frame headless: what a player would see asks the registry for its pictures.
    static void DrawFrame() {
        eng::DrawList list;
        eng::UiRenderer::BuildFrame(list);
    }
};

TEST_F(SpriteCoverage, EverySceneAndTemplateShowsRealPictures) {
    auto& reg = eng::SpriteRegistry::Default();
    std::map<std::string, std::string> names;  // name -> the first node that uses it
    for (int scene : {0, 1, 2, 3, 5, 6}) {
        eng::SceneManager::LoadSceneNow(scene);
        for (int i = 0; i < 4; ++i) {
            eng::Engine::Instance().StepSeconds(0.5f);
            DrawFrame();
        }
        CollectWorld(names);
    }
    // Every template there is, built under a canvas of its own, drawn and taken down again.
    eng::SceneManager::LoadSceneNow(2);
    eng::Engine::Instance().StepSeconds(0.5f);
    for (const std::string& path : eng::Templates::Paths()) {
        eng::Node* made = eng::Templates::Instantiate(path, nullptr);
        ASSERT_NE(made, nullptr) << path;
        made->SetActive(true);
        std::map<std::string, std::string> own;
        CollectNames(*made, path, own);
        names.insert(own.begin(), own.end());
        eng::Engine::Instance().StepFrames(2);
        DrawFrame();
        if (made) made->Destroy();
        eng::Engine::Instance().StepFrames(1);
    }
    for (const auto& [name, where] : names)
        EXPECT_NE(reg.Find(name), eng::kNoSprite) << "\"" << name << "\" on " << where << " has no picture";
    for (const auto& name : reg.Missing()) ADD_FAILURE() << "\"" << name << "\" was drawn as the placeholder";
}

// Names written in the code: sprite arguments of the view builders, sprite fields and their
// defaults, and tables of icon names. Names made at run time from a prefix are listed below.
std::set<std::string> NamesInSources() {
    static const std::regex patterns[] = {
        std::regex(R"re(AddImage\([^;]*?,\s*"([^"]+)")re"),
        std::regex(R"re(\b(?:sprite|texture)\s*=\s*"([^"]+)")re"),
        std::regex(R"re(std::string\s+\w*(?:Spr|Sprite|sprite)\w*\s*=\s*"([^"]+)")re"),
        std::regex(R"re(std::string\s+\w*(?:Spr|Sprite|sprite)\w*\s*=\s*"[^"]*"\s*,\s*\w+\s*=\s*"([^"]+)")re"),
    };
    static const std::regex table(R"re((?:[Ii]cons?|pictures|[Ss]prites)\w*\[\]\s*=\s*\{([^}]*)\})re");
    static const std::regex literal("\"([^\"]+)\"");
    std::set<std::string> out;
    for (const char* folder : {"foundation", "localisation", "puzzle", "level", "shell", "online", "modes", "events", "shop", "app"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(WV_SOURCE_DIR) / folder)) {
            if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            for (const auto& re : patterns)
                for (std::sregex_iterator m(text.begin(), text.end(), re), end; m != end; ++m) out.insert((*m)[1]);
            for (std::sregex_iterator m(text.begin(), text.end(), table), end; m != end; ++m) {
                std::string body = (*m)[1];
                for (std::sregex_iterator l(body.begin(), body.end(), literal); l != end; ++l) out.insert((*l)[1]);
            }
        }
    }
    return out;
}

TEST_F(SpriteCoverage, EveryNameInTheCodeHasAPicture) {
    // The views that draw some of their pictures in code register them as they are built.
    for (int scene : {1, 2, 5}) {
        eng::SceneManager::LoadSceneNow(scene);
        eng::Engine::Instance().StepSeconds(0.5f);
    }
    for (const std::string& path : eng::Templates::Paths())
        if (eng::Node* made = eng::Templates::Instantiate(path, nullptr)) made->Destroy();
    eng::Engine::Instance().StepFrames(1);
    auto& reg = eng::SpriteRegistry::Default();
    std::set<std::string> names = NamesInSources();
    ASSERT_GT(names.size(), 40u) << "the scan lost its patterns";
    // Families named at run time: chapter backgrounds by id, the defaults, the sale pictures of
    // small devices and the month pictures of the daily calendar.
    for (int id = 0; id < 10; ++id) names.insert("BG/Chapter/BG_" + std::to_string(id));
    for (const char* n : {"BG/Default/bg_main", "BG/Default/bg_main_vip", "BG/Default/bg_loading", "BG/Default/bg_home",
                          "Sprite/Dialog/SpecialSale/special_sale_in_shop_x2",
                          "Sprite/Dialog/SpecialSale/special_sale_in_dialog_x2",
                          "Sprite/Dialog/SpecialSale/icon_special_sale"})
        names.insert(n);
    for (int month = 1; month <= 12; ++month) names.insert("DailyChallenge/MonthlyImage/" + std::to_string(month));
    for (const auto& name : names) EXPECT_NE(reg.Find(name), eng::kNoSprite) << "\"" << name << "\" has no picture";
}

}  // namespace
