/*
 * Shows the chapter title card with the rest of the game hidden, then starts the level when the
 * animation calls ActionFrameAnim2.
 */
#include "level/IntroChapter.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/Music.h"
#include "level/MainController.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"

void IntroChapter::Init(const std::string& topic, int levelStart, int levelEnd) {
    node()->SetActive(true);
    if (auto* t = txt_1.get()) t->text = topic;
    if (auto* t = txt_3.get()) t->text = l10n::Format(UiKit::Tr("intro_chapter_levels"), levelStart, levelEnd);
    if (auto* mc = MainController::instance) mc->ShowHideAll(false);
    if (auto* a = animator.get()) {
        a->speed = 1.2f;
        a->SetTrigger("show_intro_chapter");
    }
}

void IntroChapter::ActionFrameAnim2() {
    node()->SetActive(false);
    // InitStart comes before ShowHideAll(true), so the game's parts are brought back after the
    // call that sets up the new level.
    if (auto* mc = MainController::instance) mc->InitStart();
    if (auto* m = Music::instance) m->FadeMusic(1.f, 0.6f);
    if (auto* mc = MainController::instance) mc->ShowHideAll(true);
}
