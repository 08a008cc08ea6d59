// Scripts that address the screen by name and text, played on a small world: a back screen with
// a PLAY button and a dialog over it.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/Time.h"
#include "engine/app/Script.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"

namespace {

// Shows a node after a number of frames.
class ShowLater : public eng::Component {
public:
    eng::Handle<eng::Node> target;
    int frames = 30;
    int seen = 0;

protected:
    // Testing for equality shows the target once, on the chosen frame, so a dialog closed
    // afterwards is not opened again. The count keeps rising past that frame, and a test can read
    // it to see how long the script waited.
    void Update() override {
        if (++seen == frames && target) target->SetActive(true);
    }
};

class ScriptByName : public UiTest {
protected:
    // Also called by hand between the cases of one test, so it clears the counters and the typed
    // text as well as the world. PLAY lies at y -300, below the panel's lower edge at -200, and
    // can be tapped while the dialog is open.
    void SetUp() override {
        UiTest::SetUp();
        plays = backCloses = closes = laters = 0;
        typed.clear();
        eng::Node* back = MakeCanvas("HomeCanvas", 0);
        Button(back, "PlayButton", "PLAY", {0, -300}, plays);
        Button(back, "Close", "", {0, 300}, backCloses);  // the same name, under the dialog's layer

        dialog = MakeCanvas("Dialog", 10);
        eng::Node* panel = MakeImage(dialog, "Panel", {0, 0}, {400, 400});
        auto* title = eng::Node::Create("Title", panel)->AddComponent<eng::Text>();
        // The tags split the word on purpose: scripts must match the shown "Settings", not the
        // markup.
        title->text = "<color=red>Sett</color>ings";
        // This is a second subscriber next to the counting one added by Button, so one tap both
        // counts and hides the dialog.
        Button(panel, "Close", "X", {0, 150}, closes)->onClick.Subscribe([this] { dialog->SetActive(false); });
        Button(panel, "Later", "LATER", {0, -150}, laters)->interactable = false;
        Frames();
    }

    // The counter is captured by reference and must outlive any tap on the button. An empty text
    // adds no label at all, which leaves a button that can be found by name but not by caption.
    eng::Button* Button(eng::Node* parent, const std::string& name, const std::string& text, eng::Vec2 pos, int& clicks) {
        eng::Node* n = MakeImage(parent, name, pos, {200, 80});
        auto* b = n->AddComponent<eng::Button>();
        b->onClick.Subscribe([&clicks] { ++clicks; });
        if (!text.empty()) {
            eng::Node* label = eng::Node::Create("Text", n);
            label->AddComponent<eng::Text>()->text = text;
        }
        return b;
    }

    eng::ScriptResult Play(const std::string& text) {
        std::string error;
        auto commands = eng::ParseScript(text, error);
        EXPECT_TRUE(commands) << error;
        if (!commands) return {false, 0, error};
        eng::ScriptTarget t;
        // One frame per step also moves the clock read by now, so the script's timeouts run on
        // engine time and not on the wall clock. Injected input takes effect when a frame is
        // stepped.
        t.stepFrame = [this] { Frames(); };
        t.now = [] { return eng::Time::unscaledTime; };
        t.press = [](float x, float y) { eng::Input::InjectPointerDown(x, y); };
        t.move = [](float x, float y) { eng::Input::InjectPointerMove(x, y); };
        t.release = [] { eng::Input::InjectPointerUp(); };
        t.text = [this](const std::string& s) { typed += s; };
        // Stands in for a letter wheel that knows one word. Any other word is refused by returning
        // no path and filling in the reason, which the player puts into its failure message.
        t.wordPath = [](const std::string& word, std::string& why) -> std::optional<std::vector<eng::Vec2>> {
            if (word != "CAT") {
                why = "the wheel shows C A T: no letter left for D of DOG";
                return std::nullopt;
            }
            return std::vector<eng::Vec2>{{100, 100}, {200, 100}, {300, 100}};
        };
        return eng::PlayScript(*commands, t);
    }

    eng::Node* dialog = nullptr;
    int plays = 0, backCloses = 0, closes = 0, laters = 0;
    std::string typed;
};

}  // namespace

