// wordvesko-sheet --screens SHOTS OUT: the distinct screens of a scenario run and their sheets.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct ScreenShot {
    std::filesystem::path file;
    std::string label;  // "story pN/NNN"
};

// Every SHOTS/STORY/pN/NNN.png, in story, run and shot order.
std::vector<ScreenShot> GatherShots(const std::filesystem::path& shotsDir);
// The shots whose screen was not seen before (a moving cloud or a blinking cursor is no new screen).
std::vector<ScreenShot> DistinctShots(const std::vector<ScreenShot>& shots);
// Copies the distinct screens to OUT/screens/ and writes OUT/contact-sheet.png and its pages.
int ScreensMain(const std::filesystem::path& shotsDir, const std::filesystem::path& out);
