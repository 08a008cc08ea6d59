// The cloud service's rules, the same cases on SQLite and on a real PostgreSQL server.
#include <gtest/gtest.h>

#include "cloudservice/CloudRig.h"
#include "cloudservice/RawHttp.h"
#include "server/Crypto.h"
#include "server/Records.h"

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using testkit::CloudRig;
using json = nlohmann::json;
// The rig's clock counts milliseconds, so kHour is 3,600,000. Tests add these to rig->now, which
// the service reads through the rig's callback, so an expiry or a fresh rate-limit hour needs no
// real waiting.
constexpr int64_t kMinute = 60 * 1000, kHour = 60 * kMinute;

enum class Backend { Sqlite, Postgres };

// Each case gets a new rig, while one PostgreSQL server is shared by the whole suite because
// starting it is a one-time cost. Cases stay apart because a rig made here clears the tables
// before it serves.
class CloudServiceTest : public ::testing::TestWithParam<Backend> {
protected:
    // The shared server goes after the last case, when the rigs connected to it are already
    // destroyed.
    static void TearDownTestSuite() { pg.reset(); }

    // A server that cannot start skips the case. GTEST_SKIP returns from SetUp, so Make never
    // follows a null pg, and the test body does not run.
    void SetUp() override {
        std::string why;
        if (GetParam() == Backend::Postgres && !StartPostgres(why)) GTEST_SKIP() << why;
        Make();
    }
    // A test that needs its own limits calls this again from its body. The old rig goes first, so
    // its server has stopped and its folder is removed before the new rig opens and clears the
    // database.
    void Make(const cloud::Limits& limits = {}) {
        rig.reset();
        rig = std::make_unique<CloudRig>(GetParam() == Backend::Postgres ? pg->Url() : "", limits);
        ASSERT_TRUE(rig->started);
    }
    static bool StartPostgres(std::string& why) {
        // The reason for a failed start outlives the case that met it, so later PostgreSQL cases
        // skip at once with the same words instead of trying again.
        static std::string failure;
        if (pg) return true;
        // The comma expression copies the reason into `why` and then returns false.
        if (!failure.empty()) return why = failure, false;
        pg = std::make_unique<testkit::TempPostgres>();
        if (pg->Start(failure)) return true;
        // A non-null pg has to mean a running server, both for the early return above and for the
        // calls to pg->Url().
        pg.reset();
        why = failure;
        return false;
    }
    // A code that is wrong but well formed: 483920 gives 483919. The lowest code, 100000, goes up
    // instead, since 99999 would have five digits. `code` must be a number; stoi throws on the
    // empty string that stands for no mail.
    static std::string WrongFor(const std::string& code) { return code == "100000" ? "100001" : std::to_string(std::stoi(code) - 1); }
    // A save that passes the range checks. Tests vary level_max to tell afterwards which of
    // several writes was kept.
    static json Record(int levelMax, int gold = 100) {
        return {{"platform", "EDITOR"}, {"level_max", levelMax}, {"gold", gold}, {"hint", 3}, {"daily_data", "{}"}};
    }

    // Null until the first PostgreSQL case, and again after a failed start.
    static inline std::unique_ptr<testkit::TempPostgres> pg;
    std::unique_ptr<CloudRig> rig;
};

TEST_P(CloudServiceTest, ACodeIsGoodUnderFiveMinutesAndExpiredAtThem) {
    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);
    std::string code = rig->MailedCode("ana@example.com");
    ASSERT_EQ(code.size(), 6u);
    // 299,000 ms after the mail, one second inside the limit.
    rig->now += 5 * kMinute - 1000;
    auto ok = rig->Verify("ana@example.com", code);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body.value("token", "").size(), 64u);

    // The first code was used up by the sign-in, so the far side of the limit needs a new one,
    // timed from the moved clock.
    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);
    code = rig->MailedCode("ana@example.com");
    // Exactly 300,000 ms: the limit itself already counts as expired. The code sent is the right
    // one, so its age is the sole ground for refusal.
    rig->now += 5 * kMinute;
    auto late = rig->Verify("ana@example.com", code);
    EXPECT_EQ(late.status, 401);
    EXPECT_EQ(late.body.value("error", ""), "expired");
    EXPECT_FALSE(late.body.contains("token"));
}

