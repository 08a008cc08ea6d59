// The developer panel. Until it lands: opening it (it asks for its access code itself).
#pragma once
#include "engine/Node.h"

class LogConfig : public eng::Component {
public:
    virtual void Show() { ++shown; }
    int shown = 0;
    std::string TypeName() const override { return "LogConfig"; }
};
