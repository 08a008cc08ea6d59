/*
 * Builds the two long-lived root nodes, GameManager and Background, and fills the dialog slots.
 * Components go onto a detached GameManager node first, and hooks are set between them so that
 * analytics can ask the ads, memory, connection and level code for their state without holding
 * pointers to them. The node then joins the engine, the components that need an explicit Init get
 * it, and the views are registered. Registration comes after the dialog layer is ensured, because
 * the slots are written into DialogController::instance. A second call while GameManager exists
 * changes nothing.
 */
#include "app/AppObjects.h"

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "foundation/BaseController.h"
#include "foundation/ConfigController.h"
#include "foundation/Music.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/SettingDialogView.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "localisation/LanguageDialogView.h"
#include "shell/ChangeBackgroundView.h"
#include "localisation/NotifyView.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "online/KVSocial.h"
#include "online/UserDetectController.h"
#include "online/AdDialogViews.h"
#include "online/AdsController.h"
#include "online/CloudSaveViews.h"
#include "modes/DailyChallengeController.h"
#include "events/EventsBoardServices.h"
#include "level/BeeDialogs.h"
#include "level/GuideViews.h"
#include "level/MainController.h"
#include "level/RewardButtonControler.h"
#include "level/WinVeskoDialog.h"
#include "level/WinVeskoDialogView.h"
#include "modes/VipPuzzleController.h"
#include "modes/VipPuzzleIntro.h"
#include "shop/IAPSaleManager.h"
#include "shop/PromotionController.h"
#include "shop/ShopViews.h"
#include "events/AchievementViews.h"
#include "events/ButterflyGardenController.h"
#include "events/EventsSetup.h"
#include "events/SpinButtonHome.h"
#include "events/SpinGardenViews.h"
#include "modes/daily/DailyViews.h"
#include "modes/minigames/MiniGameViews.h"
#include "modes/minigames/TriviaQuestions.h"
#include "online/MaxAdsController.h"
#include "online/RewardedButton.h"
#include "online/RealtimeDBController.h"
#include "puzzle/BoardRewardDialog.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/WordDefinitions.h"
#include "puzzle/WordListController.h"
#include "puzzle/WordListViews.h"
#include "shell/DialogControllerNew.h"
#include "shell/FeedbackForm.h"
#include "shell/SomethingWrongView.h"
#include "shell/Loading.h"
#include "shell/BackGroundController.h"
#include "shell/BackgroundView.h"
#include "shell/FeedbackForm.h"
#include "shell/InternetConnectionManager.h"
#include "shell/MemoryManager.h"
#include "shell/PlatformPromptDialogs.h"
#include "shell/ShellViews.h"
#include "shell/PlatformPrompts.h"
#include "shell/RateDialog.h"
#include "shop/PendingPurchase.h"
#include "shop/PurchaseViews.h"
#include "shop/Purchaser.h"