TEST_P(CloudServiceTest, AFewTriesPerCodeThenEvenTheRightOneIsVoid) {
    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);
    std::string code = rig->MailedCode("ana@example.com");
    // Five wrong tries, with attempts_left reported as 4, 3, 2, 1 and 0. The default of -1 below
    // matches none of these, so an answer without the field fails.
    for (int left = 4; left >= 0; --left) {
        auto wrong = rig->Verify("ana@example.com", WrongFor(code));
        EXPECT_EQ(wrong.status, 401);
        EXPECT_EQ(wrong.body.value("error", ""), "wrong_code");
        EXPECT_EQ(wrong.body.value("attempts_left", -1), left);
    }
    auto spent = rig->Verify("ana@example.com", code);
    EXPECT_EQ(spent.status, 401);
    EXPECT_EQ(spent.body.value("error", ""), "attempts_exhausted");

    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);  // a new code brings new tries
    EXPECT_EQ(rig->Verify("ana@example.com", rig->MailedCode("ana@example.com")).status, 200);
}

TEST_P(CloudServiceTest, CodesAreRateLimitedPerClientPerAddressAndPerAddress) {
    cloud::Limits limits;
    // The three limits differ so that each refusal below can be put down to one of them. The clock
    // stands still until the end, so all the requests before that fall in the same hour.
    limits.codesPerAddressPerClientPerHour = 2;
    limits.codesPerAddressPerHour = 3;
    limits.codesPerClientPerHour = 4;
    Make(limits);
    // Goes through From because the test must choose the client's address; over HTTP each request
    // would come from loopback.
    auto ask = [&](const std::string& client, const std::string& email) {
        return rig->From(client, "POST", "/v1/codes", {{"email", email}}).status;
    };
    EXPECT_EQ(ask("10.0.0.1", "ana@example.com"), 202);
    EXPECT_EQ(ask("10.0.0.1", "ana@example.com"), 202);
    EXPECT_EQ(ask("10.0.0.1", "ana@example.com"), 429);  // this client's share of ana
    EXPECT_EQ(ask("10.0.0.1", "bob@example.com"), 202);
    // The refused request for ana counts towards the client's four: two accepted, one refused and
    // bob's make four, so this is the fifth.
    EXPECT_EQ(ask("10.0.0.1", "cy@example.com"), 429);   // this client's share of all mail
    // Ana's own count holds accepted mails alone: two so far, and this is the third. Had the
    // earlier refusal counted, this one would be turned away.
    EXPECT_EQ(ask("10.0.0.2", "ana@example.com"), 202);
    EXPECT_EQ(ask("10.0.0.3", "ana@example.com"), 429);  // ana's own: three mails an hour
    EXPECT_EQ(ask("10.0.0.3", "bob@example.com"), 202);  // and the refusal cost 10.0.0.3 nothing of bob's

    // One full hour is enough for the old requests to stop counting; no extra millisecond is
    // needed.
    rig->now += kHour;
    EXPECT_EQ(ask("10.0.0.1", "ana@example.com"), 202);
}

