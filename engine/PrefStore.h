// The preference store: typed int, float and string entries under string keys, held in memory and
// written to disk by Save() in one transaction, so a crash never leaves a half-written store.
// The file is an SQLite database (WAL journal, synchronous FULL) whose log is folded back into it
// at the save points that matter and at close, so the file alone holds the save. Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PrefStore {
public:
    enum class Type { None, Int, Float, String };

    // The process-wide store. Until Open() is called it is an in-memory store that never writes.
    static PrefStore& Instance();
    // Where the game keeps its store: "prefs.db" in the data folder.
    static std::filesystem::path DefaultFile();
    // Opens (or creates) the store file and loads it, replacing what is in memory (a store that
    // was open is saved and closed first). A damaged file is moved aside (renamed with a
    // ".corrupt-..." suffix) and logged; every entry that can still be read from it goes into a
    // fresh file, so only what the damage took is lost. A damaged log is set aside the same way
    // and the store goes on from what it still reads. A file that fails to open without being
    // damaged (a full disk, a folder that cannot be written, another process's lock) is left as it
    // is; then, as when even a fresh file cannot be made, the store stays in memory and Save()
    // reports false.
    static void Open(const std::filesystem::path& file);
    // What the last Open() met, for the game to tell the player.
    struct OpenReport {
        bool damaged = false;          // the file or its log was damaged and set aside
        size_t salvaged = 0;           // entries read back from it
        std::filesystem::path aside;   // where it went
        bool fresh = false;            // the store opened with no entries (new, emptied or lost)
    };
    static const OpenReport& LastOpen();
    // The entries were dropped wholesale on purpose (DeleteAll) since the store opened.
    static bool Wiped();
    // Saves, folds the log back and closes the file; for the app's quit path. Entries stay
    // readable in memory, but nothing more is written. (A store still open when the process exits
    // normally is saved too.)
    static void Close();
    // A save that another process's lock kept out is tried again from here (the frame loop calls
    // it); until then the changes wait in memory and play goes on.
    static void RetrySave();
    // Changes not on disk yet.
    static bool Unsaved();
    // Drops every entry and detaches from any file without saving (tests).
    static void ResetForTests();
    // The open store file, or empty when the store is in memory only.
    static std::filesystem::path File();
    // Changes whenever the entries are replaced wholesale (Open, ResetForTests), so layers above
    // know to look at the entries afresh.
    static uint64_t Generation();

    // Setting a key replaces its entry whatever its type was.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // Absent key, or an entry of another type: the default.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.f) const;
    // Absent key: the default. A non-text entry read as text gives the empty text.
    std::string GetString(const std::string& key, const std::string& def = "") const;
    bool HasKey(const std::string& key) const;
    // One look-up for readers on a hot path: nullopt when absent, the empty text for a non-text
    // entry. The view lasts until the next change to the store.
    std::optional<std::string_view> TextOf(const std::string& key) const;
    // The same, with the entry's note: a slot a reader may fill (the plain text of an enciphered
    // entry, say) that the store empties whenever the entry's value changes. Both last until the
    // next change to the store.
    struct NotedText {
        std::string_view text;
        std::shared_ptr<void>* note;
    };
    std::optional<NotedText> FindText(const std::string& key);
    // Empties every note (what they were made from no longer holds: a cipher setting changed).
    void DropNotes();
    Type TypeOf(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Sorted.
    std::vector<std::string> Keys() const;
    // Writes every change since the last save as one transaction; does nothing when nothing
    // changed. False (logged, changes kept for the next Save) when the write failed; a lock held
    // by another process fails it at once, and RetrySave tries again. With `fold` the log is then
    // folded back into the file, so a copy of the file alone holds the whole store (the game does
    // that at a win, a purchase, a pause and the start of every scene).
    bool Save(bool fold = false);

private:
    PrefStore() = default;
    struct Impl;
};

}  // namespace eng
