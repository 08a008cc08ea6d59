/*
 * Normalises words to keys, looks them up in the word table of the current language and records
 * the ones found. Init opens the DataService and has to run first; until then the word checks
 * answer false and the counts zero. A checked word passes through DictionaryText::Key to a row
 * look-up and, if unfound, to a worker task that writes the mark, while pending_ remembers the
 * write until it is reported back. Tasks copy the shared pointer to the service, so they can
 * finish after the component has dropped its own.
 */
#include "puzzle/DictionaryManager.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Utf.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "localisation/LanguageControl.h"
#include "shell/DialogControllerNew.h"

std::mutex DictionaryManager::Lock;

namespace DictionaryText {

namespace {
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// From U+0100 on, capital and small letter sit side by side, so lowering adds 1. Which parity is
// the capital changes between blocks, hence the separate ranges: U+0152 is even and becomes
// U+0153, U+0179 is odd and becomes U+017A. U+00D7, the multiplication sign, lies among the
// capitals but has no small form.
uint32_t LowerCp(uint32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    if (cp >= 0x100 && cp <= 0x137 && cp % 2 == 0) return cp + 1;
    if (cp >= 0x139 && cp <= 0x148 && cp % 2 == 1) return cp + 1;
    if (cp >= 0x14A && cp <= 0x177 && cp % 2 == 0) return cp + 1;
    if (cp == 0x178) return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E && cp % 2 == 1) return cp + 1;
    if (cp == 0x1E9E) return 0xDF;  // capital sharp s
    return cp;
}

uint32_t UpperCp(uint32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    if (cp == 0xFF) return 0x178;
    // Asks LowerCp whether the code point before this one is its capital, so the parity ranges are
    // kept in one place: U+0153 becomes U+0152 because LowerCp(0x152) gives 0x153. A capital
    // passed in stays as it is.
    if (cp >= 0x100 && cp <= 0x17E && LowerCp(cp - 1) == cp) return cp - 1;
    return cp;  // sharp s stays: its capital is rarely in fonts
}
}  // namespace

// Cuts only the six ASCII white-space characters; a text made of nothing else comes back empty.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && IsSpace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string Lower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool ascii = true;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    // Pure ASCII text maps byte for byte, so decoding is skipped; a single byte from 0x80 up sends
    // the whole text through the code-point path.
    if (ascii) {
        for (char c : s) out += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        return out;
    }
    for (uint32_t cp : eng::Utf::CodePoints(s)) eng::Utf::AppendUtf8(out, LowerCp(cp));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out;
    for (uint32_t cp : eng::Utf::CodePoints(s)) eng::Utf::AppendUtf8(out, UpperCp(cp));
    return out;
}

std::string Key(std::string_view s) { return Lower(Trim(s)); }

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so "été" in its five-byte
// form counts 3. An accent stored as a separate combining mark counts as a letter of its own.
size_t Letters(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace DictionaryText

namespace {

// Null for a language with no word table, so callers must test the result before using it.
const char* TableOf(int idLanguage) {
    switch (idLanguage) {
        case 0: return WordEN::TABLE;
        case 1: return WordFR::TABLE;
        case 2: return WordDE::TABLE;
        default: return nullptr;
    }
}

// The typed rows add no data members to WordRow, so converting them to the plain row loses
// nothing.
std::optional<WordRow> Find(DataService& ds, int idLanguage, const std::string& key) {
    switch (idLanguage) {
        case 0: return ds.GetWordEN(key);
        case 1: return ds.GetWordFR(key);
        case 2: return ds.GetWordDE(key);
        default: return std::nullopt;
    }
}

std::string ListPath(int idLanguage) {
    return std::string("Dictionary/Dictionary_") + (idLanguage == 1 ? "FR" : idLanguage == 2 ? "DE" : "EN");
}

}  // namespace

// The first component to wake stays the shared one; a later duplicate does not replace it, and
// OnDestroy clears the pointer only for its owner.
void DictionaryManager::Awake() {
    if (!Instance) Instance = this;
}

void DictionaryManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // Worker tasks still under way keep the connection alive; it closes when the last one ends.
    _dicDataService.reset();
}

