/*
 * Keeps the list of collected words in memory and mirrors it to a stored preference.
 * InitExtraWordProcess loads the record; the methods that change the list then write it back
 * whole. Duplicates are allowed in the list and removed only when the extra words are read out.
 * The list of passed words is separate and comes from the dictionary's data service.
 */
#include "puzzle/WordListController.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Log.h"
#include "foundation/CUtilsPrefs.h"
#include "localisation/LanguageControl.h"
#include "puzzle/DictionaryManager.h"

void WordListController::Awake() {
    if (!Instance) Instance = this;
}

void WordListController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void WordListController::InitExtraWordProcess() {
    const std::string stored = CUtils::GetExtraWordProcess();
    // Reset before parsing, so that an empty or unreadable record leaves an empty list and not the
    // previous one.
    _extraWordProcess = {};
    if (stored.empty()) return;
    int skipped = 0;
    if (auto parsed = ExtraWordProcess::FromJson(stored, &skipped)) {
        _extraWordProcess = std::move(*parsed);
        if (skipped) eng::Log::Warning("[WordList] skipped " + std::to_string(skipped) + " unreadable collected words");
    } else {
        // The next change rewrites the record: the unreadable one is kept aside first.
        eng::Log::Warning("[WordList] collected words are unreadable, starting an empty store");
        CUtils::SetAsideRecord("extra_word_process");
    }
}

void WordListController::AddToExtraWord(const WordModel& wordModel) {
    _extraWordProcess.wordModel.push_back(wordModel);
    SaveExtraWordProcess();
}

void WordListController::SaveExtraWordProcess() { CUtils::SetExtraWordProcess(_extraWordProcess.ToJson()); }

void WordListController::ClearExtraWordProcess(bool) {
    auto& list = _extraWordProcess.wordModel;
    // Runs backwards so that an erase shifts only records already checked. The test comes before
    // the decrement, so an empty list ends at once.
    for (size_t i = list.size(); i-- > 0;)
        if (!list[i].isExtraWord) list.erase(list.begin() + long(i));
    SaveExtraWordProcess();
}

void WordListController::ClearAllExtraWordProcess() {
    _extraWordProcess = {};
    // An empty string is stored, which InitExtraWordProcess reads back as an empty list without
    // parsing.
    CUtils::SetExtraWordProcess("");
}

void WordListController::OnClaimExtraWord(int numRemove) {
    auto& list = _extraWordProcess.wordModel;
    const int extras = int(std::count_if(list.begin(), list.end(), [](const WordModel& m) { return m.isExtraWord; }));
    const int m = std::min(numRemove, extras);
    int removed = 0;
    // The index moves only past kept records, because an erase brings the next one to the same
    // place. Removing 2 from [extra1, answer, extra2, extra3] leaves [answer, extra3]. A negative
    // count removes nothing.
    for (size_t i = 0; removed < m && i < list.size();) {
        if (list[i].isExtraWord) {
            list.erase(list.begin() + long(i));
            ++removed;
        } else {
            ++i;
        }
    }
    SaveExtraWordProcess();
}

std::vector<WordModel> WordListController::GetExtraWord() const {
    std::vector<WordModel> out;
    std::unordered_set<std::string> seen;
    // The first record of a word wins, so this list can be shorter than the number of records
    // OnClaimExtraWord may remove.
    for (auto& m : _extraWordProcess.wordModel)
        if (m.isExtraWord && seen.insert(m.word).second) out.push_back(m);
    return out;
}

std::vector<WordModel> WordListController::GetListWordPass() const {
    std::vector<WordModel> out;
    auto* dm = DictionaryManager::Instance;
    DataService* ds = dm ? dm->DicDataService() : nullptr;
    if (!ds) return out;
    auto add = [&](const auto& rows) {
        for (auto& r : rows) out.emplace_back(r.Word, false, r.IdLevel, r.IdSubWorld, r.IdWorld);
    };
    // Ids 0, 1 and 2 select the English, French and German tables; another id gives an empty list.
    switch (LanguageControl::CurrentId()) {
        case 0: add(ds->GetListWordPassEN(TypeOrder::DESC)); break;
        case 1: add(ds->GetListWordPassFR(TypeOrder::DESC)); break;
        case 2: add(ds->GetListWordPassDE(TypeOrder::DESC)); break;
        default: break;
    }
    return out;
}
