/*
 * Runs the quiz dialog, from loading a question to paying for the answer and choosing what comes
 * next. Init loads the question at the saved position and makes a card, which SetUI or
 * ResetDefaultUI fills. A tap leads to Correct or Wrong; both move the saved counters through
 * UseQuestion and later call ShowNext, which goes back to Init for another card or for the guide.
 * `main` is the card being answered and `mainNext` the one sliding in. isCompleted lets one answer
 * through per question, and _close stops further filling once the dialog is closing.
 */
#include "modes/minigames/WordSpelling.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "modes/daily/DailyPay.h"
#include "online/AdsController.h"
#include "shell/DialogControllerNew.h"
#include "shell/HomeController.h"

namespace {
std::string Ui(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }
int LevelMaxReached() { return ConfigController::instance ? ConfigController::instance->levelMaxReached : 0; }
bool InGameplay() { return MainController::instance != nullptr; }
// Null for an index past the end as well as for an empty handle, so a template with fewer icons or
// texts is tolerated.
template <class T>
T* At(std::vector<eng::Handle<T>>& v, size_t i) {
    return i < v.size() ? v[i].get() : nullptr;
}
}  // namespace

// ---- Question asset ----

std::string WordSpellingQuestion::PathOf(int number) { return "MiniGame/WordSpelling/Question_" + std::to_string(number); }

std::optional<WordSpellingQuestion> WordSpellingQuestion::FromJson(std::string_view text) {
    auto j = eng::JsonParse(text, "word-spelling question");
    if (!j || !j->is_object()) return std::nullopt;
    WordSpellingQuestion q;
    q.question = eng::JsonGet<std::string>(*j, "question", "");
    // A missing index reads as -1 and fails the range check below. Options that are not strings
    // are dropped, which then fails the count of three.
    q.answerIndex = eng::JsonGet(*j, "answerIndex", -1);
    if (auto it = j->find("answerOptions"); it != j->end() && it->is_array())
        for (auto& o : *it)
            if (o.is_string()) q.answerOptions.push_back(o.get<std::string>());
    if (q.answerOptions.size() != 3 || q.answerIndex < 0 || q.answerIndex > 2) {
        MyLog::LogWarning("[WordSpelling] a question needs three options and a right one");
        return std::nullopt;
    }
    return q;
}

std::optional<WordSpellingQuestion> WordSpellingQuestion::Load(int number) {
    auto text = eng::Resources::Load(PathOf(number));
    if (!text) return std::nullopt;
    return FromJson(*text);
}

// ---- Card ----

void WordSpellingMain::Start() {
    if (auto* t = titleText.get()) t->text = Ui("word_spelling_main_message_0");
}

void WordSpellingMain::SetButtonsInteractable(bool on) {
    for (auto& b : answerBtns)
        if (auto* p = b.get()) p->interactable = on;
}

// ---- Dialog ----

void WordSpellingHomeDialog::Awake() {
    Dialog::Awake();
    // The first dialog to wake holds Instance; a second one leaves it alone, and OnDestroy clears
    // it only for its holder.
    if (!Instance) Instance = this;
}

void WordSpellingHomeDialog::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void WordSpellingHomeDialog::Start() {
    Dialog::Start();
    if (auto* t = title.get()) t->text = Ui("word_spelling_home_title");
    if (HomeController::instance) DailyPay::RaiseCoinHeader(false);
}

int WordSpellingHomeDialog::GetNumLevelNextEvent(int levelMaxReached) {
    // Below level 3 the quiz first opens at 3; from there on the saved value decides, and Init
    // treats -1 as no next level.
    return levelMaxReached < 3 ? 3 : Prefs::NextLevelToPlayWordSpelling();
}

// Turns the first '_' into "{0}" and drops the others, so a gap drawn as several underscores is
// filled once: "I __ home" becomes "I {0} home".
std::string WordSpellingHomeDialog::ParseString(const std::string& str) {
    std::string out;
    bool first = true;
    for (char c : str) {
        if (c != '_') {
            out += c;
        } else if (first) {
            out += "{0}";
            first = false;
        }
    }
    return out;
}