void DictionaryManager::OnApplicationQuit() {
    // Closing folds the found-word log back into the store; the app waits for the workers.
    _dicDataService.reset();
}

void DictionaryManager::Init() {
    if (_init) return;
    _dicDataService = std::make_shared<DataService>(DATABASE_NAME);
    const bool first = CUtils::IsFirstInitDictionary();
    if (first) MyLog::Log("[SQLite] DETECT USER NEW-> Create SQLite DB");
    // Without the packaged file English still works, from the word list, for this run.
    bool words = _dicDataService->HasPackagedWords() || CreateDictionary();
    // A new player, or one whose preferences were wiped on purpose, starts with no English marks.
    // A preference store that came up empty or damaged by itself is no such wipe: damage to one
    // store never takes another's progress with it.
    const auto& opened = eng::PrefStore::LastOpen();
    const bool lost = (opened.fresh || opened.damaged) && !eng::PrefStore::Wiped();
    if (first && words && lost) {
        const int kept = _dicDataService->GetCountWordPassEN();
        if (kept > 0)
            eng::Log::Warning("[SQLite] the preferences came up " + std::string(opened.damaged ? "damaged" : "empty") +
                              "; the " + std::to_string(kept) + " found words are kept");
        // Marks held in memory end with the session, so the flag is left unset and the next start
        // still counts as the first.
        if (!_dicDataService->InMemory()) CUtils::SetFirstInitDictionary();
    } else if (first && words) {
        const int forgotten = _dicDataService->ResetFound(WordEN::TABLE);
        if (!_dicDataService->InMemory()) {
            CUtils::SetFirstInitDictionary();
            // After forgetting marks the flag must not be lost with an unsaved store, or the next
            // start would forget this session's words too. (With nothing forgotten, the save every
            // scene makes when it starts comes before any word can be found.)
            if (forgotten > 0) {
                if (auto* keeper = DialogControllerNew::instance) keeper->SaveData(false);
                else CPlayerPrefs::Save();
            }
        }
    }
    if (auto* config = ConfigController::instance) config->LoadGameWithLanguageCurrent();
    else LanguageControl::ApplyStoredChoice();
    // Comes after CreateDictionary, since tables made at run time are the ones that need indexes
    // here.
    _dicDataService->EnsureIndexes();
    _init = true;
}

