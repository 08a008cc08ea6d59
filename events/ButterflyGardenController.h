// The butterfly garden event: its window, nine butterflies filled with cocoons found on fresh
// main levels, the cocoons to place on the next level and the time-left text.
#pragma once
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Node.h"

class ButterfliesGardenController : public eng::Component {
public:
    static inline ButterfliesGardenController* instance = nullptr;

    std::vector<std::string> lstCocoonFlySprite, lstButterEndlevelSprite;  // nine each, from the template
    std::vector<int> LstButterfliesGarden, LstCocoon;

    int currentCocoon() const;
    int numCocoon() const;
    int GetCocoon(int id) const;
    int GetMaxCocoon(int id) const;

    static bool IsInEventButterGarden();
    static bool IsShowIntroButterGarden();
    static bool IsShowEventButterGarden();
    static bool IsCanBuildCocoon();
    static bool IsCollectFullButter();
    static std::string GetTimeButterGarden();
    // Days-hours, hours-minutes, minutes-seconds or seconds of a span.
    static std::string FormatRemain(eng::TimeSpan r);

    std::string GetCocoonFlyPrefab() const;
    std::string GetCocoonFlyPrefab(int id) const;
    std::string GetButterEndlevelSprite(int id) const;

    void Init();
    void ReloadAll();
    void GetNumMakeCocoon();
    void AddLstButterfliesGarden();
    void SetNextButterGarden();
    void SetCurrentNumCocoon(int val);

    std::string TypeName() const override { return "ButterfliesGardenController"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int CurrentIndex() const;
};
