// The scene's own text arrays, indexed by language id like the fixed table. The values come
// with the scene (the shipped scene-text asset); the arrays named like a row of the fixed
// table take that row's texts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

class DataMultiLanguageController : public eng::Component {
public:
    using Texts = std::vector<std::string>;  // one entry per language id
    static constexpr const char* RESOURCE_PATH = "localisation/scene_text.tsv";

    // The registered holder; a later one removes itself while this one lives.
    static DataMultiLanguageController* Instance;

    Texts mainPlay_text_required_word_length;
    Texts toast_swipe_the_letters;
    Texts dailyChalleger_text_SwiptheWord;
    Texts mainPlay_text_PickOneLetter;
    Texts toast_pickUp_messages;
    Texts toast_powUp_messages;
    Texts toast_show_UnlockPickUps;
    Texts toast_show_UnlockPowups;
    Texts toast_show_pickup_clicks;
    Texts messageContentSuggestwatchVideo;
    Texts howToUseHint_text_message;
    Texts howToUseShuffle_text_message;
    Texts extraDialogFirst_messager;
    Texts dictionWordFirst_messager;
    Texts shopDialog_text_title;
    Texts shopDialog_text_more_break_line;
    Texts howtoplayDialog_text_title;
    Texts howtoplayDialog_text_Messager;
    Texts rewardedVideoDialog_text_messagerVideoFinish;
    Texts winV2DailyDialog_text_title;
    Texts winV2DailyDialog_text_messager_Implement;
    Texts winV2DailyDialog_text_button_collect;
    Texts winV2DailyDialog_text_button_closeAndLoadScene;
    Texts FeedBack_lableShowAlerSubmiting;
    Texts FeedBack_lableShowAlerSuccess;
    Texts FeedBack_lableShowAlerFalse;
    Texts androidContentShareMain_content;
    Texts androidContentShareEndChapter_content;
    Texts iap_text_check_internet;
    Texts iap_text_purchaser_success;
    Texts iap_removeAds_success;
    Texts iap_buyProduceFalse;
    Texts wordlist_collect_word;
    Texts wordlist_Title;
    Texts toast_more_videos_in;
    Texts languageSLDialog_title;
    Texts languageSLDialog_confirmtitle;
    Texts languageSLDialog_confirmMessage;
    Texts languageSLNameLV_with_English;
    Texts languageSL_text_button_Yes;
    Texts languageSL_text_button_No;

    // Fills every array from the shipped values.
    DataMultiLanguageController();
    ~DataMultiLanguageController() override;

    // The registered holder, or the shipped values when no scene holder is alive.
    static const DataMultiLanguageController& Current();
    // An array by its field name (null for an unknown name).
    const Texts* Find(std::string_view name) const;
    // One entry, safe for any id: an id the array lacks reads its English entry.
    static const std::string& Text(const Texts& texts, int id);

    std::string TypeName() const override { return "DataMultiLanguageController"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
