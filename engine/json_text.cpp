#include "engine/json_text.h"

#include <set>
#include <utility>

namespace eng {

namespace {

using nlohmann::json;

// Builds the value from the parser's events, in time linear in the text. (The parser's own
// callback form searches every container for dropped members each time an object inside it
// closes: an array of many small objects took it minutes.) The pointers to the open containers
// stay valid: values are only ever added to the innermost one, which holds none of the others.
class ValueBuilder {
public:
    explicit ValueBuilder(JsonText& out) : out_(out) {}

    bool null() { return scalar(nullptr); }
    bool boolean(bool v) { return scalar(v); }
    bool number_integer(json::number_integer_t v) { return scalar(v); }
    bool number_unsigned(json::number_unsigned_t v) { return scalar(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return scalar(v); }
    bool string(json::string_t& v) { return scalar(std::move(v)); }
    bool binary(json::binary_t& v) { return scalar(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

    // A key given again names the member it gave before, whose value the next one replaces.
    bool key(json::string_t& k) {
        if (open_.size() == 1 && !seen_.insert(k).second && reported_.insert(k).second) out_.repeatedKeys.push_back(k);
        member_ = &(*open_.back())[k];
        return true;
    }

private:
    // Where the next value goes: the top, the end of the open array, or the member just named.
    json* place(json v) {
        if (open_.empty()) {
            out_.value = std::move(v);
            return &out_.value;
        }
        json& inner = *open_.back();
        if (inner.is_array()) {
            inner.push_back(std::move(v));
            return &inner.back();
        }
        *member_ = std::move(v);
        return member_;
    }
    bool scalar(json v) {
        place(std::move(v));
        return true;
    }
    bool open(json container) {
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    JsonText& out_;
    std::vector<json*> open_;  // the containers not yet closed, outermost first
    json* member_ = nullptr;   // the member of the innermost object that the last key named
    std::set<std::string> seen_, reported_;  // keys of the top-level object
};

}  // namespace

JsonText parseJsonText(const std::string& text) {
    JsonText r;
    if (text.find('\0') == std::string::npos) {
        ValueBuilder builder(r);
        if (json::sax_parse(text, &builder)) return r;
    }
    return {json(json::value_t::discarded), {}};
}

}  // namespace eng
