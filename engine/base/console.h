#pragma once
// Plain console lines on standard output; tests read them back from the capture.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Console {
public:
    void print(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    void setEcho(bool echo) { echo_ = echo; }
private:
    std::vector<std::string> lines_;
    bool echo_ = true;
};

// The console that print() writes to: an engine makes its own the current one while it runs.
void setCurrentConsole(Console* console);
Console* currentConsole();

// Prints a line on the current console (stdout when there is none).
void print(const std::string& line);

// A value that came from outside (a file's contents), fit to stand inside a console line: at most
// `limit` characters, cut with "..." at a character boundary, control characters escaped ("\n",
// "\x1b"), so that a hostile file can neither flood the console nor steer a terminal.
std::string echoed(std::string_view value, size_t limit = 80);

}  // namespace eng