// One client asks for codes for `email` and tries wrong ones (with the request id, or with none
// every other time) until it is refused; how many codes it got and how many tries were checked.
struct Spree {
    // `wrong` counts the answers that say wrong_code, meaning tries the service really checked.
    // The refusal that ends a round is left out.
    int codes = 0, wrong = 0;
};
Spree GuessUntilRefused(CloudRig& rig, const std::string& client, const std::string& email) {
    Spree s;
    // Ten rounds of six tries are more than the limits allow, so the service's refusals end the
    // spree and the totals measure its limits, not these loops.
    for (int round = 0; round < 10; ++round) {
        auto code = rig.From(client, "POST", "/v1/codes", {{"email", email}});
        if (code.status != 202) break;
        ++s.codes;
        std::string mailed = rig.MailedCode(email);
        for (int t = 0; t < 6; ++t) {
            // Same rule as WrongFor: a six-digit code next to the mailed one, so no try can
            // succeed by chance.
            json body = {{"email", email}, {"code", mailed == "100000" ? "100001" : std::to_string(std::stoi(mailed) - 1)}};
            // Odd tries name the request and even ones do not, so leaving the id out must not open
            // a second allowance.
            if (t % 2) body["request"] = code.body.value("request", "");
            auto a = rig.From(client, "POST", "/v1/sessions", body);
            EXPECT_FALSE(a.body.contains("token"));
            // Leaves this code but not the spree: the next round asks for another, which is how
            // `codes` can go on rising after the tries are used up.
            if (a.body.value("error", "") != "wrong_code") break;
            ++s.wrong;
        }
    }
    return s;
}

TEST_P(CloudServiceTest, AStrangerCannotLockTheOwnerOut) {
    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);  // mailed before the stranger starts
    std::string ownerCode = rig->MailedCode("ana@example.com");

    // The spree uses From, which leaves rig->requests alone. The owner's Verify therefore still
    // sends the id of the owner's own code, though five newer codes have since been mailed to the
    // address.
    Spree stranger = GuessUntilRefused(*rig, "10.6.6.6", "ana@example.com");
    EXPECT_EQ(stranger.codes, 5);
    // Five codes with five tries each would allow 25 guesses; one client is held to ten across all
    // of them.
    EXPECT_EQ(stranger.wrong, 10);

    // The owner's code still works, and so does a new one.
    EXPECT_EQ(rig->Verify("ana@example.com", ownerCode).status, 200);
    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);
    EXPECT_EQ(rig->Verify("ana@example.com", rig->MailedCode("ana@example.com")).status, 200);
}

TEST_P(CloudServiceTest, GuessingAnAddressIsBoundedOverEveryClient) {
    // Six clients, `net` being the address up to its last number. At ten tries each they could
    // reach 60, so a total of 25 shows a bound on the address itself.
    auto wrongFromMany = [&](const std::string& net) {
        int wrong = 0;
        for (int c = 1; c <= 6; ++c) wrong += GuessUntilRefused(*rig, net + std::to_string(c), "ana@example.com").wrong;
        return wrong;
    };
    EXPECT_EQ(wrongFromMany("10.9.0."), 25);  // five codes' worth of tries, however many clients ask

    // A right code is not held against the address: after the owner's five sign-ins the next
    // hour has the whole allowance again.
    rig->now += kHour;
    // These sign-ins fall in the same hour as the guesses below. If right codes used up the
    // allowance, the total below would come out under 25.
    for (int i = 0; i < 5; ++i) ASSERT_FALSE(rig->SignIn("ana@example.com").empty()) << i;
    EXPECT_EQ(wrongFromMany("10.8.0."), 25);
}

TEST_P(CloudServiceTest, AWrongCodeGivesNoSessionAndLeavesTheRightOneWorking) {
    // Blanks and capitals are dropped before the mail is addressed, so the outbox is searched for
    // the plain form.
    ASSERT_EQ(rig->RequestCode("  Ana@Example.COM "), 202);
    std::string code = rig->MailedCode("ana@example.com");
    for (const char* typed : {"12345", "abcdef", "0123456"}) {  // each spends one of the five tries
        auto bad = rig->Verify("ana@example.com", typed);
        EXPECT_EQ(bad.status, 401) << typed;
        EXPECT_FALSE(bad.body.contains("token")) << typed;
    }
    // The fourth try, after the three malformed ones. The right code below is the fifth and last,
    // so one more wrong try here would make it fail.
    auto wrong = rig->Verify("ana@example.com", WrongFor(code));
    EXPECT_EQ(wrong.body.value("error", ""), "wrong_code");
    auto ok = rig->Verify("ana@example.com", code);
    ASSERT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body.value("email", ""), "ana@example.com");
    EXPECT_EQ(ok.body.value("account", "").size(), 32u);  // its own random id, not the address
}

