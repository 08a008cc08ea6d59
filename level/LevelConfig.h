// The shape of the main level space: 10 levels in a sub-world (chapter), 15 sub-worlds in a
// world, and the level counts of each language's sets.
#pragma once

class LevelConfig {
public:
    static constexpr int GetNumLevels() { return 10; }
    static constexpr int GetNumSubWorld() { return 15; }
    // The 1-based level number of an address.
    static constexpr int GetLevel(int world, int subWorld, int level) { return world * 150 + subWorld * 10 + level + 1; }
    static constexpr int GetNumLevelDaily(int idLanguage) {
        switch (idLanguage) {
            case 0: return 1133;
            case 1:
            case 2: return 431;
            default: return 0;
        }
    }
};

class Utils {
public:
    static constexpr int GetNumLevels() { return 10; }
    static constexpr int GetNumSubWorld(int /*world*/) { return 15; }
    static constexpr int GetLevel(int world, int subWorld, int level) { return world * 150 + subWorld * 10 + level + 1; }
    static constexpr int GetCurrentSubWorld(int world, int subWorld) { return world * 15 + subWorld; }
    static constexpr int GetNumWorld(int idLanguage) {
        switch (idLanguage) {
            case 0: return 46;
            case 1:
            case 2: return 26;
            default: return 0;
        }
    }
    // The worlds of the UI language.
    static int GetNumWorld();
};
