// Mid-level progress: one character per level cell (shown, or the item it still carries), and in
// easy mode the word accepted for each answer line.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "level/Squirrel.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/WordRegion.h"
#include "shell/DialogControllerNew.h"

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
// Whether the wheel's letters spell `w` (each letter used once): a word accepted on this level
// always is, so an entry that is not comes from the level as it was before it was made anew.
bool WheelSpells(const std::string& w, const std::string& wheel) {
    // Only the wheel is lower-cased here, so the word must arrive in lower case. Used letters are
    // struck off: the wheel "LATE" spells "tea" but not "teat", whose second t finds nothing left.
    std::vector<std::string> left = LevelGrid::CodePoints(Lower(wheel));
    for (auto& cp : LevelGrid::CodePoints(w)) {
        auto it = std::find(left.begin(), left.end(), cp);
        if (it == left.end()) return false;
        left.erase(it);
    }
    return true;
}
// Empty entries keep their place, so positions still match the answer lines: {"cat", "", "dog"}
// gives "cat||dog".
std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "|" : "") + v[i];
    return out;
}
}  // namespace

// Character k stands for the k-th cell of LevelCells(), and BuildProcess reads it back by the same
// order and count. A shown cell, a hidden star and a plain hidden cell in the main game give
// "140". Items that do not belong to the current mode are saved as '0'.
void WordRegion::SaveLevelProgress() {
    if (!Prefs::IsLastLevel()) return;
    bool daily = IsDaily();
    if (!daily && !IsMain()) return;
    std::string s;
    for (Cell* c : LevelCells()) {
        char ch = '0';
        TypeCell t = c->GetTypeCell();
        // Tested before the types, so a shown cell is saved as shown whatever item it still
        // carries.
        if (c->isShown)
            ch = '1';
        else if (t == TypeCell::BEE)
            ch = '2';
        else if (!daily && t == TypeCell::SQUIRREL)
            ch = '3';
        else if (!daily && t == TypeCell::STAR)
            ch = '4';
        else if (!daily && t == TypeCell::GOLD_SQUIRREL)
            ch = '5';
        else if (!daily && t == TypeCell::BTF)
            ch = '6';
        else if (!daily && t == TypeCell::BUTTER_GARDEN)
            ch = '7';
        else if (daily && t == TypeCell::GIFT)
            ch = '8';
        s += ch;
    }
    if (daily)
        BoardServices::Get().SetDailyProgress(s);
    else
        CUtils::SetDataLevelProgress(s);
    // On disk within 2 s: a kill mid-level loses no more of the board than that.
    if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(true);
}

// Boards with no saved progress, such as an older main level, get an empty string, which
// BuildProcess treats as nothing to restore.
std::string WordRegion::GetLevelProgress() const {
    if (IsDaily()) return BoardServices::Get().GetDailyProgress();
    if (IsMain() && Prefs::IsLastLevel()) return CUtils::GetDataLevelProgress();
    return {};
}