TEST_P(CloudServiceTest, ACodeWorksOnceAndOnlyTheNewestCounts) {
    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);
    std::string first = rig->MailedCode("ana@example.com");
    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);
    std::string second = rig->MailedCode("ana@example.com");
    // Two random codes can be equal, and then the first would rightly be accepted.
    if (first != second) {
        // Verify sends the newest request id, so the older code is compared with the second one
        // and is simply wrong.
        EXPECT_EQ(rig->Verify("ana@example.com", first).body.value("error", ""), "wrong_code");
    }
    EXPECT_EQ(rig->Verify("ana@example.com", second).status, 200);
    // A used code is gone rather than marked wrong, hence no_code and not wrong_code.
    auto replay = rig->Verify("ana@example.com", second);
    EXPECT_EQ(replay.status, 401);
    EXPECT_EQ(replay.body.value("error", ""), "no_code");
}

TEST_P(CloudServiceTest, ASignedOutSessionOpensNothing) {
    std::string a = rig->SignIn("ana@example.com"), b = rig->SignIn("ana@example.com");
    ASSERT_EQ(rig->PutSave(a, 0, Record(3)).status, 200);
    EXPECT_EQ(rig->Call("DELETE", "/v1/sessions", nullptr, "Bearer " + a).status, 200);
    EXPECT_EQ(rig->GetSave(a).status, 401);
    // Signing out twice is refused, because the token no longer names a session.
    EXPECT_EQ(rig->Call("DELETE", "/v1/sessions", nullptr, "Bearer " + a).status, 401);
    EXPECT_EQ(rig->GetSave(b).body["record"]["level_max"], 3);  // the other device stays signed in
}

TEST_P(CloudServiceTest, ASessionThatEndedUnseenSavesNothing) {
    // Each session saves once, so this instance knows whose it is; then each ends where this
    // instance does not see it: signed out through another instance, or run out.
    std::string out = rig->SignIn("ana@example.com"), late = rig->SignIn("bob@example.com");
    ASSERT_EQ(rig->PutSave(out, 0, Record(3)).status, 200);
    ASSERT_EQ(rig->PutSave(late, 0, Record(4)).status, 200);
    // Sessions are stored under the SHA-256 of their token. Deleting the row directly goes round
    // the service, just as a sign-out through another instance would.
    rig->service->store().DeleteSession(cloud::Crypto::Sha256Hex(out));
    // Bob's session ends at exactly its lifetime, not one millisecond later.
    rig->now += cloud::Limits{}.sessionLifetimeMs;
    json refused = Record(9);
    refused["gold"] = -1;
    // With a live session these three saves would answer 200, 409 and 400. All must be 401, so the
    // session is settled before version or range, and a 409 cannot hand the stored record to an
    // ended session.
    for (const std::string& token : {out, late}) {
        EXPECT_EQ(rig->PutSave(token, 1, Record(9)).status, 401) << "a save that would be written";
        EXPECT_EQ(rig->PutSave(token, 0, Record(9)).status, 401) << "a stale one";
        EXPECT_EQ(rig->PutSave(token, 1, refused).status, 401) << "one out of range";
    }
    // Signed in again, each finds its save as it left it.
    EXPECT_EQ(rig->GetSave(rig->SignIn("ana@example.com")).body["record"]["level_max"], 3);
    EXPECT_EQ(rig->GetSave(rig->SignIn("bob@example.com")).body["record"]["level_max"], 4);
}

