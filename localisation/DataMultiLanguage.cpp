/*
 * Keeps one table of UI texts for the whole process and answers reads by key and language id. Each
 * read goes through Loaded, which uses the table in place, else waits for a load begun by Preload,
 * else reads the asset on the spot. Build turns file text into rows and fills the gaps with
 * English. The shared statics have no lock: the worker thread runs LoadShipped alone, which
 * touches neither of them, so all other calls belong on one thread.
 */
#include "localisation/DataMultiLanguage.h"

#include <future>
#include <memory>
#include <unordered_map>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "localisation/TextTable.h"

namespace {

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// std::string for each lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// keys and rows run in parallel, and index gives a key's position in both.
struct Table {
    std::vector<std::string> keys;
    std::vector<DataMultiLanguage::Row> rows;
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> index;
    // Rows made up for unknown keys; node-based so references stay valid.
    std::unordered_map<std::string, std::unique_ptr<DataMultiLanguage::Row>, StringHash, std::equal_to<>> missing;
};

std::unique_ptr<Table>& Current() {
    static std::unique_ptr<Table> t;
    return t;
}

// Never returns null: empty content gives a table without rows.
std::unique_ptr<Table> Build(std::string_view content, std::string_view source) {
    auto t = std::make_unique<Table>();
    std::vector<l10n::TextTableIssue> issues;
    l10n::TextTable parsed = l10n::ParseTextTable(content, issues);
    for (auto& i : issues)
        eng::Log::Error("[Language] " + std::string(source) + ":" + std::to_string(i.line) + " " + i.key + " " +
                        i.message);
    int cols = int(parsed.columns.size());
    if (cols != 0 && cols != DataMultiLanguage::COLUMNS)
        eng::Log::Error("[Language] " + std::string(source) + " has " + std::to_string(cols) + " language columns, expected " +
                        std::to_string(DataMultiLanguage::COLUMNS));
    t->rows.reserve(parsed.keys.size());
    for (size_t r = 0; r < parsed.keys.size(); ++r) {
        DataMultiLanguage::Row row;
        auto& cells = parsed.cells[r];
        for (int c = 0; c < DataMultiLanguage::COLUMNS; ++c)
            if (c < cols) row[size_t(c)] = std::move(cells[size_t(c)]);
        // A broken cell shows the English text rather than nothing.
        for (int c = 1; c < DataMultiLanguage::COLUMNS; ++c)
            if (row[size_t(c)].empty()) {
                // Columns the file lacks are filled without a message, since the column count was
                // reported above. With 4 columns, cells 4 and 5 silently take the English text.
                if (c < cols)
                    eng::Log::Error("[Language] " + std::string(source) + " " + parsed.keys[r] + " has an empty cell in column " +
                                    std::to_string(c));
                row[size_t(c)] = row[0];
            }
        // Must come before the two pushes: rows.size() is still the place this row will get, and
        // the next line moves the key away. For a repeated key emplace keeps the first row.
        t->index.emplace(parsed.keys[r], int(t->rows.size()));
        t->keys.push_back(std::move(parsed.keys[r]));
        t->rows.push_back(std::move(row));
    }
    return t;
}

// The shipped table, read from the asset folders alone (providers serve other paths), so a
// thread may load it while the main thread registers them.
std::unique_ptr<Table> LoadShipped() {
    auto file = eng::Resources::FindFile(DataMultiLanguage::RESOURCE_PATH);
    auto content = file ? eng::Files::ReadFile(*file) : std::nullopt;
    if (!content) eng::Log::Error("[Language] the UI text table is missing; texts show their keys");
    // A failed read still yields a table, so Loaded doesn't try the file again at each lookup.
    return Build(content ? *content : std::string_view(), DataMultiLanguage::RESOURCE_PATH);
}

// A load begun by Preload and not yet taken.
std::future<std::unique_ptr<Table>>& Pending() {
    static std::future<std::unique_ptr<Table>> f;
    return f;
}

// get() waits for the thread and leaves the future invalid, so a second call does nothing.
void TakePending() {
    if (Pending().valid()) Current() = Pending().get();
}

Table& Loaded() {
    auto& t = Current();
    if (!t) TakePending();
    if (!t) t = LoadShipped();
    return *t;
}

}  // namespace

// The reference lasts as long as the table: rows no longer grows after Build, and made-up rows sit
// behind their own pointers. LoadFromText and ResetForTests end it.
const DataMultiLanguage::Row& DataMultiLanguage::Get(std::string_view key) {
    Table& t = Loaded();
    if (auto it = t.index.find(key); it != t.index.end()) return t.rows[size_t(it->second)];
    auto m = t.missing.find(key);
    if (m == t.missing.end()) {
        eng::Log::Error("[Language] no UI text \"" + std::string(key) + "\"");
        auto row = std::make_unique<Row>();
        row->fill(std::string(key));
        m = t.missing.emplace(std::string(key), std::move(row)).first;
    }
    return *m->second;
}

const std::string& DataMultiLanguage::Get(std::string_view key, int id) {
    const Row& row = Get(key);
    if (id < 0 || id >= COLUMNS) {
        eng::Log::Error("[Language] language id " + std::to_string(id) + " out of range, reading English");
        id = 0;
    }
    return row[size_t(id)];
}

bool DataMultiLanguage::Has(std::string_view key) {
    Table& t = Loaded();
    return t.index.find(key) != t.index.end();
}

int DataMultiLanguage::Count() { return int(Loaded().rows.size()); }

const std::vector<std::string>& DataMultiLanguage::Keys() { return Loaded().keys; }

// For an unknown key the made-up row is compared, so only the key's own text gives true.
bool DataMultiLanguage::IsAnyCell(std::string_view key, std::string_view text) {
    for (auto& cell : Get(key))
        if (cell == text) return true;
    return false;
}

// Does nothing once a table or a load exists. The future has to be stored, because the destructor
// of one from std::async waits for its thread.
void DataMultiLanguage::Preload() {
    if (!Current() && !Pending().valid()) Pending() = std::async(std::launch::async, LoadShipped);
}

bool DataMultiLanguage::LoadFromText(std::string_view content, std::string_view source) {
    // Waits out a running load, whose table the next line replaces; otherwise it would stay
    // pending behind the new one.
    TakePending();
    Current() = Build(content, source);
    return !Current()->rows.empty();
}

void DataMultiLanguage::ResetForTests() {
    TakePending();
    Current().reset();
}
