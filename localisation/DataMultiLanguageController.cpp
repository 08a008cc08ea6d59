/*
 * Fills the scene's text arrays and hands them out by member, by name or by language id. The
 * constructor walks kFields and takes each array from the fixed table or from the scene-text
 * asset, falling back to the array's own name. The first holder to wake registers as Instance;
 * Current gives that holder, or a private object with the same shipped values. Reading the fixed
 * table here may trigger its load or wait for it.
 */
#include "localisation/DataMultiLanguageController.h"

#include <unordered_map>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/TextTable.h"

DataMultiLanguageController* DataMultiLanguageController::Instance = nullptr;

namespace {

using C = DataMultiLanguageController;
// Ties a name, which is also the row key in the assets, to the array it fills.
struct Field {
    const char* name;
    C::Texts C::*member;
    bool fromTable;  // takes the fixed table's row of the same name
};

// The constructor and Find both work from this list. An array declared in the class but not listed
// here would stay empty and could not be found by name.
const Field kFields[] = {
    {"mainPlay_text_required_word_length", &C::mainPlay_text_required_word_length, false},
    {"toast_swipe_the_letters", &C::toast_swipe_the_letters, true},
    {"dailyChalleger_text_SwiptheWord", &C::dailyChalleger_text_SwiptheWord, false},
    {"mainPlay_text_PickOneLetter", &C::mainPlay_text_PickOneLetter, false},
    {"toast_pickUp_messages", &C::toast_pickUp_messages, true},
    {"toast_powUp_messages", &C::toast_powUp_messages, true},
    {"toast_show_UnlockPickUps", &C::toast_show_UnlockPickUps, true},
    {"toast_show_UnlockPowups", &C::toast_show_UnlockPowups, false},
    {"toast_show_pickup_clicks", &C::toast_show_pickup_clicks, true},
    {"messageContentSuggestwatchVideo", &C::messageContentSuggestwatchVideo, true},
    {"howToUseHint_text_message", &C::howToUseHint_text_message, false},
    {"howToUseShuffle_text_message", &C::howToUseShuffle_text_message, false},
    {"extraDialogFirst_messager", &C::extraDialogFirst_messager, false},
    {"dictionWordFirst_messager", &C::dictionWordFirst_messager, false},
    {"shopDialog_text_title", &C::shopDialog_text_title, false},
    {"shopDialog_text_more_break_line", &C::shopDialog_text_more_break_line, false},
    {"howtoplayDialog_text_title", &C::howtoplayDialog_text_title, false},
    {"howtoplayDialog_text_Messager", &C::howtoplayDialog_text_Messager, false},
    {"rewardedVideoDialog_text_messagerVideoFinish", &C::rewardedVideoDialog_text_messagerVideoFinish, false},
    {"winV2DailyDialog_text_title", &C::winV2DailyDialog_text_title, false},
    {"winV2DailyDialog_text_messager_Implement", &C::winV2DailyDialog_text_messager_Implement, false},
    {"winV2DailyDialog_text_button_collect", &C::winV2DailyDialog_text_button_collect, false},
    {"winV2DailyDialog_text_button_closeAndLoadScene", &C::winV2DailyDialog_text_button_closeAndLoadScene, false},
    {"FeedBack_lableShowAlerSubmiting", &C::FeedBack_lableShowAlerSubmiting, false},
    {"FeedBack_lableShowAlerSuccess", &C::FeedBack_lableShowAlerSuccess, false},
    {"FeedBack_lableShowAlerFalse", &C::FeedBack_lableShowAlerFalse, false},
    {"androidContentShareMain_content", &C::androidContentShareMain_content, false},
    {"androidContentShareEndChapter_content", &C::androidContentShareEndChapter_content, false},
    {"iap_text_check_internet", &C::iap_text_check_internet, true},
    {"iap_text_purchaser_success", &C::iap_text_purchaser_success, true},
    {"iap_removeAds_success", &C::iap_removeAds_success, true},
    {"iap_buyProduceFalse", &C::iap_buyProduceFalse, true},
    {"wordlist_collect_word", &C::wordlist_collect_word, true},
    {"wordlist_Title", &C::wordlist_Title, true},
    {"toast_more_videos_in", &C::toast_more_videos_in, true},
    {"languageSLDialog_title", &C::languageSLDialog_title, false},
    {"languageSLDialog_confirmtitle", &C::languageSLDialog_confirmtitle, false},
    {"languageSLDialog_confirmMessage", &C::languageSLDialog_confirmMessage, false},
    {"languageSLNameLV_with_English", &C::languageSLNameLV_with_English, false},
    {"languageSL_text_button_Yes", &C::languageSL_text_button_Yes, false},
    {"languageSL_text_button_No", &C::languageSL_text_button_No, false},
};

// The scene texts, parsed once per process.
const std::unordered_map<std::string, std::vector<std::string>>& SceneTexts() {
    // The lambda runs at the first call only. A missing asset leaves an empty map for the rest of
    // the process, so it is logged once.
    static const auto texts = [] {
        std::unordered_map<std::string, std::vector<std::string>> out;
        auto content = eng::Resources::Load(DataMultiLanguageController::RESOURCE_PATH);
        if (!content) {
            eng::Log::Error("[Language] the scene texts are missing; their arrays show their names");
            return out;
        }
        std::vector<l10n::TextTableIssue> issues;
        auto table = l10n::ParseTextTable(*content, issues);
        for (auto& i : issues)
            eng::Log::Error(std::string("[Language] ") + DataMultiLanguageController::RESOURCE_PATH + ":" +
                            std::to_string(i.line) + " " + i.key + " " + i.message);
        // For a repeated key the last row wins, unlike in the fixed table, where the first one is
        // found.
        for (size_t r = 0; r < table.keys.size(); ++r) out[table.keys[r]] = table.cells[r];
        return out;
    }();
    return texts;
}

}  // namespace