void WordSpellingHomeDialog::Init(WordSpellingDialogStatus status, bool isFirstLaunch) {
    _currentStatus = status;
    switch (status) {
        case WordSpellingDialogStatus::MAIN: {
            if (auto* g = guilde.get()) g->SetActive(false);
            isGuide = false;
            isMain = true;
            questionData = WordSpellingQuestion::Load(Prefs::CurrentWordSpellingLevel());
            eng::Node* made = eng::Templates::Instantiate(mainItem, mainHolder ? mainHolder.get() : node());
            auto* card = made ? made->GetComponent<WordSpellingMain>() : nullptr;
            if (card) {
                // With a card already up, the new one waits in mainNext at alpha 0, unseen until
                // ResetDefaultUI has filled it.
                if (main) {
                    mainNext = eng::HandleOf(card);
                    if (auto* cg = card->canvasGroup.get()) cg->alpha = 0;
                } else {
                    main = eng::HandleOf(card);
                }
            }
            if (isFirstLaunch)
                SetUI();
            else
                ResetDefaultUI();
            break;
        }
        case WordSpellingDialogStatus::GUILDE: {
            DailyPay::LowerCoinHeader();
            if (isFirstLaunch) {
                if (auto* g = guilde.get()) g->SetActive(true);
                isMain = false;
            } else if (auto* card = main.get(); card && card->canvasGroup) {
                // The fade may outlast the dialog, so the callback holds a handle and checks it
                // rather than using `this`.
                eng::Handle<WordSpellingHomeDialog> self(this);
                eng::Tweens::Fade(card->canvasGroup.get(), 0.f, .5f).OnComplete([self] {
                    auto* d = self.get();
                    if (!d) return;
                    if (auto* g = d->guilde.get()) g->SetActive(true);
                    if (auto* c = d->main.get()) c->node()->SetActive(false);
                });
            } else if (auto* g = guilde.get()) {
                g->SetActive(true);
            }
            isGuide = true;
            int level = LevelMaxReached();
            int next = GetNumLevelNextEvent(level);
            // Question numbers start at 0, so with 211 questions a position of 210 still shows the
            // guide and 211 closes the dialog. It also closes when no next level is known and the
            // player has reached level 15.
            if (Prefs::CurrentWordSpellingLevel() <= Const::TOTAL_WORDSPELLING_LEVELS - 1 && (next != -1 || level < 15)) {
                std::string text = Ui("word_spelling_home_message_0");
                if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(next));
                if (auto* t = guideTxt.get()) t->text = text;
            } else {
                Close();
            }
            break;
        }
        case WordSpellingDialogStatus::HOME: break;
    }
}

void WordSpellingHomeDialog::OpenWordSpellingGame() {
    PlayButton();
    // Goes through the dialog controller when there is one; otherwise this dialog switches itself.
    if (auto* day = DialogControllerNew::instance)
        day->ShowDialogWordSpelling(WordSpellingDialogStatus::MAIN, true);
    else
        Init(WordSpellingDialogStatus::MAIN, true);
}

void WordSpellingHomeDialog::Fill(WordSpellingMain* card, bool counted) {
    if (!card || !questionData) return;
    // Opens the new question for an answer, and the loop below enables the buttons again that
    // Correct or Wrong disabled on a reused card.
    isCompleted = false;
    for (auto& b : card->answerBtns)
        if (auto* p = b.get()) p->SetEnabled(true);
    if (auto* t = card->questionTxt.get()) t->text = questionData->question;
    for (size_t i = 0; i < 3; ++i) {
        auto* button = At(card->answerBtns, i);
        if (!button) continue;
        if (auto* img = button->node()->GetComponent<eng::Image>()) img->sprite = defaultSprite;
        if (auto* t = At(card->answerTexts, i)) {
            t->color = eng::Color::White();
            t->text = i < questionData->answerOptions.size() ? questionData->answerOptions[i] : "";
        }
        if (auto* n = At(card->wrongIcons, i)) n->SetActive(false);
        if (auto* n = At(card->correctIcons, i)) n->SetActive(false);
        // A card can be filled more than once; without the clear, one tap would run the handlers
        // of earlier questions too.
        button->onClick.Clear();
        int index = int(i);
        bool right = index == questionData->answerIndex;
        button->onClick.Subscribe(lifetime(), [this, index, right, counted] {
            // The first card is filled with `counted` false and later ones with true, so three
            // answered cards leave countPlay at 2. Close reads it to decide on the ad.
            if (counted) ++countPlay;
            if (right)
                Correct(index);
            else
                Wrong(index);
        });
    }
}

