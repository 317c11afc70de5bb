#pragma once
// Plain console lines on standard output; tests read them back from the capture.
#include <string>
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

// Prints a line on the current engine's console (stdout when no engine runs).
void print(const std::string& line);

}  // namespace eng
