// The preference store: typed int, float and string entries under string keys, held in memory and
// written to disk by Save() in one transaction, so a crash never leaves a half-written store.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class PrefStore {
public:
    enum class Type { None, Int, Float, String };

    // The process-wide store. Until Open() is called it is an in-memory store that never writes.
    static PrefStore& Instance();
    // Opens (or creates) the store file and loads it. A corrupt file is moved aside and logged,
    // and the store starts empty.
    static void Open(const std::filesystem::path& file);
    // Drops every entry and detaches from any file (tests).
    static void ResetForTests();

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.f) const;
    // A non-text entry read as text gives the empty text.
    std::string GetString(const std::string& key, const std::string& def = "") const;
    bool HasKey(const std::string& key) const;
    Type TypeOf(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::vector<std::string> Keys() const;
    // Writes every change since the last save; does nothing when nothing changed.
    void Save();

private:
    PrefStore() = default;
    struct Impl;
    friend struct Impl;
};

}  // namespace eng
