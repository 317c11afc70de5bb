#pragma once
// JSON text that comes from outside the program (tables of the store, level layouts).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct JsonText {
    nlohmann::json value;                   // discarded unless the text is one whole JSON value
    std::vector<std::string> repeatedKeys;  // keys the top-level object holds more than once, once each
};

// The text as one JSON value with nothing but white space after it. The parser takes a NUL byte
// for the end of its input, so "{...}\0 more" would read as its first value alone and a later
// write would lose the rest; no JSON text holds a raw NUL anywhere, so one makes the text
// unreadable. Of a key given twice the parser keeps the last value: the key is reported, since
// the earlier value is lost.
JsonText parseJsonText(const std::string& text);

}  // namespace eng