TEST_P(CloudServiceTest, AStaleSaveIsRefusedWithTheFreshRecord) {
    std::string a = rig->SignIn("ana@example.com"), b = rig->SignIn("ana@example.com");  // two devices
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    auto none = rig->GetSave(a);
    EXPECT_EQ(none.status, 200);
    // Version 0 stands for no save yet, and it is also what a first save must send.
    EXPECT_EQ(none.body["version"], 0);
    EXPECT_TRUE(none.body["record"].is_null());

    // A save names the version it was based on and is written if that is still the current one,
    // which then goes up by one: here 0 becomes 1.
    EXPECT_EQ(rig->PutSave(a, 0, Record(5)).body["version"], 1);
    auto stale = rig->PutSave(b, 0, Record(3));
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.body["version"], 1);
    EXPECT_EQ(stale.body["record"]["level_max"], 5);
    // The second device retries with the version the refusal gave it and gets 2. The first device
    // still holds 1, so its next save is the stale one.
    EXPECT_EQ(rig->PutSave(b, 1, Record(7)).body["version"], 2);
    EXPECT_EQ(rig->PutSave(a, 1, Record(6)).status, 409);
    auto now = rig->GetSave(a);
    EXPECT_EQ(now.body["version"], 2);
    EXPECT_EQ(now.body["record"]["level_max"], 7);
}

TEST_P(CloudServiceTest, AddressesThatDifferByADotAreTwoAccounts) {
    // Dropping the dots would turn both addresses into the same text, and with it the same
    // account.
    std::string dotted = rig->SignIn("ann@foo.co.uk"), plain = rig->SignIn("ann@fooco.uk");
    ASSERT_FALSE(dotted.empty());
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(rig->PutSave(dotted, 0, Record(9)).status, 200);
    EXPECT_TRUE(rig->GetSave(plain).body["record"].is_null());
    // Record() sets no mail, so this value was filled in by the service from the session's
    // address.
    EXPECT_EQ(rig->GetSave(dotted).body["record"]["mail"], "ann@foo.co.uk");

    // Letter case and blanks are one address.
    std::string again = rig->SignIn(" ANN@Foo.Co.UK ");
    EXPECT_EQ(rig->GetSave(again).body["record"]["level_max"], 9);
}

TEST_P(CloudServiceTest, AForgedAddressGetsNothing) {
    std::string owner = rig->SignIn("ana@example.com");
    ASSERT_EQ(rig->PutSave(owner, 0, Record(40, 5000)).status, 200);

    // No header, a scheme without a token, a token of the right length that was never issued, and
    // a bare address without a scheme.
    for (const std::string& auth : {std::string(), std::string("Bearer "), "Bearer " + std::string(64, 'a'),
                                    std::string("ana@example.com")}) {
        EXPECT_EQ(rig->Call("GET", "/v1/release/save", nullptr, auth).status, 401) << auth;
        // Version 1 is the current one, so if the header were accepted this would overwrite the
        // owner's save.
        EXPECT_EQ(rig->Call("PUT", "/v1/release/save", {{"version", 1}, {"record", Record(1)}}, auth).status, 401);
    }
    // A signed-in stranger naming ana's address in the record writes only their own save.
    std::string stranger = rig->SignIn("eve@example.com");
    json forged = Record(1, 0);
    forged["mail"] = "ana@example.com";
    ASSERT_EQ(rig->PutSave(stranger, 0, forged).status, 200);
    EXPECT_EQ(rig->GetSave(stranger).body["record"]["mail"], "eve@example.com");
    // Covers both attempts: neither the refused writes nor the forged mail field touched this
    // record.
    auto kept = rig->GetSave(owner).body["record"];
    EXPECT_EQ(kept["level_max"], 40);
    EXPECT_EQ(kept["gold"], 5000);
}