TEST_F(ScriptByName, TapsWhatItNamesAndChecksWhatIsShown) {
    // The order matters: tapping Close hides the dialog, so Panel is gone with its parent by the
    // time it is checked. The last line shows that typed text keeps its space and its non-ASCII
    // letter.
    auto r = Play("expect-text Dialog/Panel/Title Settings\n"
                  "expect-node Panel/Close\n"
                  "tap-node Close\n"  // the dialog's, drawn over the back screen's
                  "wait-gone Dialog 1\n"
                  "expect-gone Panel\n"
                  "tap-text PLAY\n"
                  "type hé 1\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(backCloses, 0);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(typed, "hé 1");
}

// A caption drawn in capitals is found by the text the table stores and by what the screen shows.
TEST_F(ScriptByName, ACapitalsCaptionMatchesAsStoredAndAsDrawn) {
    // The new button sits at the centre, where the open dialog's panel would cover it and take the
    // tap.
    dialog->SetActive(false);
    int chapters = 0;
    eng::Node* back = eng::UiQuery::FindByName("HomeCanvas").front();
    // Changes how the label is drawn while its stored text stays "Chapters", so the two spellings
    // differ.
    Button(back, "ChaptersButton", "Chapters", {0, 0}, chapters)->node()->Find("Text")->GetComponent<eng::Text>()->capitals =
        true;
    Frames();
    auto r = Play("tap-text Chapters\ntap-text CHAPTERS\nexpect-text ChaptersButton/Text Chapters\n"
                  "expect-text ChaptersButton/Text CHAPTERS\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(chapters, 2);
    r = Play("tap-text chapters\n");  // neither the stored nor the drawn case
    EXPECT_FALSE(r.ok);
    r = Play("tap-text PLAY\nexpect-text PlayButton/Text Play\n");  // a caption as written matches only as written
    EXPECT_FALSE(r.ok);
    // The message proves that the tap on PLAY passed and the text check was the line that failed.
    EXPECT_NE(r.message.find("PlayButton/Text shows \"PLAY\""), std::string::npos) << r.message;
}

// A code copied from the newest mail, as a player types it from their inbox.
TEST_F(ScriptByName, TypesWhatTheNewestFileHolds) {
    // The process id keeps test runs going on at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("wv-typefrom-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& text, int ageSeconds) {
        // The temporary stream closes at the end of this statement. The time must be set after
        // that, since writing the contents would update it again.
        std::ofstream(dir / name) << text;
        std::filesystem::last_write_time(dir / name,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    // The older file has the later name, so picking the last file by name would type 111111. Only
    // the modification time leads to 222222.
    write("b.eml", "To: <a@b.c>\r\nSubject: 111111 is your code\r\n", 60);
    write("a.eml", "To: <a@b.c>\r\nSubject: 222222 is your code\r\n", 1);
    write("note.txt", "nothing to see", 0);  // newer, but no match
    // The bracketed group of the pattern is what gets typed, not the whole match.
    auto r = Play("type-from " + dir.string() + " \"Subject: ([0-9]+) is\"\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(typed, "222222");

    r = Play("type-from " + dir.string() + " \"Code: ([0-9]+)\"\n");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("no file in \"" + dir.string() + "\" matches"), std::string::npos) << r.message;
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptByName, AFailedLineEndsTheScriptSayingWhatWasThere) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    // The first case has a tap after its failing line, to show that the script stops there. LATER
    // is found but is not interactable, so that tap waits out its time and reports a different
    // reason from the unknown caption OK. The DOG text comes from the wordPath callback in Play.
    const Case cases[] = {
        {"expect-node Panel\n\nexpect-node NoSuchNode\ntap-text PLAY\n", 3, "no active node \"NoSuchNode\"; there: HomeCanvas, Dialog"},
        {"expect-node Pan\n", 1, "there: Dialog/Panel"},  // a name, not a part of one
        {"expect-text Title Options\n", 1, "Dialog/Panel/Title shows \"Settings\""},
        {"expect-gone Title\n", 1, "\"Title\" is still there (Dialog/Panel/Title)"},
        {"wait-gone Panel 0.5\n", 1, "still there (Dialog/Panel) after 0.5 s"},
        {"tap-text LATER\n", 1, "\"LATER\" is on Dialog/Panel/Later, which takes no taps after 10 s"},
        {"tap-text OK\n", 1, "no button or toggle shows \"OK\" after 10 s; buttons show: \"LATER\", \"X\", \"PLAY\""},
        {"drag-word DOG\n", 1, "no letter left for D of DOG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case needs an untouched world and zeroed counters, as earlier cases have stepped
        // many frames and left their nodes behind.
        SetUp();
        auto r = Play(c.script);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, c.line);
        // rfind with start 0 can match only at the very beginning, so this checks the prefix.
        EXPECT_EQ(r.message.rfind("script line " + std::to_string(c.line) + ": ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_EQ(plays, 0) << "nothing after the failed line runs";
    }
}

TEST_F(ScriptByName, WaitsForWhatIsNotThereYet) {
    dialog->SetActive(false);
    // The timer has a root node of its own, so it does not depend on the hidden dialog being
    // active.
    auto* later = eng::Node::Create("Timer")->AddComponent<ShowLater>();
    later->target = dialog->handle();
    auto r = Play("tap-node Panel/Close\nwait-gone Dialog\n");
    EXPECT_TRUE(r.ok) << r.message;
    // The dialog opened on frame 30 and the tap then closed it, so a count of one together with
    // seen >= 30 shows that tap-node waited instead of failing at once.
    EXPECT_EQ(closes, 1);
    EXPECT_GE(later->seen, 30);
}