bool WordSpellingHomeDialog::CanFill() {
    if (_close) return false;
    if (questionData) return true;
    // A missing question ends the quiz; no counter moves.
    MyLog::LogWarning("[WordSpelling] no question " + std::to_string(Prefs::CurrentWordSpellingLevel()));
    Close();
    return false;
}

void WordSpellingHomeDialog::SetUI() {
    if (CanFill()) Fill(main.get(), false);
}

void WordSpellingHomeDialog::ResetDefaultUI() {
    if (!CanFill()) return;
    WordSpellingMain* next = mainNext.get();
    // When no second card could be made, the current one is filled again in place, without the
    // slide.
    if (!next) {
        Fill(main.get(), true);
        return;
    }
    Fill(next, true);
    if (auto* cg = next->canvasGroup.get()) cg->alpha = 1;
    if (auto* card = main.get(); card && card->animator) card->animator->SetTrigger("hide");
    if (auto* a = next->animator.get()) a->SetTrigger("show");
    // Correct and Wrong mark icons on `main`, which is still the old card during the slide. The
    // new buttons therefore stay locked until the timer has made the new card `main`.
    next->SetButtonsInteractable(false);
    Timer::Schedule(this, 1.f, [this] {
        // The old card must be destroyed before `main` is overwritten, since `main` is the handle
        // used to reach it.
        if (auto* old = main.get()) old->node()->Destroy();
        main = mainNext;
        mainNext.reset();
        if (auto* card = main.get()) card->SetButtonsInteractable(true);
    });
}

// Any answer, right or wrong, costs one play and moves on to the next question. It runs before the
// delays and animations, so closing the dialog in between does not bring the same question back.
void WordSpellingHomeDialog::UseQuestion() {
    Prefs::NumBerPassNotCollectMiniGame(Prefs::NumBerPassNotCollectMiniGame() - 1);
    Prefs::CurrentWordSpellingLevel(Prefs::CurrentWordSpellingLevel() + 1);
}

void WordSpellingHomeDialog::Correct(int index) {
    if (Sound::instance) Sound::instance->Play(Sound::Others::Match, 1.f);
    auto* card = main.get();
    if (isCompleted || !card || !questionData) return;
    isCompleted = true;
    card->SetButtonsInteractable(false);
    if (auto* n = At(card->correctIcons, size_t(index))) n->SetActive(true);
    for (auto& b : card->answerBtns)
        if (auto* p = b.get()) p->SetEnabled(false);
    // The '_' test guarantees that ParseString yields a "{0}"; without one, the replace below
    // would throw. "She _ home" with "goes" ends as "She goes home", the inserted word in yellow.
    if (questionData->question.find('_') != std::string::npos)
        if (auto* t = card->questionTxt.get()) {
            std::string text = ParseString(questionData->question);
            const std::string& right = questionData->answerOptions[size_t(questionData->answerIndex)];
            text.replace(text.find("{0}"), 3, "<color=yellow>" + right + "</color>");
            t->text = text;
        }
    UseQuestion();
    eng::Button* pressed = At(card->answerBtns, size_t(index));
    // Copied now, because the coins may start later, after the header has slid in.
    eng::Vec3 from = pressed ? pressed->node()->position() : eng::Vec3{};
    eng::Handle<WordSpellingHomeDialog> self(this);
    // The coins can land after the dialog is gone, so the handle is checked first. _close is
    // tested again after the half second, as the player may have closed the dialog meanwhile.
    auto landed = [self] {
        if (auto* d = self.get())
            Timer::Schedule(d, .5f, [d] {
                if (!d->_close) d->ShowNext();
            });
    };
    auto fly = [from, landed] {
        if (auto* mono = MonoUtils::instance)
            mono->MoveGoldsNew(from, Const::GOLD_REWARD_WORD_SPELLING, landed, false, VirtualCurrencyFrom::MINIGAME,
                               VirtualCurrencyValueType::GAME);
        else
            DailyPay::FlyCoins(from, Const::GOLD_REWARD_WORD_SPELLING, VirtualCurrencyFrom::MINIGAME,
                               VirtualCurrencyValueType::GAME, false, landed);
    };
    // Over the end-level dialog the coin header is hidden: it slides in first.
    auto* mono = MonoUtils::instance;
    // `fly` is handed over as the callback here, so the next card depends on this chain: header,
    // coins, `landed`, ShowNext.
    if (InGameplay() && mono)
        mono->SetIndicatorGold_PlayerUp(true, fly);
    else
        fly();
}

