// A flying board object (coin to a cell, squirrel, acorn). What it does on arrival depends on
// its kind; the board and gameplay parts it touches hook in through the static handlers.
#pragma once
#include <functional>

#include "engine/Node.h"
#include "foundation/MonoUtils.h"

enum class ObjectFlyType { NONE = 0, GOLD_TO_CELL = 1, SQUIRREL = 2, ACORN = 3 };

class ObjectFly : public eng::Cloneable<ObjectFly>, public IMoveComplete {
public:
    ObjectFlyType objectFlyType = ObjectFlyType::NONE;
    eng::Handle<eng::Node> ObjTransfer;
    bool EndFly = false;
    int Gold = 0;

    // Board hooks: the coin reached its cell; the squirrel landed; acorns reached the counter.
    static inline std::function<void(eng::Node* cell)> onGoldToCell;
    static inline std::function<void()> onSquirrelLanded;

    void OnMoveComplete() override;
    std::string TypeName() const override { return "ObjectFly"; }
};
