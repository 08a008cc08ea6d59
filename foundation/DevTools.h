// Developer-only tools: a state seeder that acts only in the final test mode, and a scan of the
// main levels that lists those of a chosen shape. Not reached in normal play.
#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"

class GameLevel;

class DevelopmentOnly : public eng::Component {
public:
    bool setRuby = false;
    int ruby = 0;
    bool unlockWorld = false;
    int worldValue = 0;
    bool unlockSubWorld = false;
    int subWorldValue = 0;
    bool unlockLevel = false;
    int levelValue = 0;
    bool clearAllPrefs = false;
    bool isModeEasy = false;
    std::string TypeName() const override { return "DevelopmentOnly"; }

protected:
    void Start() override;
};

class ModelData : public eng::Component {
public:
    bool isCheck = false;
    int maxWorld = 12;

    void ClickBtn();
    // Lists the main levels with 5 to 7 answers on 5 or 6 letters (at most 2001) in
    // "Resources/data_levels.txt" under the data folder. Returns the number listed.
    int PostDataModel();
    void PostData(const GameLevel&, int) {}
    static std::string OutputPath();
    std::string TypeName() const override { return "ModelData"; }
};

class MakeData : public eng::Component {};

class Test : public eng::Component {
public:
    std::vector<std::string> lstLetters;
};
