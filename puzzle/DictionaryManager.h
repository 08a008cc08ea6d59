// The app-wide dictionary: opens the word database once, answers "is this a word" and "is this a
// word never found before" for the current language, marks found words on a worker task, and
// counts words for the word list.
#pragma once
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Node.h"
#include "puzzle/DataService.h"

// Word keys as the dictionary stores them: trimmed of white space, lower case whatever the
// locale (ASCII and the Latin letters of the three languages).
namespace DictionaryText {
std::string Trim(std::string_view s);
std::string Lower(std::string_view s);
// Upper case, for titles.
std::string Upper(std::string_view s);
// Trim + Lower.
std::string Key(std::string_view s);
// The number of letters (code points) of a UTF-8 word.
size_t Letters(std::string_view s);
}  // namespace DictionaryText

class DictionaryManager : public eng::Component {
public:
    static inline DictionaryManager* Instance = nullptr;
    static constexpr const char* DATABASE_NAME = "dictionary.db";

    // Orders the auto-solve tasks among themselves.
    static std::mutex Lock;

    DataService* DicDataService() const { return _dicDataService.get(); }

    // Opens the database once per process: the packaged words with the player's marks; a new
    // player's English marks start empty.
    void Init();
    bool CheckContainDictionaryByLanguage(const std::string& word);
    // canClaim: the word is a dictionary word never found before; it is then marked found with the
    // main level cursor's address on a worker task that nobody waits for.
    void CheckExtraWordByLanguage(const std::string& word, bool& canClaim);
    int GetNumAllWord(int idLanguage);
    int GetWordPass(int idLanguage);
    // The developer auto-solve mark; the future carries the task's error, if any.
    std::shared_future<void> CheckExtraWordCheat(const std::string& word, int currentWorld, int currentSubWorld,
                                                 int currentLevel);

    // Found-word updates started and not yet seen finished on the main thread.
    int PendingMarks() const { return int(pending_.size()); }

    std::string TypeName() const override { return "DictionaryManager"; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // The English words from the packaged word list, when the packaged file is missing.
    bool CreateDictionary();

    std::shared_ptr<DataService> _dicDataService;  // shared with the worker tasks that use it
    const std::string listchar = std::string(" |\n");
    bool _init = false;
    // (table, key) marks under way: a second check of the same word before the write lands must
    // not claim it again.
    std::set<std::pair<std::string, std::string>> pending_;
};
