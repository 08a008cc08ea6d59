/*
 * Stateless geometry, text and node-tree helpers, together with a per-scene entry counter kept in
 * CPlayerPrefs. Both curve functions offset the straight midpoint along one shared normal, which
 * is how they come to bend to opposite sides. The counter's reader and writer build their key in
 * one place, and nothing here calls Save, so a new count waits for a save made elsewhere.
 */
#include "foundation/CUtilsGeneral.h"

#include <cmath>

#include "engine/Node.h"
#include "foundation/CPlayerPrefs.h"

namespace CUtils {

namespace {
// Unit vector a quarter turn counter-clockwise from d in the xy plane: (10, 0, 0) gives (0, 1, 0).
// Up to a length of 1e-5 no division is made, since points that coincide in x and y have no side
// to bend to.
eng::Vec3 Normal(eng::Vec3 d) {
    eng::Vec3 p(-d.y, d.x, 0);
    float len = p.Length();
    return len > 1e-5f ? p * (1.f / len) : eng::Vec3();
}
std::string SceneKey(const std::string& sceneName) { return "numof_enter_scene_" + sceneName; }
}  // namespace

// From (0, 0, 0) to (10, 0, 0) with delta 2, dir 1 gives (5, 2, 0) and dir -1 gives (5, -2, 0).
// dir is a plain factor, so 0 means no bend and 2 doubles it.
eng::Vec3 GetMiddlePoint(eng::Vec3 begin, eng::Vec3 end, float delta, int dir) {
    eng::Vec3 d = end - begin;
    return begin + d * .5f + Normal(d) * float(dir) * delta;
}

eng::Vec3 GetMiddlePointOther(eng::Vec3 begin, eng::Vec3 end, float delta) {
    eng::Vec3 d = end - begin;
    return begin + d * .5f - Normal(d) * delta;
}

// Returns the count including this entry, so the first visit gives 1; an unreadable count falls
// back to 0 and starts again from there.
int IncreaseNumofEnterScene(const std::string& sceneName) {
    int count = GetNumofEnterScene(sceneName) + 1;
    SetNumofEnterScene(sceneName, count);
    return count;
}

int GetNumofEnterScene(const std::string& sceneName) { return CPlayerPrefs::GetInt(SceneKey(sceneName), 0); }

void SetNumofEnterScene(const std::string& sceneName, int value) { CPlayerPrefs::SetInt(SceneKey(sceneName), value); }

bool EqualVector3(eng::Vec3 a, eng::Vec3 b) {
    eng::Vec3 d = a - b;
    // The limit applies to the squared distance, so points up to about 0.0003 apart count as
    // equal.
    return d.x * d.x + d.y * d.y + d.z * d.z <= 1e-7f;
}

int GetSign(eng::Vec3 point, eng::Vec3 a, eng::Vec3 b) {
    float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    // Points to the left of the direction a to b give 1, as do points exactly on the line; z is
    // ignored.
    return cross >= 0 ? 1 : -1;
}

eng::Vec3 RotatePointAroundPivot(eng::Vec3 point, eng::Vec3 pivot, float degrees) {
    float r = degrees * 3.14159265f / 180.f;
    float c = std::cos(r), s = std::sin(r);
    eng::Vec3 d = point - pivot;
    return pivot + eng::Vec3(d.x * c - d.y * s, d.x * s + d.y * c, d.z);
}

std::vector<std::string> SeparateLines(const std::string& text) {
    // Starting with one line keeps back() valid and makes an empty text one empty line; a trailing
    // break likewise leaves an empty last line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else if (ch == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
    }
    return lines;
}

std::string BuildStringFromCollection(const std::vector<std::string>& items, char separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

std::vector<eng::Node*> GetChildren(const eng::Node* node) {
    std::vector<eng::Node*> out;
    // A null node gives an empty list. The pointers are borrowed from the tree and do not keep the
    // children alive.
    if (node)
        for (auto& c : node->children()) out.push_back(c.get());
    return out;
}

std::vector<eng::Node*> GetActiveChildren(const eng::Node* node) {
    std::vector<eng::Node*> out;
    if (node)
        for (auto& c : node->children())
            if (c->activeSelf()) out.push_back(c.get());
    return out;
}

}  // namespace CUtils
