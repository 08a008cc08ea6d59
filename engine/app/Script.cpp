#include "engine/app/Script.h"

#include <sstream>

namespace eng {

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word) || word[0] == '#') continue;
        ScriptCommand c{};
        c.line = number;
        bool ok = true;
        if (word == "wait") {
            c.kind = ScriptCommand::Wait;
            ok = bool(ls >> c.seconds) && c.seconds >= 0;
        } else if (word == "frames") {
            c.kind = ScriptCommand::Frames;
            ok = bool(ls >> c.frames) && c.frames >= 0;
        } else if (word == "press" || word == "move" || word == "tap") {
            c.kind = word == "press" ? ScriptCommand::Press : word == "move" ? ScriptCommand::Move : ScriptCommand::Tap;
            ok = bool(ls >> c.x >> c.y);
        } else if (word == "release") {
            c.kind = ScriptCommand::Release;
        } else if (word == "key" || word == "shot") {
            c.kind = word == "key" ? ScriptCommand::Key : ScriptCommand::Shot;
            ok = bool(ls >> c.text);
        } else {
            error = "line " + std::to_string(number) + ": unknown command " + word;
            return std::nullopt;
        }
        std::string extra;
        if (!ok || (ls >> extra)) {
            error = "line " + std::to_string(number) + ": bad arguments: " + line;
            return std::nullopt;
        }
        out.push_back(std::move(c));
    }
    return out;
}

void PlayScript(const std::vector<ScriptCommand>& commands, const ScriptTarget& t) {
    auto call = [](auto& fn, auto&&... a) {
        if (fn) fn(a...);
    };
    for (const auto& c : commands) {
        if (t.stopped && t.stopped()) return;
        switch (c.kind) {
            case ScriptCommand::Wait: {
                double end = t.now() + c.seconds - 1e-6;
                while (t.now() < end && !(t.stopped && t.stopped())) t.stepFrame();
                break;
            }
            case ScriptCommand::Frames:
                for (long long i = 0; i < c.frames && !(t.stopped && t.stopped()); ++i) t.stepFrame();
                break;
            case ScriptCommand::Press: call(t.press, c.x, c.y); t.stepFrame(); break;
            case ScriptCommand::Move: call(t.move, c.x, c.y); t.stepFrame(); break;
            case ScriptCommand::Release: call(t.release); t.stepFrame(); break;
            case ScriptCommand::Tap:
                call(t.press, c.x, c.y);
                t.stepFrame();
                call(t.release);
                t.stepFrame();
                break;
            case ScriptCommand::Key: call(t.key, c.text); t.stepFrame(); break;
            case ScriptCommand::Shot: call(t.shot, c.text); break;
        }
    }
}

}  // namespace eng