// Restores the board from the saved string and tells whether any cell was changed by it. The cells
// must exist already, as the string holds states and no letters.
bool WordRegion::BuildProcess() {
    // Both resets come before the early return, so a board without saved progress keeps no
    // squirrel or shown marks from an earlier build.
    _squirrel.reset();
    dataShow.assign(numRow, std::vector<bool>(numCol, false));
    std::string s = GetLevelProgress();
    std::vector<Cell*> cells = LevelCells();
    // A string of another length belongs to a different layout, and its characters would land on
    // the wrong cells, so it is discarded whole.
    if (s.empty() || s.size() != cells.size()) {
        ClearLevelProgress();
        return false;
    }
    // Any saved state, even all '0', means the level was opened before, so the first-level guide
    // is marked as shown.
    if (std::any_of(s.begin(), s.end(), [](unsigned char c) { return !std::isspace(c); }))
        CUtils::SetIsShowGuideLevelOne(true);
    auto& svc = BoardServices::Get();
    bool applied = false;
    for (size_t k = 0; k < cells.size(); ++k) {
        Cell* c = cells[k];
        switch (s[k]) {
            case '1':
                c->InitState(TypeCell::NONE);
                c->isShown = true;
                c->ChangeSpriteCell();
                if (c->letterText) c->letterText->text = c->letter;
                applied = true;
                break;
            case '2': c->InitState(TypeCell::BEE); applied = true; break;
            case '3': {
                _squirrelCell = eng::HandleOf(c);
                c->InitState(TypeCell::SQUIRREL);
                // The squirrel figure (a plain stand-in without its template); it grows in when ready.
                eng::Node* sq = nullptr;
                if (eng::Templates::Has(BoardSquirrel::SQUIRREL_TEMPLATE)) {
                    sq = eng::Templates::Instantiate(BoardSquirrel::SQUIRREL_TEMPLATE, node());
                } else {
                    sq = eng::Node::Create("Squirrel", node());
                    sq->sizeDelta = {90, 90};
                    auto* img = sq->AddComponent<eng::Image>();
                    img->sprite = "circle";
                    img->color = eng::Color::FromRGBA8(0xb8, 0x6b, 0x2e);
                    // The figure lies over a cell, so it must not catch the touches meant for the
                    // board.
                    img->raycastTarget = false;
                }
                sq->anchoredPosition = c->node()->anchoredPosition;
                sq->localScale = {0, 0, 1};
                _squirrel = sq->handle();
                applied = true;
                break;
            }
            case '4': c->InitState(TypeCell::STAR); applied = true; break;
            case '5': c->InitState(TypeCell::GOLD_SQUIRREL); applied = true; break;
            case '6': {
                // The stored kind counts from 0 and InitShowKey is given it counted from 1, so 0
                // becomes 1. A negative kind means no key is recorded, and the cell is left as
                // built.
                int kind = Prefs::TypeKeyInCell();
                if (kind >= 0) {
                    svc.InitShowKey(kind + 1, c);
                    svc.SetHasBtfInLevel(true);
                    applied = true;
                }
                break;
            }
            case '7':
                c->InitState(TypeCell::BUTTER_GARDEN);
                c->SetCocconImage(svc.GetCocoonFlyPrefab());
                applied = true;
                break;
            case '8': c->InitState(TypeCell::GIFT); applied = true; break;
            default: break;
        }
    }
    // An all-'0' string matches the layout but restores nothing, so the caller gets false, as with
    // no progress.
    return applied;
}

// Cell states and accepted words are dropped together, since one without the other would describe
// two different boards. Replays of older levels and other modes leave both alone.
void WordRegion::ClearLevelProgress() {
    if (IsMain() && Prefs::IsLastLevel()) {
        CUtils::ClearDataLevelProgress();
        CUtils::SetAnswerProgress("");
    }
}

void WordRegion::ResetSavedGame() {
    MyLog::Log("RESET SAVED GAME!!!!");
    ClearLevelProgress();
    if (IsDaily()) {
        // The daily clear keeps the day's string, so the reload would meet it again and reload
        // for ever; the solved day's progress is dropped here instead.
        BoardServices::Get().SetDailyProgress("");
    }
    CUtils::LoadScene(2, false);
}

// Acts only on a full record: one empty entry returns false before any cell is touched. Otherwise
// every hidden cell on a line is shown.
bool WordRegion::ShowRecordedLines() {
    if (lstAnserCurrent.empty() || lstAnserCurrent.size() != answer.size()) return false;
    for (const auto& a : lstAnserCurrent)
        if (a.empty()) return false;
    for (auto& [line, cells] : cellMap)
        for (Cell* c : cells) {
            if (c->isShown) continue;
            c->isShown = true;
            c->ChangeSpriteCell();
            c->ShowText();
        }
    return true;
}

// Fills in lines that are now shown, but only in entries the record already has. With no record
// the loop does not run and an empty string is written back.
void WordRegion::UpdateListAnswer() {
    std::vector<std::string> rec = CUtils::GetAnswerProgress();
    for (int k = 0; k < int(answer.size()) && k < int(rec.size()); ++k)
        if (CheckLineWordIsShow(k)) rec[k] = Lower(answer[k]);
    CUtils::SetAnswerProgress(Join(rec));
}

