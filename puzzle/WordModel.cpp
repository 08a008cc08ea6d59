/*
 * Writes the collected-word record to JSON text and reads it back under the same key names. The
 * reader fails as a whole only when the text or its "wordModel" array is unusable; a bad entry
 * costs just itself.
 */
#include "puzzle/WordModel.h"

#include <nlohmann/json.hpp>

#include "engine/Json.h"

std::string ExtraWordProcess::ToJson() const {
    // Keys keep the record's field order.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& m : wordModel) {
        nlohmann::ordered_json o;
        o["word"] = m.word;
        o["isExtraWord"] = m.isExtraWord;
        o["level"] = m.level;
        o["subworld"] = m.subworld;
        o["world"] = m.world;
        list.push_back(std::move(o));
    }
    nlohmann::ordered_json root;
    root["wordModel"] = std::move(list);
    // With the replace handler, invalid UTF-8 in a word becomes U+FFFD; the default handler would
    // throw.
    return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<ExtraWordProcess> ExtraWordProcess::FromJson(std::string_view text, int* skipped) {
    // Zeroed first, so the caller's count is defined even when parsing fails.
    if (skipped) *skipped = 0;
    auto j = eng::JsonParse(text, "extra_word_process");
    if (!j || !j->is_object()) return std::nullopt;
    auto it = j->find("wordModel");
    if (it == j->end() || !it->is_array()) return std::nullopt;
    ExtraWordProcess out;
    for (auto& o : *it) {
        // Only the word is required; the other fields get false or 0 as fallback.
        if (!o.is_object() || !o.contains("word") || !o["word"].is_string()) {
            if (skipped) ++*skipped;
            continue;
        }
        out.wordModel.emplace_back(o["word"].get<std::string>(), eng::JsonGet(o, "isExtraWord", false),
                                   eng::JsonGet(o, "level", 0), eng::JsonGet(o, "subworld", 0),
                                   eng::JsonGet(o, "world", 0));
    }
    return out;
}
