#include "app/AppObjects.h"

#include "engine/Engine.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogViews.h"
#include "localisation/LanguageControl.h"
#include "localisation/LanguageDialogView.h"
#include "localisation/NotifyView.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/BoardRewardDialog.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/WordListController.h"
#include "puzzle/WordListViews.h"
#include "shell/DialogControllerNew.h"

namespace wv {

void EnsureAppObjects() {
    if (eng::Engine::Instance().FindRoot("GameManager")) return;
    auto holder = eng::Node::CreateDetached("GameManager");
    holder->AddComponent<LanguageControl>();
    holder->AddComponent<ConfigController>();
    holder->AddComponent<FirebaseAnalyticsController>();
    holder->AddComponent<DialogControllerNew>();
    auto* dictionary = holder->AddComponent<DictionaryManager>();
    holder->AddComponent<WordListController>();
    eng::Node* game = holder.get();
    eng::Engine::Instance().AddRoot(std::move(holder));
    game->DontDestroyOnLoad();
    // Opens (and on first use copies) the dictionary; it sets the current language as it goes.
    dictionary->Init();

    eng::Node* layer = DialogViews::EnsureDialogLayer();
    LanguageDialogView::RegisterTemplate();
    WordListViews::RegisterTemplates();
    ReawardInCellDialog::Register();
    NotifyView::Build(layer);
}

}  // namespace wv