bool DictionaryManager::CreateDictionary() {
    const std::string path = ListPath(0);
    auto text = eng::Resources::TryLoad(path);
    if (!text) {
        eng::Log::Error("Error Load dic: path=" + path);
        text = std::string();
    }
    // A view into text, which must stay alive and unchanged until the rows have copied their words
    // out.
    std::string_view all(*text);
    while (!all.empty() && listchar.find(all.front()) != std::string::npos) all.remove_prefix(1);
    while (!all.empty() && listchar.find(all.back()) != std::string::npos) all.remove_suffix(1);

    std::vector<WordEN> rows;
    // Takes the pieces between bars: "a|b|c" gives three rows, the last one when no further bar is
    // found. Two bars in a row give a row with an empty word.
    for (size_t start = 0;;) {
        size_t bar = all.find('|', start);
        WordEN row;
        row.Word = std::string(all.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        rows.push_back(std::move(row));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (!_dicDataService->CreateDB(rows)) return false;  // logged
    MyLog::Log("[SQLite] Create DB done: EN=" + std::to_string(rows.size()));
    return true;
}

bool DictionaryManager::CheckContainDictionaryByLanguage(const std::string& word) {
    if (!_dicDataService) return false;
    std::string key = DictionaryText::Key(word);
    // Counted on the trimmed key, so spaces around a single letter do not make it long enough.
    if (DictionaryText::Letters(key) < 2) return false;
    const char* table = TableOf(LanguageControl::CurrentId());
    return table && _dicDataService->Contains(table, key);
}

void DictionaryManager::CheckExtraWordByLanguage(const std::string& word, bool& canClaim) {
    // Set before the first early return, so each refusal below leaves the caller with false.
    canClaim = false;
    if (!_dicDataService) return;
    std::string key = DictionaryText::Key(word);
    if (DictionaryText::Letters(key) < 2) return;
    // The level address is read now and copied into the task; the player may have moved to another
    // level by the time the worker writes.
    const int world = ConfigController::CurrentWorld();
    const int subWorld = ConfigController::CurrentSubWorld();
    const int level = ConfigController::CurrentLevel();
    const int lang = LanguageControl::CurrentId();
    const char* table = TableOf(lang);
    if (!table) return;
    auto row = Find(*_dicDataService, lang, key);
    if (!row || row->State != 0) return;
    auto mark = std::make_pair(std::string(table), key);
    // Until the worker has written, the row can still read as unfound, so State alone would let a
    // quick repeat claim the word twice.
    if (pending_.count(mark)) return;
    canClaim = true;
    pending_.insert(mark);
    // The first function does the write using only its own copies, never this component. The
    // second clears the pending entry through a handle, because the component may be gone by then.
    // The entry is cleared whether or not UpdateWord succeeded.
    eng::MainThread::RunTask(
        [ds = _dicDataService, table = std::string(table), key, world, subWorld, level] {
            ds->UpdateWord(table, key, world, subWorld, level);
        },
        [self = eng::HandleOf(this), mark] {
            if (auto* m = self.get()) m->pending_.erase(mark);
        });
}

// Ids other than 1 and 2 count as English here and in GetWordPass, unlike TableOf, which refuses
// unknown ids.
int DictionaryManager::GetNumAllWord(int idLanguage) {
    if (!_dicDataService) return 0;
    if (idLanguage == 2) return _dicDataService->GetCountDictionaryDE();
    if (idLanguage == 1) return _dicDataService->GetCountDictionaryFR();
    return _dicDataService->GetCountDictionaryEN();
}

int DictionaryManager::GetWordPass(int idLanguage) {
    if (!_dicDataService) return 0;
    if (idLanguage == 2) return _dicDataService->GetCountWordPassDE();
    if (idLanguage == 1) return _dicDataService->GetCountWordPassFR();
    return _dicDataService->GetCountWordPassEN();
}

std::shared_future<void> DictionaryManager::CheckExtraWordCheat(const std::string& word, int currentWorld,
                                                                 int currentSubWorld, int currentLevel) {
    // A promise cannot be copied, so the task shares it by pointer, which also keeps it alive
    // after this method has returned.
    auto promise = std::make_shared<std::promise<void>>();
    std::shared_future<void> result = promise->get_future().share();
    if (DictionaryText::Letters(DictionaryText::Trim(word)) < 2) {
        // A word that is too short is no error: the future is ready at once and nothing is
        // written.
        promise->set_value();
        return result;
    }
    const int lang = LanguageControl::CurrentId();
    const std::string key = DictionaryText::Key(word);
    eng::MainThread::RunTask([ds = _dicDataService, promise, lang, key, currentWorld, currentSubWorld, currentLevel] {
        try {
            // Held across both the look-up and the write, so two auto-solve tasks for one word
            // cannot both see it unfound.
            std::lock_guard lock(Lock);
            // Checked inside the try, so that a service that is not open reaches the caller
            // through the future.
            if (!ds) throw std::runtime_error("dictionary not open");
            // Generic because each language returns its own row type, and UpdateDB picks the table
            // from that type. A missing or already found word is left alone and still counts as
            // success; an update that changes no row is an error.
            auto write = [&](auto row) {
                if (!row || row->State != 0) return;
                row->State = 1;
                row->IdWorld = currentWorld;
                row->IdSubWorld = currentSubWorld;
                row->IdLevel = currentLevel;
                if (ds->UpdateDB(*row) == 0) throw std::runtime_error("auto-solve mark not written: " + key);
            };
            if (lang == 0) write(ds->GetWordEN(key));
            else if (lang == 1) write(ds->GetWordFR(key));
            else if (lang == 2) write(ds->GetWordDE(key));
            promise->set_value();
        } catch (...) {
            // Carries the error to whoever calls get() on the future; without it the exception
            // would leave the task and the promise would never be fulfilled.
            promise->set_exception(std::current_exception());
        }
    });
    return result;
}