TEST_P(CloudServiceTest, RecordsAreRangeCheckedAndCarryNoEntitlement) {
    std::string token = rig->SignIn("ana@example.com");
    struct Bad {
        const char* field;
        json value;
    };
    // One bad value per case: below range, above range, a string for a number, a fraction, a
    // malformed key count, broken JSON inside a string, and an overlong string. The refusal must
    // name that very field.
    for (const Bad& bad : {Bad{"gold", -1}, Bad{"gold", 1000000000000LL}, Bad{"level_max", "5"}, Bad{"hint", 2.5},
                           Bad{"magic_key", "1|x|3"}, Bad{"daily_data", "{not json"}, Bad{"user_id", std::string(300, 'u')}}) {
        json r = Record(1);
        r[bad.field] = bad.value;
        auto refused = rig->PutSave(token, 0, r);
        EXPECT_EQ(refused.status, 400) << bad.field;
        EXPECT_EQ(refused.body.value("field", ""), bad.field);
    }
    json r = Record(12);
    // Claims of a purchase do not refuse the save: remove_ads is stored as false and vip_forever
    // is dropped, while the rest is kept.
    r["remove_ads"] = true;
    r["vip_forever"] = true;
    // Version 0 still fits, so none of the refused saves above was written or moved the version
    // on.
    ASSERT_EQ(rig->PutSave(token, 0, r).status, 200);
    auto stored = rig->GetSave(token).body["record"];
    EXPECT_EQ(stored["remove_ads"], false);
    EXPECT_FALSE(stored.contains("vip_forever"));
    EXPECT_EQ(stored["level_max"], 12);

    // Test builds write their own records: "debug" never shows in "release".
    EXPECT_TRUE(rig->GetSave(token, "debug").body["record"].is_null());
    EXPECT_EQ(rig->Call("GET", "/v1/staging/save", nullptr, "Bearer " + token).status, 404);
}

// Calls the record check directly, so it needs no rig and runs once rather than per database.
TEST(CloudRecords, DatesAndKeyCountsAreReadExactly) {
    struct Case {
        const char* field;
        const char* value;
        bool kept;
    };
    // Dates pass as one or two digits, one or two digits and a four-digit year, split by slashes;
    // magic_key passes as exactly three groups of one to six digits split by bars. Empty passes
    // for both. The first element alone names Case, because the list's type is deduced from it.
    for (const Case& c : {Case{"modify_date", "", true}, {"modify_date", "7/3/2025", true}, {"modify_date", "12/31/2025", true},
                          {"modify_date", "07/3/2025", true}, {"modify_date", "7/3/25", false}, {"modify_date", "123/1/2025", false},
                          {"modify_date", "7-3-2025", false}, {"modify_date", "7/3/2025/", false}, {"modify_date", "/3/2025", false},
                          {"modify_date", "7/3/2025 ", false}, {"modify_date", "a/b/cdef", false},
                          {"magic_key", "", true}, {"magic_key", "1|2|3", true}, {"magic_key", "123456|0|999999", true},
                          {"magic_key", "1|x|3", false}, {"magic_key", "1|2", false}, {"magic_key", "1|2|3|4", false},
                          {"magic_key", "1234567|1|1", false}, {"magic_key", "|1|2", false}, {"magic_key", "1||2", false},
                          {"magic_key", "1|2|3|", false}, {"magic_key", "1/2/3", false}}) {
        json r = {{"level_max", 3}, {c.field, c.value}};
        auto checked = cloud::Records::CheckSave(r, "ana@example.com");
        EXPECT_EQ(checked.json.has_value(), c.kept) << c.field << " \"" << c.value << "\"";
        if (c.kept) {
            // A kept value comes back as written: "07/3/2025" keeps its leading zero.
            EXPECT_EQ(json::parse(*checked.json)[c.field], c.value);
        } else {
            EXPECT_EQ(checked.badField, c.field);
        }
    }
}

