// The collected-word store: the answers found in the level under way and every extra word found
// since the last extra-word claim, kept in the preference "extra_word_process" and written through
// at every change, so a restart mid-level loses nothing.
#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "puzzle/WordModel.h"

class WordListController : public eng::Component {
public:
    static inline WordListController* Instance = nullptr;

    const ::ExtraWordProcess& ExtraWordProcess() const { return _extraWordProcess; }

    void InitExtraWordProcess();
    void AddToExtraWord(const WordModel& wordModel);
    void SaveExtraWordProcess();
    // Drops the answer records, keeps the extra words.
    void ClearExtraWordProcess(bool isDaily = false);
    void ClearAllExtraWordProcess();
    // Removes up to numRemove extra-word records from the front (duplicates count).
    void OnClaimExtraWord(int numRemove);
    // Extra words in stored order, each word once.
    std::vector<WordModel> GetExtraWord() const;
    // Every found word of the current language's table, alphabetically last first.
    std::vector<WordModel> GetListWordPass() const;

    std::string TypeName() const override { return "WordListController"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ::ExtraWordProcess _extraWordProcess;
};
