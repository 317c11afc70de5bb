/*
 * Lines are kept even with echo off, and an echoed line is flushed at once; without an engine a
 * line goes to stdout and is not kept.
 */
#include "engine/console.h"

#include <cstdio>

#include "engine/engine.h"

namespace eng {

void Console::print(const std::string& line) {
    lines_.push_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

void print(const std::string& line) {
    if (hasEngine()) {
        engine().console().print(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

}  // namespace eng