TEST_P(CloudServiceTest, ProfilesAreWriteOnlyUnderAnIssuedInstall) {
    json profile = {{"userId", "u-1"}, {"gold", "100"}, {"allowATT", false}};
    EXPECT_EQ(rig->Call("PUT", "/v1/release/profile", profile).status, 401);
    EXPECT_EQ(rig->Call("PUT", "/v1/release/profile", profile, "Install nobody:secret").status, 401);
    auto install = rig->Call("POST", "/v1/installs", json::object());
    ASSERT_EQ(install.status, 201);
    std::string id = install.body.value("install", ""), secret = install.body.value("secret", "");
    EXPECT_EQ(rig->Call("PUT", "/v1/release/profile", profile, "Install " + id + ":" + secret).status, 200);
    // One extra character after the right secret is enough to be refused, so a matching start does
    // not count.
    EXPECT_EQ(rig->Call("PUT", "/v1/release/profile", profile, "Install " + id + ":" + secret + "x").status, 401);
    EXPECT_EQ(rig->Call("GET", "/v1/release/profile", nullptr, "Install " + id + ":" + secret).status, 405);
    // HTTP offers no way to read a profile, so the test looks in the store. A missing one becomes
    // an empty object and fails the comparison below instead of the parse.
    auto stored = json::parse(rig->service->store().GetProfile("install:" + id, "release").value_or("{}"));
    EXPECT_EQ(stored["userId"], "u-1");
    // The credentials are the ones accepted above, so the 400 is about the overlong language
    // value.
    profile["language"] = std::string(1000, 'x');
    EXPECT_EQ(rig->Call("PUT", "/v1/release/profile", profile, "Install " + id + ":" + secret).status, 400);

    // The crash-prone device list is read by everyone and written only by the operator.
    EXPECT_TRUE(rig->Call("GET", "/v1/release/device-crash").body["record"].is_null());
    // Written through the store because the route refuses PUT, as the last check shows.
    rig->service->store().PutSetting("release", "remote_device_crash", R"({"devices":["x1"]})");
    EXPECT_EQ(rig->Call("GET", "/v1/release/device-crash").body["record"]["devices"][0], "x1");
    EXPECT_EQ(rig->Call("PUT", "/v1/release/device-crash", json::object()).status, 405);
}

TEST_P(CloudServiceTest, TheCodeKeyIsMadeOnceAndKeptForTheDatabase) {
    // A second instance over the same database (another game sharing the file, or a second
    // service over PostgreSQL) verifies the codes the first one mailed.
    CloudRig second(rig->settings.database, {}, {}, /*clear*/ false);
    ASSERT_TRUE(second.started);
    EXPECT_FALSE(rig->service->settings().codePepper.empty());
    EXPECT_EQ(second.service->settings().codePepper, rig->service->settings().codePepper);
    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);
    // Each rig remembers request ids by itself, so the second must be given the id of the code the
    // first one asked for.
    second.requests = rig->requests;
    EXPECT_EQ(second.Verify("ana@example.com", rig->MailedCode("ana@example.com")).status, 200);
    // The key file beside the database belongs to SQLite; the rest of the test has nothing to look
    // at on PostgreSQL.
    if (GetParam() != Backend::Sqlite) return;

    std::filesystem::path kept = rig->settings.database + ".pepper";
    // Compared for equality, so any right for group or others fails, and so does an execute bit
    // for the owner.
    EXPECT_EQ((std::filesystem::status(kept).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        // The inner block closes the stream, so the damaged text is on disk before the third
        // instance reads it.
        std::ofstream damaged(kept, std::ios::trunc);
        damaged << "short";
    }
    CloudRig third(rig->settings.database, {}, {}, /*clear*/ false);
    ASSERT_TRUE(third.started);
    std::string replaced = third.service->settings().codePepper;
    EXPECT_EQ(replaced.size(), 64u);
    // The first service still holds the key it loaded at its start, so the old and the new one can
    // be compared.
    EXPECT_NE(replaced, rig->service->settings().codePepper);
    std::ifstream in(kept);
    std::string text;
    in >> text;
    // The replacement was also written back, so a later start over this database finds the same
    // key.
    EXPECT_EQ(text, replaced);
}

