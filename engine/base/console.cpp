/*
 * Printed lines go to the current console, which stores them and echoes them if asked, or straight
 * to standard output when none is set. The current console is a plain borrowed pointer, so it must
 * be replaced or set to null before that console is destroyed.
 */
#include "engine/base/console.h"

#include <cstdio>

namespace eng {

void Console::print(const std::string& line) {
    lines_.push_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

namespace {
Console* current = nullptr;
}  // namespace

void setCurrentConsole(Console* console) { current = console; }
Console* currentConsole() { return current; }

void print(const std::string& line) {
    if (current) {
        current->print(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

std::string echoed(std::string_view value, size_t limit) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    size_t shown = 0;
    for (size_t i = 0; i < value.size(); ++shown) {
        // Counts input characters, so an escape such as "\x1b" is one. With limit 3, "abc" comes
        // back whole and "abcd" becomes "abc...".
        if (shown == limit) return out + "...";
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c == 0x7f) {
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
            ++i;
            continue;
        }
        // A whole UTF-8 sequence counts as one character and is never cut.
        size_t len = 1;
        // A lead byte takes its continuation bytes along: 0xc3 0xa9 is copied as one character.
        if (c >= 0xc0)
            while (i + len < value.size() && (static_cast<unsigned char>(value[i + len]) & 0xc0) == 0x80) ++len;
        out.append(value.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace eng
