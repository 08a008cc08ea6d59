#include "puzzle/BoardServices.h"

#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "localisation/NotifyController.h"
#include "modes/DailyChallengeController.h"
#include "puzzle/TextPreview.h"

namespace {
std::unique_ptr<BoardServices>& Slot() {
    static std::unique_ptr<BoardServices> s = std::make_unique<BoardServices>();
    return s;
}
}  // namespace

BoardServices& BoardServices::Get() { return *Slot(); }

void BoardServices::Install(std::unique_ptr<BoardServices> services) {
    Slot() = services ? std::move(services) : std::make_unique<BoardServices>();
}

bool BoardServices::InDictionary(const std::string&) { return false; }

void BoardServices::AddToExtraWord(const std::string& word, bool isExtraWord, int world, int subWorld, int level) {
    MyLog::Log("[Board] found word " + word + (isExtraWord ? " (extra) " : " ") + std::to_string(world) + "-" +
               std::to_string(subWorld) + "-" + std::to_string(level));
}

void BoardServices::ClearExtraWordProcess(bool) {}

void BoardServices::ProcessExtraWord(const std::string& word) { MyLog::Log("[Board] extra word " + word); }

std::string BoardServices::PreviewText() { return TextPreview::instance ? TextPreview::instance->text : std::string(); }

bool BoardServices::NotifyShowing() { return NotifyController::Instance && NotifyController::Instance->onShow; }

void BoardServices::ShowNotify(const std::string& text, float seconds) {
    if (NotifyController::Instance) NotifyController::Instance->Show(text, seconds);
}

void BoardServices::PlaySound(Sound::Others effect) {
    if (Sound::instance) Sound::instance->Play(effect);
}

void BoardServices::PlayButtonSound() {
    if (Sound::instance) Sound::instance->PlayButton();
}

int BoardServices::GetBalance() { return CurrencyController::GetBalance(); }

bool BoardServices::DebitBalance(int amount) { return CurrencyController::DebitBalance(ItemName::HINT, amount, VirtualCurrencyFrom::NONE); }

void BoardServices::CreditBalance(int amount) {
    CurrencyController::CreditBalance(amount, VirtualCurrencyFrom::COIN_BEE, VirtualCurrencyValueType::GAME, "", false);
}

std::string BoardServices::GetDailyProgress() {
    return DailyChallengeController::Instance ? CUtils::GetDataLevelProgressDaily() : dailyProgress;
}

void BoardServices::SetDailyProgress(const std::string& s) {
    if (DailyChallengeController::Instance)
        CUtils::SetDataLevelProgressDaily(s);
    else
        dailyProgress = s;
}

void BoardServices::LevelEnd(int attempts, int swipe, int puzzleWord) {
    MyLog::Log("[Board] level_end attempts " + std::to_string(attempts) + " swipe " + std::to_string(swipe) +
               " words " + std::to_string(puzzleWord));
}

void BoardServices::SendEvent(const std::string& name) { MyLog::Log("[Board] event " + name); }
