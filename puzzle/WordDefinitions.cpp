/*
 * Looks words up and turns the answer into text a view can show. A search goes to the web service
 * when a host is configured; with no host, or after a failed or unusable reply, the local store
 * answers in the same records. Both routes reach the caller through one callback, after the search
 * call has returned. The caller then has the records formatted as a numbered text and may keep
 * that text in the cache.
 */
#include "puzzle/WordDefinitions.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/web/WebConfig.h"
#include "puzzle/WordNetStore.h"

namespace {

using eng::Json;
using eng::JsonGet;

// Tolerant on purpose: a missing key or a value that is not an array gives an empty list, and an
// element that is not a string is dropped without losing the others.
std::vector<std::string> Strings(const Json& o, const char* key) {
    std::vector<std::string> out;
    if (!o.is_object() || !o.contains(key) || !o[key].is_array()) return out;
    for (auto& s : o[key])
        if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

// As Strings, but for objects: `read` is handed objects only, so ["a", {"text": "b"}] yields one
// record.
template <class T, class F>
std::vector<T> List(const Json& o, const char* key, F read) {
    std::vector<T> out;
    if (!o.is_object() || !o.contains(key) || !o[key].is_array()) return out;
    for (auto& item : o[key])
        if (item.is_object()) out.push_back(read(item));
    return out;
}

// A missing field becomes an empty string, zero or an empty list, so an incomplete definition is
// still kept here; FormatDataDefinitions decides later which ones can be printed.
Definition ReadDefinition(const Json& d) {
    Definition r;
    r.extendedText = JsonGet(d, "extendedText", "");
    r.text = JsonGet(d, "text", "");
    r.sourceDictionary = JsonGet(d, "sourceDictionary", "");
    r.citations = List<Citation>(d, "citations", [](const Json& c) {
        return Citation{JsonGet(c, "cite", ""), JsonGet(c, "source", "")};
    });
    r.labels = List<Label>(d, "labels", [](const Json& l) { return Label{JsonGet(l, "text", ""), JsonGet(l, "type", "")}; });
    r.score = JsonGet(d, "score", 0.f);
    r.exampleUses = List<ExampleUsage>(d, "exampleUses", [](const Json& e) { return ExampleUsage{JsonGet(e, "text", "")}; });
    r.attributionUrl = JsonGet(d, "attributionUrl", "");
    r.seqString = JsonGet(d, "seqString", "");
    r.attributionText = JsonGet(d, "attributionText", "");
    r.relatedWords = List<Related>(d, "relatedWords", [](const Json& x) {
        // Filled by position: the values must follow the member order of Related. Since nearly all
        // are strings, a reordered struct would still compile and put texts in the wrong fields.
        return Related{JsonGet(x, "label1", ""), JsonGet(x, "relationshipType", ""), JsonGet(x, "label2", ""),
                       JsonGet(x, "label3", ""), Strings(x, "words"), JsonGet(x, "gram", ""), JsonGet(x, "label4", "")};
    });
    r.sequence = JsonGet(d, "sequence", "");
    r.word = JsonGet(d, "word", "");
    r.notes = List<Note>(d, "notes", [](const Json& n) {
        return Note{JsonGet(n, "noteType", ""), Strings(n, "appliesTo"), JsonGet(n, "value", ""), JsonGet(n, "pos", 0)};
    });
    r.textProns = List<TextPron>(d, "textProns", [](const Json& t) {
        return TextPron{JsonGet(t, "raw", ""), JsonGet(t, "seq", 0), JsonGet(t, "rawType", "")};
    });
    r.partOfSpeech = JsonGet(d, "partOfSpeech", "");
    return r;
}

// The word is outside input: it must stay one path segment.
std::string PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 below. "é" is C3 A9 in
    // UTF-8 and becomes "%C3%A9"; a "/" becomes "%2F".
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Local answers arrive on the next frame, as a web reply would, so callers see one order.
eng::Routine DeliverNextFrame(WordnikManager::Callback callBack, std::optional<DefinitionSearchResults> result) {
    // Both parameters are taken by value because this resumes after Search has returned, when
    // references to its locals would be dead.
    co_await eng::NextFrame{};
    if (callBack) callBack(result);
}

}  // namespace

const char* WNName(WNTypeSearch t) {
    // Indexed by the enum's number, so the order must match WNTypeSearch; a value outside the
    // table gives an empty string.
    static constexpr const char* names[] = {"audio", "definitions", "pronunciations"};
    int i = int(t);
    return i >= 0 && i < 3 ? names[i] : "";
}

const char* WNName(WNSourceDictionary s) {
    static constexpr const char* names[] = {"all", "ahd", "century", "cmu", "macmillan", "wiktionaty", "webster", "wordnet"};
    int i = int(s);
    return i >= 0 && i < 8 ? names[i] : "";
}

// No value and an empty list mean different things: "[]" is a valid answer without definitions,
// while an object or broken JSON is a failed reply and sends Search to the local store.
std::optional<DefinitionSearchResults> DefinitionSearchResults::FromReply(const std::string& body) {
    auto j = eng::JsonParse(body, "definitions reply");
    if (!j || !j->is_array()) return std::nullopt;
    DefinitionSearchResults out;
    for (auto& d : *j)
        if (d.is_object()) out.results.push_back(ReadDefinition(d));
    return out;
}

std::string WordnikManager::DefaultApiKey() {
    // A variable that is set but empty counts as unset. This runs when a manager is constructed,
    // so a later change does not reach an existing one.
    if (const char* v = std::getenv(KEY_SETTING); v && *v) return v;
    return "5c0e9a3f7b2d8e1c4a6f0b9d3e7c2a5f8b1d4e6a9c3f0e7b2";
}

void WordnikManager::Awake() {
    if (!Instance) Instance = this;
}

void WordnikManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // Cancelled before the list is cleared, since the handles are what the requests are cancelled
    // through.
    for (auto& r : requests_) r.Cancel();
    requests_.clear();
}