// Leaves lstAnserCurrent with one entry per answer on every path, empty where no word is known.
// Call it once shown cells are restored, because a missing record is rebuilt from the lines that
// are fully shown.
void WordRegion::LoadProgessAnswer() {
    lstAnserCurrent.clear();
    if (!Prefs::IsLastLevel()) {
        lstAnserCurrent.assign(answer.size(), "");
        return;
    }
    std::vector<std::string> rec = CUtils::GetAnswerProgress();
    if (rec.empty()) {
        for (int k = 0; k < int(answer.size()); ++k) rec.push_back(CheckLineWordIsShow(k) ? Lower(answer[k]) : "");
        lstAnserCurrent = rec;
        CUtils::SetAnswerProgress(Join(rec));
        return;
    }
    // A record that does not fit, such as four entries for three answers, is treated as stale: the
    // handler erases it and play goes on with empty entries.
    try {
        if (rec.size() != answer.size()) throw std::runtime_error("record has " + std::to_string(rec.size()) +
                                                                  " entries for " + std::to_string(answer.size()) + " answers");
        // Every entry is checked before any is applied, so a record that fails leaves the board as built.
        for (int i = 0; i < int(rec.size()); ++i) {
            if (rec[i].empty()) continue;
            auto it = cellMap.find(i);
            if (it == cellMap.end() || LevelGrid::CodePoints(rec[i]).size() != it->second.size())
                throw std::runtime_error("entry " + std::to_string(i) + " does not fit its line");
            if (gameLevel && !WheelSpells(Lower(rec[i]), gameLevel->word))
                throw std::runtime_error("entry " + std::to_string(i) + " is no word of this wheel");
        }
        for (auto& e : rec) lstAnserCurrent.push_back(Lower(e));
        for (int i = 0; i < int(rec.size()); ++i) {
            if (rec[i].empty()) continue;
            std::vector<std::string> letters = LevelGrid::CodePoints(rec[i]);
            auto it = cellMap.find(i);
            // A line may have been solved with another word than the level's own. If "tea" was
            // built and "eat" recorded, the answer becomes "eat" and the cells read E, A, T.
            answer[i] = Lower(rec[i]);
            // The checks above proved that line i exists and has one cell per letter, so neither
            // the iterator nor the index is tested again.
            for (size_t k = 0; k < letters.size(); ++k) {
                Cell* c = it->second[k];
                c->letter = LevelGrid::ToUpper(letters[k]);
                c->ShowText();
            }
        }
    } catch (const std::exception& e) {
        CUtils::SetAnswerProgress("");
        lstAnserCurrent.assign(answer.size(), "");
        MyLog::Log(std::string("Error LoadProgessAnswer ") + e.what());
    }
}

// Makes the accepted word the line's answer in memory on any level, and in the stored record only
// on the newest one. Cell letters change here without being redrawn. An index outside the answers
// is ignored.
void WordRegion::SetProgressAnswer(int index, const std::string& ans) {
    if (index < 0 || index >= int(answer.size())) return;
    std::string lw = Lower(ans);
    answer[index] = lw;
    if (index < int(lstAnserCurrent.size())) lstAnserCurrent[index] = lw;
    if (auto it = cellMap.find(index); it != cellMap.end()) {
        std::vector<std::string> letters = LevelGrid::CodePoints(lw);
        // Stops at the shorter of the two, so a word of another length cannot run past the line's
        // cells.
        for (size_t k = 0; k < it->second.size() && k < letters.size(); ++k) it->second[k]->letter = LevelGrid::ToUpper(letters[k]);
    }
    if (!Prefs::IsLastLevel()) return;
    std::vector<std::string> rec = CUtils::GetAnswerProgress();
    // Makes rec[index] valid when the record is missing or short. With three answers and no
    // record, "tea" at index 1 is stored as "|tea|".
    if (int(rec.size()) < int(answer.size())) rec.resize(answer.size());
    rec[index] = lw;
    CUtils::SetAnswerProgress(Join(rec));
}
