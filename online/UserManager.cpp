/*
 * Prepares the canvas scale, then starts loading, and keeps the daily activity record. Start sets
 * the scaler's match and launches a routine that waits for the frame to end, measures the canvas,
 * passes the factor to the background and, 0.3 s later, opens the dictionary and calls
 * startLoading. The history update runs directly from Start and does not depend on that routine.
 * It fills in missing days, adds exits caused by the app not responding, and writes the list back
 * only if every step could be read.
 */
#include "online/UserManager.h"

#include <map>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Timer.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/DictionaryManager.h"
#include "shell/ApplicationExitInfo.h"
#include "shell/BackGroundController.h"

namespace {
constexpr size_t HISTORY_DAYS = 30;
constexpr const char* DAY_FORMAT = "MM/dd/yyyy";

// Decides both the scaler's match and the side that is measured, so the two stay consistent. A
// null argument gives false.
bool ByScreenHeight(const ResolutionFixed3D* res) {
    return res && (res->currRatio == ResolutionFixed3D::Ratio::RatioOthers ||
                   res->currRatio == ResolutionFixed3D::Ratio::RatioIphoneX);
}

// Gives an empty handle while the resolution object or its canvas is absent; callers try again at
// each later step.
eng::Handle<eng::CanvasScaler> ScalerOfScreenClass() {
    auto* res = ResolutionFixed3D::instance;
    if (!res || !res->canvas) return {};
    return eng::HandleOf(res->canvas->GetComponent<eng::CanvasScaler>());
}

// "MM/dd/yyyy" back to a date; nullopt for anything else.
std::optional<eng::DateTime> ParseDay(const std::string& text) {
    // The length test rejects unpadded dates such as "3/7/2024", and IsValid rejects impossible
    // ones such as "02/30/2024".
    int month = 0, day = 0, year = 0;
    char a = 0, b = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%2d%c%2d%c%4d", &month, &a, &day, &b, &year) != 5 || a != '/' ||
        b != '/' || !eng::DateTime::IsValid(year, month, day))
        return std::nullopt;
    return eng::DateTime(year, month, day);
}

eng::Routine MeasureThenLoad(UserManager* self) {
    // Start has just changed the scaler's match, so the canvas is measured only after this frame
    // has been completed.
    co_await eng::WaitForEndOfFrame{};
    if (!UserManager::canvasScaler) UserManager::canvasScaler = ScalerOfScreenClass();
    UserManager::LoadRatioCanvas();
    // The dictionary is initialised before the load sequence is called. If startLoading is not set
    // by then, nothing is loaded from here.
    Timer::Schedule(self, 0.3f, [] {
        if (DictionaryManager::Instance) DictionaryManager::Instance->Init();
        if (UserManager::startLoading) UserManager::startLoading();
    });
}
}  // namespace

void UserManager::Awake() {
    if (!Instance) Instance = this;
}

void UserManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UserManager::Start() {
    if (!canvasScaler) canvasScaler = ScalerOfScreenClass();
    // Tall and wide screen classes follow the width (0), the others the height (1).
    if (auto* scaler = canvasScaler.get()) scaler->matchWidthOrHeight = ByScreenHeight(ResolutionFixed3D::instance) ? 0.f : 1.f;
    StartRoutine(MeasureThenLoad(this));
    CheckHistoryUser();
}

// With the match at 0 the width is fixed and the height varies, so the height is measured: 1420 /
// 1136 gives 1.25. In the other case the width is measured against 640. Without a scaler the
// earlier factor is kept and still handed on.
void UserManager::LoadRatioCanvas() {
    auto* res = ResolutionFixed3D::instance;
    if (!canvasScaler) canvasScaler = ScalerOfScreenClass();
    if (auto* scaler = canvasScaler.get()) {
        eng::Vec2 size = scaler->node()->size();
        RatioCanvas = ByScreenHeight(res) ? size.y / 1136.f : size.x / 640.f;
    }
    if (BackGroundController::Instance) BackGroundController::Instance->InitCamOrthographicSize(RatioCanvas);
    MyLog::Log("Ratio Canvas: " + std::to_string(RatioCanvas));
}

// Reads the whole list, changes the copy and stores it at the end, so each early return leaves the
// stored history untouched.
void UserManager::CheckHistoryUser(eng::DateTime now) {
    HistoryUser history = CUtils::GetHistoryUser();
    if (history.statusDays.empty()) {
        eng::Log::Warning("[History] the stored activity history is empty; left unchanged");
        return;
    }
    auto last = ParseDay(history.statusDays.back().dayActive);
    if (!last) {
        eng::Log::Warning("[History] the last day of the activity history does not read as a date; left unchanged");
        return;
    }
    eng::DateTime today = now.Date();
    if (*last < today) {
        // With a last day of 03/01 and today 03/04, this adds 03/02, 03/03 and 03/04 with status
        // 0; only the final entry is then set to 1 as active.
        for (eng::DateTime d = last->AddDays(1); d <= today; d = d.AddDays(1))
            history.statusDays.push_back({d.Format(DAY_FORMAT), 0, 0});
        if (history.statusDays.size() > HISTORY_DAYS)
            history.statusDays.erase(history.statusDays.begin(),
                                     history.statusDays.end() - std::ptrdiff_t(HISTORY_DAYS));
        history.statusDays.back().status = 1;
    } else if (*last == today && history.statusDays.back().status == 0) {
        // Only a 0 is raised, because a higher status already includes counted exits and must not
        // be reset.
        history.statusDays.back().status = 1;
    }
    // A clock moved back (last day after today) leaves the list as it is.

    std::map<std::string, StatusDay*> byDay;
    // The map points into the vector, so it has to be built after the additions and trimming
    // above, which can move or remove elements.
    for (auto& d : history.statusDays) byDay[d.dayActive] = &d;

    auto exits = ApplicationExitInfo::GetExitReasons(10);
    // A failed read differs from an empty list. Returning here also drops the days added above,
    // which the next successful run adds again.
    if (!exits) {
        eng::Log::Warning("[History] the exit history could not be read; the activity history waits for the next start");
        return;
    }
    for (const auto& e : *exits) {
        if (e.Reason != ApplicationExitInfo::REASON_ANR) continue;
        eng::DateTime when = e.GetTime();
        // Exits from days outside the kept list are ignored. The stored stamp keeps an exit that
        // is reported again at the next start from counting twice.
        auto it = byDay.find(when.Format(DAY_FORMAT));
        if (it == byDay.end() || it->second->lastTimeAnr >= e.TimeStamp) continue;
        it->second->lastTimeAnr = e.TimeStamp;
        it->second->status += 1;
        Prefs::AnrCountUser(Prefs::AnrCountUser() + 1);
        if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->DetectAnr(when);
    }
    CUtils::SetHistoryUser(history);
}
