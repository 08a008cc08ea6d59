// CUtils: the bend point of the curved flights (coins, items, butterflies, letters) and the
// stored count of entries into each scene, plus a few small geometry and tree helpers.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {
class Node;
}

namespace CUtils {

// Control point of a curve from `begin` to `end`, bent `delta` units off the straight line to the
// side `dir` picks (1 or -1); the bend stays in the screen plane and z is the midpoint's.
eng::Vec3 GetMiddlePoint(eng::Vec3 begin, eng::Vec3 end, float delta = 0, int dir = 1);
// The same bent to the other side.
eng::Vec3 GetMiddlePointOther(eng::Vec3 begin, eng::Vec3 end, float delta);

// Stored per scene under "numof_enter_scene_" + name.
int IncreaseNumofEnterScene(const std::string& sceneName);
int GetNumofEnterScene(const std::string& sceneName);
void SetNumofEnterScene(const std::string& sceneName, int value);

bool EqualVector3(eng::Vec3 a, eng::Vec3 b);
// Side of `point` relative to the line through a and b: 1 or -1.
int GetSign(eng::Vec3 point, eng::Vec3 a, eng::Vec3 b);
// Rotation about the z axis by `degrees`.
eng::Vec3 RotatePointAroundPivot(eng::Vec3 point, eng::Vec3 pivot, float degrees);
// Lines after turning "\r\n" and "\r" into "\n".
std::vector<std::string> SeparateLines(const std::string& text);
std::string BuildStringFromCollection(const std::vector<std::string>& items, char separator = ',');
std::vector<eng::Node*> GetChildren(const eng::Node* node);
std::vector<eng::Node*> GetActiveChildren(const eng::Node* node);

}  // namespace CUtils