std::string WordnikManager::RequestUrl(const std::string& word, WNTypeSearch type, WNSourceDictionary source) const {
    const std::string host = eng::WebConfig::Get(HOST_SETTING);
    // The empty address is the signal for Search to skip the web.
    if (host.empty()) return "";
    // The path starts with a slash, so the host must not end with one. For "ice cream" with
    // DEFINITIONS and AHD it reads
    // /v4/word.json/ice%20cream/definitions?limit=200&sourceDictionary=ahd and so on.
    return host + "/v4/word.json/" + PercentEncode(word) + "/" + WNName(type) + "?limit=200&sourceDictionary=" +
           WNName(source) + "&includeRelated=false&useCanonical=false&includeTags=false&api_key=" + PercentEncode(_apiKey);
}

void WordnikManager::WNDefinitions(const std::string& word, Callback callBack) {
    eng::Log::Info("WNDefinitions: " + word);
    Search(word, WNTypeSearch::DEFINITIONS, WNSourceDictionary::AHD, std::move(callBack));
}

void WordnikManager::Search(const std::string& word, WNTypeSearch type, WNSourceDictionary source, Callback callBack) {
    // Finished handles are dropped only when the next search starts, which is why PendingRequests
    // has to test each one.
    std::erase_if(requests_, [](const eng::WebHandle& h) { return h.Done(); });
    const std::string url = RequestUrl(word, type, source);
    if (url.empty()) {
        // The look-up itself runs now; only the callback waits for the next frame.
        StartRoutine(DeliverNextFrame(std::move(callBack), LocalReply(word)));
        return;
    }
    // The request is cancelled when this component goes, so `this` outlives the reply.
    requests_.push_back(eng::Web::GetText(url, [this, word, callBack = std::move(callBack)](const eng::WebResponse& r) {
        // Stays empty on a transport error and on an unusable body alike, so one test below covers
        // both. An empty array is an answer and does not fall back.
        std::optional<DefinitionSearchResults> result;
        if (!r.ok) {
            eng::Log::Error(r.error);  // never holds the address, so never the key
        } else {
            result = DefinitionSearchResults::FromReply(r.body);
            if (!result) eng::Log::Error("[Dictionary] definitions reply is not a list of definitions");
        }
        if (!result) {
            eng::Log::Info("[Dictionary] definitions service failed; answering from the local WordNet store");
            result = LocalReply(word);
        }
        if (callBack) callBack(result);
    }));
}

std::optional<DefinitionSearchResults> WordnikManager::LocalReply(const std::string& word) {
    // A failed look-up is passed on as no value, which the callback's receiver takes as no answer
    // at all.
    auto definitions = (localStore ? *localStore : WordNetStore::Shipped()).Lookup(word);
    if (!definitions) return std::nullopt;
    return DefinitionSearchResults{std::move(*definitions)};
}

int WordnikManager::PendingRequests() const {
    return int(std::count_if(requests_.begin(), requests_.end(), [](const eng::WebHandle& h) { return !h.Done(); }));
}

std::string WordnikManager::FormatDataDefinitions(const std::vector<Definition>& definitions) {
    if (definitions.empty()) return "";
    std::string out;
    int skipped = 0;
    for (size_t i = 0; i < definitions.size(); ++i) {
        const Definition& d = definitions[i];
        // An entry without text or part of speech is left out and must not leave a gap in the
        // numbers. With the second of three skipped, the third has i = 2 and skipped = 1, so it is
        // printed as 2 - 1 + 1 = 2.
        if (d.text.empty() || d.partOfSpeech.empty()) {
            ++skipped;
            continue;
        }
        out += std::to_string(int(i) - skipped + 1) + ". (" + d.partOfSpeech + ") " + d.text + "\n\n";
    }
    // The credit is printed once, taken from the first record whether or not that record was
    // printed.
    out += "<size=23>" + definitions.front().attributionText + "</size>";
    return out;
}

std::string WordDefinitionCache::GetDefinitions(const std::string& word) const {
    // An empty result means not cached, and WordListDialog then asks the service.
    auto it = dataDefinitios.find(word);
    return it == dataDefinitios.end() ? std::string() : it->second;
}

void WordDefinitionCache::AddWordDefinitions(const std::string& word, const std::string& definitions) {
    // Keys are compared byte for byte, so callers must pass the lower-case form: "Cat" and "cat"
    // would be two entries.
    dataDefinitios.emplace(word, definitions);
}