namespace wv {

void EnsureAppObjects(bool startedByLoading) {
    // The root node itself is the made-once flag, so scene builders can call this freely. A later
    // call returns here, and its startedByLoading value then has no effect.
    if (eng::Engine::Instance().FindRoot("GameManager")) return;
    // The node stays detached while it is filled and joins the engine at AddRoot. The component
    // pointers kept below (daily, memory, ads, garden and others) stay usable afterwards, because
    // the move hands over ownership and leaves the node where it is.
    auto holder = eng::Node::CreateDetached("GameManager");
    holder->AddComponent<LanguageControl>();
    holder->AddComponent<DataMultiLanguageController>();  // the scene texts (notices, toasts)
    holder->AddComponent<ConfigController>();
    holder->AddComponent<FirebaseAnalyticsController>();
    holder->AddComponent<GameAnalyticsController>();
    holder->AddComponent<UserDetectController>();
    holder->AddComponent<RealtimeDBController>();
    holder->AddComponent<BIManager>();
    auto* daily = holder->AddComponent<DailyChallengeController>();
    holder->AddComponent<InternetConnectionManager>();
    // The function itself is handed over, not its result, so the notices get the connection state
    // of the moment they ask.
    PurchaseNotices::isConnectedToInternet = InternetConnectionManager::IsConnectedToInternet;
    static bool relayed = false;  // the free-spin button hears the connection watcher (once per process)
    // The event is static and this subscription has no owner to end it. If GameManager were built
    // again in the same process, a second handler would raise every change twice for the spin
    // button.
    if (!relayed) {
        relayed = true;
        InternetConnectionManager::OnInternetConnectionChanged.Subscribe(
            [](bool on) { SpinButtonHome::OnInternetConnectionChanged.Raise(on); });
    }
    // These hooks look up the instance when called instead of capturing it. They can therefore be
    // set before the other objects exist, and a missing object gives a plain answer or no action.
    FirebaseAnalyticsController::services.realtimeDBExists = [] { return RealtimeDBController::Instance != nullptr; };
    FirebaseAnalyticsController::services.initRealtimeDB = [] {
        if (auto* db = RealtimeDBController::Instance) db->InitRealtimeDB();
    };
    holder->AddComponent<KVSocial>();
    GameAnalyticsController::services.getCountry = [] {
        if (auto* users = UserDetectController::Instance()) users->GetCountry();
    };
    // The loading scene and the analytics start meet here: on small devices the ads wait for both.
    GameAnalyticsController::services.loadingSceneExists = [] { return Loading::Instance != nullptr; };
    // MemoryManager is added further down. Until it exists this answers false, so the device does
    // not count as medium.
    FirebaseAnalyticsController::services.isDeviceLevelMedium = [] {
        return MemoryManager::Instance && MemoryManager::Instance->IsDeviceLevelMedium();
    };
    // Without an ads controller the request is dropped, not queued: a caller that comes too early
    // has to ask again.
    FirebaseAnalyticsController::services.initAds = [] {
        if (AdsController::instance) AdsController::instance->InitAds();
    };
    auto& analytics = FirebaseAnalyticsController::services;
    // Both memory checks must agree, and IsDeviceCash is asked only once ActiveRemoteDeviceCrash
    // has said yes.
    analytics.isRemoteCrashDevice = [] {
        auto* m = MemoryManager::Instance;
        return m && m->ActiveRemoteDeviceCrash() && m->IsDeviceCash();
    };
    analytics.hasInternet = [] { return InternetConnectionManager::IsConnectedToInternet(); };
    analytics.rewardedVideoReady = [] { return AdsController::instance && AdsController::instance->IsVideoRewaredReady(); };
    // With no MainController, as before a play scene is built, the level is reported as -1.
    analytics.mainPlayingLevel = [] { return MainController::instance ? MainController::instance->currentPlayingLevel() : -1; };
    // Both the dialog and its button are reached through handles that can be empty, so each step
    // is tested; an empty one gives false.
    analytics.endLevelFiveSecondMode = [] {
        auto* win = WinVeskoDialog::instance.get();
        auto* button = win ? win->endLevelRewardedButton.get() : nullptr;
        return button && button->IsReward5s();
    };
    // Kept in a variable because SomethingWrongView is built on this component at the very end.
    auto* keeper = holder->AddComponent<DialogControllerNew>();
    auto* dictionary = holder->AddComponent<DictionaryManager>();
    holder->AddComponent<WordListController>();
    holder->AddComponent<WordnikManager>();  // definitions: the local WordNet store unless a host is set
    holder->AddComponent<DonotDestroyOnLoad>();
    auto* memory = holder->AddComponent<MemoryManager>();
    holder->AddComponent<MaxAdsController>();
    auto* ads = holder->AddComponent<AdsController>();
    auto* music = holder->AddComponent<Music>();
    music->musicClips[0] = eng::Audio::LoadClip("sounds/music_home");
    auto* notices = holder->AddComponent<PurchaseNotices>();
    holder->AddComponent<Purchaser>();
    holder->AddComponent<RequestATTracking>();
    holder->AddComponent<RateRequestAPI>();
    holder->AddComponent<UpdateManager>();
    EventsSetup::AddPersistent(*holder);
    holder->AddComponent<IAPSaleManager>();
    holder->AddComponent<PromotionController>();
    holder->AddComponent<RewardButtonControler>();
    auto* garden = holder->AddComponent<ButterfliesGardenController>();
    // This is the set of services in force until a play scene is built. BuildGameplay calls this
    // function first and installs its own GameBoardServices afterwards; the other way round, this
    // plainer set would replace the one with the ads behind it.
    BoardServices::Install(std::make_unique<EventsBoardServices>());  // found words feed the events
    // Taken before the move, since holder is empty once AddRoot has it, and the node is still
    // needed to mark it as kept across scene changes.
    eng::Node* game = holder.get();
    eng::Engine::Instance().AddRoot(std::move(holder));
    game->DontDestroyOnLoad();
    // These Init calls run once all components are on the node and the node is in the engine, and
    // before any view is built.
    memory->Init();
    garden->Init();
    daily->Init();  // the loading scene's load sequence does this once it runs the start-up
    // Opens (and on first use copies) the dictionary; it sets the current language as it goes.
    dictionary->Init();
    // The loading scene starts the analytics and the ads on its own schedule; a run that
    // starts elsewhere (tests, tools) starts them here.
    if (!startedByLoading && GameAnalyticsController::instance) GameAnalyticsController::instance->Init();

    // Backgrounds and cell colours: built-in pictures until a content host is set.
    if (!eng::Engine::Instance().FindRoot("Background")) {
        // Background has its own guard and its own root, so one that is already there is left as
        // it is even when GameManager has just been made.
        auto background = eng::Node::CreateDetached("Background");
        background->AddComponent<BackGroundController>();
        // Chapter titles and the trivia landmark ends, read by the gameplay screens.
        background->AddComponent<DataMiniGame>()->dataMiniGames = TriviaQuestions::StageEnds();
        eng::Node* bg = background.get();
        eng::Engine::Instance().AddRoot(std::move(background));
        bg->DontDestroyOnLoad();
        // Runs on the attached node through the pointer taken before the move; background itself
        // is empty by now.
        BackgroundView::Build(*bg);
    }

    // The same layer is passed to the purchase notices, NotifyView and the feedback form below.
    eng::Node* layer = DialogViews::EnsureDialogLayer();
    PurchaseViews::BuildNotices(*notices, layer);
    LanguageDialogView::RegisterTemplate();
    WordListViews::RegisterTemplates();
    ReawardInCellDialog::Register();
    AdDialogViews::RegisterTemplates();
    // Templates are registered whether or not there is a dialog controller, but slots can be
    // assigned only when there is one. The same test guards each group of slots below.
    if (DialogController::instance) AdDialogViews::AssignSlots(*DialogController::instance);
    CloudSaveViews::RegisterTemplates();
    DailyViews::RegisterTemplates();
    MiniGameViews::RegisterTemplates();
    PlatformPromptViews::RegisterTemplates();
    SettingDialogView::Register();
    RateDialogView::Register();
    ChangeBackgroundView::Register(DialogController::instance);
    if (auto* dialogs = DialogController::instance) {
        CloudSaveViews::AssignSlots(*dialogs);
        DailyViews::AssignSlots(*dialogs);
        MiniGameViews::AssignSlots(*dialogs);
        PlatformPromptViews::AssignSlots(*dialogs);
        // baseDialogs is indexed by the DialogType value and holds a path, not a built dialog. A
        // new dialog type needs its entry here or in one of the AssignSlots calls.
        dialogs->baseDialogs[int(DialogType::Setting)] = SettingDialogView::PATH;
        dialogs->baseDialogs[int(DialogType::Rate)] = RateDialogView::PATH;
    }
    ShopViews::RegisterTemplates();
    WinVeskoDialogView::RegisterTemplates();
    GuideViews::RegisterTemplates();
    VipPuzzleIntro::RegisterTemplate();
    VipPuzzleController::RegisterBuiltInStars();
    // The controller is fetched and tested afresh for this group, which follows the registration
    // of its templates.
    if (auto* dialogs = DialogController::instance) {
        ShopViews::AssignSlots(*dialogs);
        GuideViews::AssignSlots(*dialogs);
    }
    SpinGardenViews::RegisterTemplates();
    AchievementViews::RegisterTemplates();
    if (auto* dialogs = DialogController::instance) {
        SpinGardenViews::AssignSlots(*dialogs);
        AchievementViews::AssignSlots(*dialogs);
    }
    BeeDialogs::Register();
    EventsSetup::RegisterViews(DialogController::instance);
    // Comes after the ad dialogs have their templates and slots. With startedByLoading set, the
    // start is left to the loading scene.
    if (!startedByLoading) ads->InitAds();
    NotifyView::Build(layer);
    // Built only when none is found, so that a second form is not laid over the first.
    if (!FeedbackForm::Find()) FeedbackForm::Build(*layer);
    ShellViews::BuildFpsCounter();
    SomethingWrongView::Build(*keeper);
}

}  // namespace wv
