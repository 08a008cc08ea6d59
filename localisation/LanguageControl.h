// The current UI language of the whole app: the column of every text array. The player's
// choice is kept in the clear under "ID_Language_Select" in the engine's preference store.
#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"

class LanguageControl : public eng::Component {
public:
    enum class Language { English = 0, France = 1, Germany = 2 };

    static constexpr const char* PREF_LANGUAGE = "ID_Language_Select";

    // The holder every lookup uses: the one created last. Null when none is alive.
    static LanguageControl* instance;

    int idLanguage = 0;
    Language TYPE = Language::English;
    // Scene values: resource folders of each language's main and daily levels, privacy pages.
    std::vector<std::string> PATH_FOLDER;
    std::vector<std::string> PATH_FOLDERDAILY;
    std::vector<std::string> URL_PRIVACY_POLICY;

    LanguageControl() = default;
    ~LanguageControl() override;

    // Sets idLanguage and TYPE together; ids other than 1 (French) and 2 (German) mean English.
    void SetLanguage(int id);

    // The current id, or English when no holder exists (headless tools, early start-up).
    static int CurrentId();
    static Language CurrentType();

    // The stored choice, read and written straight in the engine store (not enciphered).
    static int GetStoredChoice();
    static void SetStoredChoice(int id);
    // Start-up rule: 1 stays French, 2 stays German, anything else is English.
    static int MapStoredChoice(int stored);
    // Copies the stored choice into the holder; the stored value itself is not rewritten.
    static void ApplyStoredChoice();

    std::string TypeName() const override { return "LanguageControl"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