TEST_P(CloudServiceTest, TwoInstancesShareCodesAndLimits) {
    if (GetParam() != Backend::Postgres) GTEST_SKIP() << "instances share one database over PostgreSQL";
    cloud::Limits limits;
    limits.codesPerAddressPerClientPerHour = 3;
    Make(limits);
    // Keeps the tables `rig` is using. Both clocks start at the same value and neither is moved,
    // so the two instances agree on which hour they count.
    CloudRig other(pg->Url(), limits, {}, /*clear*/ false);
    ASSERT_TRUE(other.started);

    // A code mailed through one instance verifies through the other.
    ASSERT_EQ(rig->RequestCode("ana@example.com"), 202);
    other.requests = rig->requests;
    auto session = other.Verify("ana@example.com", rig->MailedCode("ana@example.com"));
    ASSERT_EQ(session.status, 200);
    std::string token = session.body.value("token", "");
    EXPECT_EQ(rig->PutSave(token, 0, Record(8)).status, 200);
    EXPECT_EQ(other.GetSave(token).body["record"]["level_max"], 8);

    // The limits count across both: this client has had one of its three, two more anywhere.
    EXPECT_EQ(other.RequestCode("ana@example.com"), 202);
    EXPECT_EQ(rig->RequestCode("ana@example.com"), 202);
    EXPECT_EQ(other.RequestCode("ana@example.com"), 429);
    EXPECT_EQ(rig->RequestCode("ana@example.com"), 429);
    // And a code's tries are one count: the newest code, tried wrong through both.
    std::string code = rig->MailedCode("ana@example.com");
    // Each rig has its own outbox and request ids. The newest code was mailed through `rig`, so
    // `other` needs that id in place of the one from its own earlier request.
    other.requests = rig->requests;
    // `other` takes tries 0, 2 and 4 and `rig` takes 1 and 3. Neither reaches five alone, so the
    // refusal below can come only from a shared count.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((i % 2 ? rig.get() : &other)->Verify("ana@example.com", WrongFor(code)).body.value("error", ""),
                  "wrong_code");
    EXPECT_EQ(rig->Verify("ana@example.com", code).body.value("error", ""), "attempts_exhausted");
}

TEST_P(CloudServiceTest, SlowClientsStopNeitherHealthNorSavesNorRestores) {
    // Far more silent, half-sent and trickling connections than workers, from a few addresses
    // (each within its share); a player still signs in, saves and restores.
    std::vector<testkit::RawConnection> slow;
    // Sixty connections against four workers, ten from each of six addresses. By i % 3 they are
    // silent, stopped within a body, or stopped within the headers.
    for (int i = 0; i < 60; ++i) {
        slow.emplace_back(rig->server->Port(), "127.0.1." + std::to_string(1 + i % 6));
        if (i % 3 == 1) slow.back().Send("PUT /v1/release/save HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"vers");
        // No blank line follows, so the head stays unfinished; the thread below feeds these same
        // connections, indexes 2, 5, 8 and so on.
        if (i % 3 == 2) slow.back().Send("GET /v1/health HTTP/1.1\r\n");
    }
    std::atomic<bool> done{false};
    // Uses `slow` by reference, so the vector must neither grow nor go away until the join.
    std::thread trickle([&] {
        while (!done)
            for (size_t i = 2; i < slow.size() && !done; i += 3) {
                slow[i].Send("X-Slow: 1\r\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
    });
    // EXPECT and not ASSERT from here to the join: an ASSERT would return with the thread still
    // running, and destroying a joinable std::thread ends the program.
    EXPECT_EQ(rig->Call("GET", "/v1/health").status, 200);
    std::string token = rig->SignIn("ana@example.com");
    EXPECT_EQ(rig->PutSave(token, 0, Record(14)).status, 200);
    EXPECT_EQ(rig->GetSave(token).body["record"]["level_max"], 14);
    // Must come before the join, since this flag is what ends the thread's loop.
    done = true;
    trickle.join();
}

// Runs each TEST_P once per database. The lambda replaces the default numbers with readable names,
// which gtest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, CloudServiceTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL"; });

TEST(CloudCryptoTest, CodesCoverTheSixDigitRangeOnly) {
    // Each starts at the opposite end, so the first draw sets both.
    int low = 999999, high = 0;
    for (int i = 0; i < 20000; ++i) {
        int c = cloud::Crypto::RandomCode();
        low = std::min(low, c);
        high = std::max(high, c);
    }
    EXPECT_GE(low, 100000);
    EXPECT_LE(high, 999999);
    // The range has 900,000 codes. With an even spread, about 22 of the 20,000 draws land in the
    // lowest thousand and about 44 above 998000, so missing either end by chance is next to
    // impossible.
    EXPECT_LT(low, 101000);  // 20000 draws reach both ends of the range
    EXPECT_GT(high, 998000);
}

}  // namespace
