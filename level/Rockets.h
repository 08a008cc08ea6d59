// The level-start rockets: a player who owns rockets gets up to three random letters of a fresh,
// newest main level revealed by rockets when the board is ready. Each rocket fired spends one.
// It sits on the gameplay controller's object, which calls CheckBuildRocket from its board-ready
// step and ResetForLevel from its level set-up.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Text;
}
class Cell;

class Rockets : public eng::Component {
public:
    static inline Rockets* instance = nullptr;
    static constexpr const char* ROCKET_TEMPLATE = "Level/Rocket";
    static constexpr const char* FIREWORK_TEMPLATE = "Level/FireWorkBig";
    static constexpr int MAX_ROCKETS = 3;

    eng::Handle<eng::Node> rocketPanel;
    std::string rocket = ROCKET_TEMPLATE;
    std::string fireWorkBig = FIREWORK_TEMPLATE;
    eng::Handle<eng::Node> beginPointRocket;
    eng::Handle<eng::Node> rocketLabel;
    eng::Handle<eng::Text> textNumRocket;
    eng::Handle<eng::Node> poolFireWork;
    std::vector<eng::Handle<eng::Node>> fireWorkCell;
    std::vector<eng::Handle<eng::Node>> rockets, fireWorks;
    bool isShootRocket = false;

    // Level set-up: a new level may fire again.
    void ResetForLevel();
    void CheckBuildRocket(std::function<void()> callBack);
    bool HasRocketToShoot() const;
    void ShootRocket(std::function<void()> callBack);
    eng::Routine MoveRocket(std::vector<eng::Handle<Cell>> cells, int numRocket, std::function<void()> callBack);
    void MoveRocketToCell(Cell* cell, std::function<void()> callBack);
    void DestroyRocket();

    std::string TypeName() const override { return "Rockets"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