// Every object gets its own copies of the texts, so changing one holder's arrays leaves the others
// alone.
DataMultiLanguageController::DataMultiLanguageController() {
    const auto& scene = SceneTexts();
    for (auto& f : kFields) {
        Texts& t = this->*f.member;
        if (f.fromTable) {
            // Get always gives a full row, so these arrays have six entries, all holding the name
            // if the key is unknown.
            const auto& row = DataMultiLanguage::Get(f.name);
            t.assign(row.begin(), row.end());
        } else if (auto it = scene.find(f.name); it != scene.end() && !it->second.empty()) {
            // As many entries as the row has cells. Nothing here fills an empty cell with English,
            // as the fixed table does; Text only covers ids beyond the end.
            t = it->second;
        } else {
            // An empty map means the asset gave nothing at all, so a message for each name is
            // spared.
            if (!scene.empty()) eng::Log::Error(std::string("[Language] no scene text \"") + f.name + "\"");
            // Three entries cover ids 0 to 2, the ones LanguageControl::MapStoredChoice can
            // return.
            t.assign(3, f.name);
        }
    }
}

// Repeats the check of OnDestroy for an object deleted without that call. Comparing with this
// keeps a rejected duplicate, or the fallback object in Current, from unregistering the live
// holder.
DataMultiLanguageController::~DataMultiLanguageController() {
    if (Instance == this) Instance = nullptr;
}

// The first holder wins here, whereas in LanguageControl the latest one does.
void DataMultiLanguageController::Awake() {
    if (Instance && Instance != this) {
        eng::Node::Destroy(this);  // the registered holder stays
        return;
    }
    Instance = this;
}

void DataMultiLanguageController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The fallback is built at the first call without a holder and then kept. Its constructor doesn't
// set Instance, so a scene holder can still register later. A reference to the scene holder must
// not outlive it, so ask again rather than store it.
const DataMultiLanguageController& DataMultiLanguageController::Current() {
    if (Instance) return *Instance;
    static const DataMultiLanguageController shipped;  // never enters the tree
    return shipped;
}

// The pointer leads into this object and is valid only while it lives.
const DataMultiLanguageController::Texts* DataMultiLanguageController::Find(std::string_view name) const {
    for (auto& f : kFields)
        if (name == f.name) return &(this->*f.member);
    return nullptr;
}

// Returns a reference, so an empty array needs a static string to refer to. With three entries, id
// 4 or -1 reads entry 0.
const std::string& DataMultiLanguageController::Text(const Texts& texts, int id) {
    static const std::string empty;
    if (texts.empty()) return empty;
    if (id < 0 || size_t(id) >= texts.size()) return texts[0];
    return texts[size_t(id)];
}