void WordSpellingHomeDialog::Wrong(int index) {
    if (Sound::instance) Sound::instance->Play(Sound::Others::MatchFail, 1.f);
    auto* card = main.get();
    if (isCompleted || !card || !questionData) return;
    card->SetButtonsInteractable(false);
    isCompleted = true;
    UseQuestion();
    if (auto* n = At(card->wrongIcons, size_t(index))) n->SetActive(true);
    // Shows the right option next to the wrong tap. No coins fly here, so a short timer leads to
    // ShowNext instead of `landed`.
    if (auto* n = At(card->correctIcons, size_t(questionData->answerIndex))) n->SetActive(true);
    for (auto& b : card->answerBtns)
        if (auto* p = b.get()) p->SetEnabled(false);
    Timer::Schedule(this, .3f, [this] { ShowNext(); });
}

void WordSpellingHomeDialog::ShowNext() {
    if (InGameplay()) DailyPay::LowerCoinHeader();
    // UseQuestion has already run, so these are the values after the answer. With two plays left,
    // the first answer leaves 1 and brings another card; the second leaves 0 and brings the guide.
    if (Prefs::CurrentWordSpellingLevel() > Const::TOTAL_WORDSPELLING_LEVELS - 1 ||
        Prefs::NumBerPassNotCollectMiniGame() <= 0) {
        if (auto* day = DialogControllerNew::instance)
            day->ShowDialogWordSpelling(WordSpellingDialogStatus::GUILDE, false);
        else
            Init(WordSpellingDialogStatus::GUILDE, false);
        return;
    }
    Init(WordSpellingDialogStatus::MAIN, false);
}

void WordSpellingHomeDialog::Close() {
    // A repeated call on a dialog no longer showing does nothing, so the refresh and the ad are
    // not triggered twice.
    if (_close && !isShowing) return;
    DailyPay::LowerCoinHeader();
    _close = true;
    if (onRefreshEventButtons) onRefreshEventButtons();
    Dialog::Close();
    // Answering only the first card leaves countPlay at 0 and shows no ad.
    if (countPlay > 0) {
        MyLog::Log("[WordSpelling] interstitial after " + std::to_string(countPlay) + " later cards");
        CUtils::ShowInterstitialAd("is_minigame");
    }
}

void WordSpellingHomeDialog::SetAlphaUIMain(float alpha) {
    // Looked up by tag once and kept as a handle; the search runs again only while the handle is
    // empty.
    if (!_canvasMain)
        if (auto* n = eng::Engine::Instance().FindWithTag("MainCanvas")) _canvasMain = n->handle();
    if (auto* n = _canvasMain.get())
        if (auto* cg = n->GetComponent<eng::CanvasGroup>()) cg->alpha = alpha;
}
