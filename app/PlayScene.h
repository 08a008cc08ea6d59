// A first playable level scene (scene 2) made of the real board, wheel, drag input, preview and
// dictionary: it plays the level at the main cursor and moves on to the next one when the board
// is complete. The full gameplay controller with boosters, dialogs and rewards replaces it.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace wv {

class PlayPreview : public eng::Component {
public:
    eng::Handle<eng::Text> levelLabel;
    int levelsDone = 0;
    void DumpInfo(nlohmann::json& out) const override;
    std::string TypeName() const override { return "PlayPreview"; }

protected:
    void Start() override;

private:
    void StartLevel();
    void OnLevelComplete();
};

void BuildPlayScene();

}  // namespace wv
