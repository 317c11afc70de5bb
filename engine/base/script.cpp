/*
 * Reads a script line by line, cuts each line into words and turns them into one command, checking
 * word count and number format on the way. The first bad line ends the parse with a message and no
 * commands, so a caller gets the whole script or nothing. Blank and comment-only lines yield no
 * command but still count towards line numbers.
 */
#include "engine/base/script.h"

#include <cmath>
#include <sstream>

namespace eng {

namespace {

// The whole word must be a finite number: "12ms" fails because stod stops after 2 of 4 characters,
// and "inf" or "nan" fails isfinite. stod throws on words like "abc" or out-of-range values, which
// also gives false.
bool number(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& source, std::string* error) {
    std::vector<ScriptCommand> out;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "script line " + std::to_string(lineNo) + ": " + why + ": \"" + raw + "\"";
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Without a '#', find gives npos and substr keeps the whole line.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        ScriptCommand c{};
        c.line = lineNo;
        // Demands exactly `count` words after `from`, so extra words fail too. Drag's five values
        // fill c.v completely.
        auto numbers = [&](size_t from, size_t count) {
            if (w.size() != from + count) return false;
            for (size_t i = 0; i < count; ++i)
                if (!number(w[from + i], c.v[i])) return false;
            return true;
        };
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (!numbers(1, 1) || c.v[0] < 0) return fail("expected wait MS");
        } else if (cmd == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            if (!numbers(1, 2)) return fail("expected tap X Y");
        } else if (cmd == "touch") {
            c.kind = ScriptCommand::Kind::Touch;
            if (w.size() < 2) return fail("expected touch began|moved|ended X Y");
            if (w[1] == "began") c.phase = TouchPhase::Began;
            else if (w[1] == "moved") c.phase = TouchPhase::Moved;
            else if (w[1] == "ended") c.phase = TouchPhase::Ended;
            else return fail("expected touch began|moved|ended X Y");
            if (!numbers(2, 2)) return fail("expected touch began|moved|ended X Y");
        } else if (cmd == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            if (!numbers(1, 5) || c.v[4] < 0) return fail("expected drag X1 Y1 X2 Y2 MS");
        } else if (cmd == "shot") {
            c.kind = ScriptCommand::Kind::Shot;
            // The length test comes first so that size() - 4 cannot wrap; a bare ".png" is
            // refused.
            if (w.size() != 2 || w[1].size() < 5 || w[1].substr(w[1].size() - 4) != ".png") return fail("expected shot FILE.png");
            c.text = w[1];
        } else if (cmd == "scene") {
            c.kind = ScriptCommand::Kind::Scene;
            if (w.size() != 2) return fail("expected scene NAME");
            c.text = w[1];
        } else if (cmd == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            if (w.size() != 1) return fail("expected quit");
        } else {
            return fail("unknown command");
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace eng
