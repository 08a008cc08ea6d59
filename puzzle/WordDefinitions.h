// Word definitions: from the online dictionary service when its host is set (one web request per
// word, the reply read into definition records), else, and whenever a request fails, from the
// local WordNet store in the same records; and the numbered text the dictionary views show. The
// service's host is the web setting "dictionary"; its key is a setting with the shipped default.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/web/WebRequest.h"

enum class WNTypeSearch { AUDIO = 0, DEFINITIONS = 1, PRONUNCIATIONS = 2 };
enum class WNSourceDictionary { ALL = 0, AHD = 1, CENTURY = 2, CMU = 3, MACMILLAN = 4, WIKTIONATY = 5, WEBSTER = 6, WORDNET = 7 };
// The member's name in lower case, as the request spells it.
const char* WNName(WNTypeSearch t);
const char* WNName(WNSourceDictionary s);

struct Citation {
    std::string cite, source;
};
struct Label {
    std::string text, type;
};
struct ExampleUsage {
    std::string text;
};
struct Related {
    std::string label1, relationshipType, label2, label3;
    std::vector<std::string> words;
    std::string gram, label4;
};
struct Note {
    std::string noteType;
    std::vector<std::string> appliesTo;
    std::string value;
    int pos = 0;
};
struct TextPron {
    std::string raw;
    int seq = 0;
    std::string rawType;
};
struct Syllable {
    std::string text;
    int seq = 0;
    std::string type;
};
struct Definition {
    std::string extendedText, text, sourceDictionary;
    std::vector<Citation> citations;
    std::vector<Label> labels;
    float score = 0;
    std::vector<ExampleUsage> exampleUses;
    std::string attributionUrl, seqString, attributionText;
    std::vector<Related> relatedWords;
    std::string sequence, word;
    std::vector<Note> notes;
    std::vector<TextPron> textProns;
    std::string partOfSpeech;
};
struct DefinitionSearchResults {
    std::vector<Definition> results;
    // The service's reply body: a JSON array of definitions. Anything else: std::nullopt.
    static std::optional<DefinitionSearchResults> FromReply(const std::string& body);
};

class WordNetStore;

class WordnikManager : public eng::Component {
public:
    static inline WordnikManager* Instance = nullptr;
    static constexpr const char* HOST_SETTING = "dictionary";
    // Environment override of the key; the shipped value is the default.
    static constexpr const char* KEY_SETTING = "WV_DICTIONARY_API_KEY";
    static std::string DefaultApiKey();

    // No value: no answer could be had (the request failed and the local store cannot be read).
    using Callback = std::function<void(const std::optional<DefinitionSearchResults>&)>;

    std::string _apiKey = DefaultApiKey();
    // The local store; null: the one shipped with the game.
    WordNetStore* localStore = nullptr;

    void WNDefinitions(const std::string& word, Callback callBack);
    static std::string FormatDataDefinitions(const std::vector<Definition>& definitions);
    // The request address for a word (the word is percent-encoded into the path).
    std::string RequestUrl(const std::string& word, WNTypeSearch type, WNSourceDictionary source) const;

    int PendingRequests() const;
    std::string TypeName() const override { return "WordnikManager"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Search(const std::string& word, WNTypeSearch type, WNSourceDictionary source, Callback callBack);
    std::optional<DefinitionSearchResults> LocalReply(const std::string& word);
    std::vector<eng::WebHandle> requests_;
};

// The gameplay controller's per-level cache of formatted definitions (lower-case word -> text).
// The gameplay controller registers its cache while it lives; null when there is none.
class WordDefinitionCache {
public:
    static inline WordDefinitionCache* gameplay = nullptr;

    std::string GetDefinitions(const std::string& word) const;
    // Keeps the first text cached for a word.
    void AddWordDefinitions(const std::string& word, const std::string& definitions);
    void Clear() { dataDefinitios.clear(); }
    bool Has(const std::string& word) const { return dataDefinitios.count(word) > 0; }

    std::map<std::string, std::string> dataDefinitios;
};
