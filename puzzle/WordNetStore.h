// The local definitions store, built from WordNet at build time (definitions.db): a word's
// definitions as the online service's reply records, found through WordNet's base forms (its
// exception lists and detachment rules) when the word is an inflection. Read-only; main thread.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/WordDefinitions.h"

class WordNetStore {
public:
    static constexpr const char* FILE_NAME = "definitions.db";
    static constexpr size_t LIMIT = 200;  // as many as the online request asks for

    explicit WordNetStore(std::filesystem::path file);
    ~WordNetStore();
    WordNetStore(const WordNetStore&) = delete;
    WordNetStore& operator=(const WordNetStore&) = delete;

    // The store shipped with the game, found among the data folders and opened on first use.
    // The reference lasts until the next call.
    static WordNetStore& Shipped();

    // The word's definitions: its own senses in WordNet's order, then those of its base forms,
    // whose texts name the base ("run: move fast ..."). Each carries `word` (the word asked for,
    // lower case), `partOfSpeech`, `text`, `attributionText` and its source ("wordnet", or
    // "wordvesko" for our own supplement). Empty: no such word. std::nullopt: the store cannot
    // be read (logged once).
    std::optional<std::vector<Definition>> Lookup(std::string_view word);

    // Base-form candidates of a word for one part of speech ("noun", "verb", "adjective",
    // "adverb"): WordNet's detachment rules in their order, then two of ours for what WordNet's
    // exception lists only cover word by word: a doubled last consonant undone after -ed, -ing,
    // -er, -est (parred, bogging), and adjectives in -ier, -iest to -y. They still need checking.
    static std::vector<std::string> DetachmentCandidates(const std::string& word, std::string_view partOfSpeech);

private:
    struct Impl;
    bool Open();
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
    bool failed_ = false;
};
