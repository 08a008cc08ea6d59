/*
 * Loads trivia questions from JSON resources and holds the small relays around the trivia hub. A
 * question goes from PathOf through Load to FromJson, which reads the text once as a level and
 * once more for the question. The other methods pass a call on to the event, the hub's wheel, an
 * image or a label.
 */
#include "modes/minigames/MiniGameParts.h"

#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Timer.h"
#include "modes/MiniGameDialog.h"
#include "modes/minigames/MiniGameProgressItem.h"
#include "shell/DialogControllerNew.h"

void MiniGameProgressItem::SetSprite(const std::string& sprite) {
    // The state follows from the sprite name, so the two names must differ.
    completed_ = sprite == completedSprite;
    if (auto* img = node()->GetComponent<eng::Image>()) img->sprite = sprite;
}

std::optional<MiniGameQuestion> MiniGameQuestion::FromJson(std::string_view text) {
    auto level = GameLevel::FromJson(text);
    // An invalid level gives no question, but a level without a question field is kept with an
    // empty one.
    if (!level) return std::nullopt;
    MiniGameQuestion q;
    static_cast<GameLevel&>(q) = *level;
    auto j = eng::JsonParse(text, "trivia question");
    q.question = j ? eng::JsonGet<std::string>(*j, "question", "") : "";
    return q;
}

std::string MiniGameQuestion::PathOf(int landmark, int number) {
    return "MiniGame/Questions/Stage_" + std::to_string(landmark) + "/Level_" + std::to_string(number);
}

std::optional<MiniGameQuestion> MiniGameQuestion::Load(int landmark, int number) {
    std::string path = PathOf(landmark, number);
    auto text = eng::Resources::Load(path);
    if (!text) {
        MyLog::LogWarning("[Trivia] no question " + path);
        return std::nullopt;
    }
    return FromJson(*text);
}

void GuideMiniGameDialog::OnLetsGo() {
    // The reload comes before the start and only when a start is allowed; the hub opens either
    // way.
    if (auto* day = DialogControllerNew::instance; day && day->CheckIfCanStartMiniGame()) {
        CUtils::ReloadMiniGame();
        day->StartMinigameEvent();
    }
    if (auto* dc = DialogController::instance) dc->ShowDialog(DialogType::MiniGame, DialogShow::REPLACE_CURRENT);
}

void AnimUnlockRay::RunAnimSpin() {
    // The copied handle makes the delayed call do nothing if the hub has gone.
    eng::Handle<MiniGameDialog> hub = miniGame;
    Timer::Schedule(this, .1f, [hub] {
        if (auto* d = hub.get()) d->RunAnimSpin();
    });
}

void GuideMinigame::ChangeNumEvent(const std::string& str) {
    if (auto* t = numEventTxt.get()) t->text = str;
}
