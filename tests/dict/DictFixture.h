// A fresh data folder and store, a language holder, and a packaged dictionary of our own making
// (a small asset root searched before the real ones), so each test knows every word it holds.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "localisation/LanguageControl.h"
#include "puzzle/DictionaryManager.h"

class DictFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        MyLog::EnableLog(true);
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        ConfigController::ResetCursorCache();
        base = std::filesystem::temp_directory_path() /
               ("wv_dict_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
        data = base / "data";
        assets = base / "assets";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(assets / "Dictionary");
        eng::Files::SetDataDir(data);
        savedRoots = eng::Resources::Roots();
        eng::Resources::Roots() = {assets};
        language = eng::Node::Create("Language")->AddComponent<LanguageControl>();
    }
    void TearDown() override {
        eng::MainThread::WaitForTasks();
        eng::MainThread::Drain();
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        eng::Resources::Roots() = savedRoots;
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
        MyLog::EnableLog(false);
        eng::Log::SetEcho(true);
    }

    // The packaged copy: the three tables as the build makes them, plus the English list.
    void Package(const std::vector<std::string>& en, const std::vector<std::string>& fr = {"chat", "été"},
                 const std::vector<std::string>& de = {"katze", "größe"}, bool writeList = true) {
        std::filesystem::remove(assets / "dictionary.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((assets / "dictionary.db").string().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (auto& [table, words] : {std::pair{"WordEN", &en}, std::pair{"WordFR", &fr}, std::pair{"WordDE", &de}}) {
            std::string create = std::string("CREATE TABLE \"") + table +
                                 "\" (\"Id\" integer primary key autoincrement not null, \"Word\" varchar, "
                                 "\"IdWorld\" integer, \"IdSubWorld\" integer, \"IdLevel\" integer, \"State\" integer)";
            ASSERT_EQ(sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            for (auto& w : *words) {
                std::string ins = std::string("INSERT INTO ") + table +
                                  " (Word, IdWorld, IdSubWorld, IdLevel, State) VALUES (?, -1, -1, -1, 0)";
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
                sqlite3_bind_text(st, 1, w.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_finalize(st);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (writeList) {
            std::string list;
            for (auto& w : en) list += (list.empty() ? "" : "|") + w;
            eng::Files::WriteFile(assets / "Dictionary" / "Dictionary_EN.txt", "|" + list + "|\n");
        }
    }

    // A full copy of the dictionary as older versions kept it in the data folder, with marks
    // (table, word, world, sub-world, level). inWal: the marks sit in its write-ahead log only,
    // as a copy whose connection was never closed leaves them.
    struct Mark {
        const char* table;
        const char* word;
        int world, subWorld, level;
    };
    void OldCopy(const std::vector<Mark>& marks, bool inWal = false) {
        auto staging = base / "old.db";
        std::filesystem::remove(staging);
        std::filesystem::copy_file(assets / "dictionary.db", staging);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(staging.string().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        for (auto& m : marks) {
            std::string sql = std::string("UPDATE ") + m.table + " SET State=1, IdWorld=" + std::to_string(m.world) +
                              ", IdSubWorld=" + std::to_string(m.subWorld) + ", IdLevel=" + std::to_string(m.level) +
                              " WHERE Word='" + m.word + "'";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        if (inWal) {
            // Copied while still open: the marks are in the log, not in the file.
            std::filesystem::copy_file(staging, DbFile());
            std::filesystem::copy_file(staging.string() + "-wal", DbFile().string() + "-wal");
            sqlite3_close(db);
            return;
        }
        sqlite3_close(db);
        std::filesystem::copy_file(staging, DbFile());
    }

    DictionaryManager* Start() {
        auto* dm = eng::Node::Create("Dictionary")->AddComponent<DictionaryManager>();
        dm->Init();
        return dm;
    }
    // Lets the found-word writes land and their completions run.
    void Settle() {
        eng::MainThread::WaitForTasks();
        eng::Engine::Instance().StepFrames(1);
    }
    void SetLanguage(int id) { language->SetLanguage(id); }
    void SetCursor(int world, int subWorld, int level) {
        ConfigController::CurrentWorld(world);
        ConfigController::CurrentSubWorld(subWorld);
        ConfigController::CurrentLevel(level);
    }
    // Where older versions kept their copy of the dictionary.
    std::filesystem::path DbFile() const { return data / "dictionary.db"; }
    std::filesystem::path StoreFile() const { return data / DataService::FOUND_WORDS_NAME; }

    std::filesystem::path base, data, assets;
    std::vector<std::filesystem::path> savedRoots;
    LanguageControl* language = nullptr;
    static inline int counter = 0;
};
