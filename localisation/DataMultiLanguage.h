// The fixed table of UI texts: every row a key with six language columns (English, French,
// German, Spanish, Portuguese, Japanese), indexed with the language id of LanguageControl.
// Loaded once, at the first read or ahead on a thread, from the shipped asset; it never changes afterwards.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

class DataMultiLanguage {
public:
    static constexpr int COLUMNS = 6;
    using Row = std::array<std::string, COLUMNS>;
    // Where the shipped table lives among the resources.
    static constexpr const char* RESOURCE_PATH = "localisation/ui_text.tsv";

    DataMultiLanguage() = delete;

    // The six texts of a row. An unknown key gives a row holding the key itself (logged once),
    // so a missing text is visible on screen and never crashes.
    static const Row& Get(std::string_view key);
    // One cell: Get(key)[id]; an id outside 0..5 reads the English cell.
    static const std::string& Get(std::string_view key, int id);
    static bool Has(std::string_view key);
    static int Count();
    // Row keys in declaration order.
    static const std::vector<std::string>& Keys();
    // True when `text` equals any of the row's six cells.
    static bool IsAnyCell(std::string_view key, std::string_view text);

    // Starts loading the shipped table on a thread; the first read waits for it.
    static void Preload();
    // Replaces the table with the given file content (tests, tools). False when it held no row.
    static bool LoadFromText(std::string_view content, std::string_view source);
    // Forgets the table; the next read loads the shipped asset again.
    static void ResetForTests();
};
