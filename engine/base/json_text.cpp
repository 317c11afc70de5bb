#include "engine/base/json_text.h"

#include <set>

namespace eng {

namespace {

using nlohmann::json;

// The library's own builder of a value from the parser's events, which takes time linear in the
// text (the parser's callback form searches every container for dropped members each time an
// object inside it closes: an array of many small objects took it minutes), with the keys of the
// top-level object counted on their way through. Like the builder, it keeps the last value of a
// key given twice.
class ValueBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    explicit ValueBuilder(JsonText& out) : json_sax_dom_parser(out.value, false), out_(out) {}

    bool start_object(std::size_t n) {
        ++depth_;
        return json_sax_dom_parser::start_object(n);
    }
    bool start_array(std::size_t n) {
        ++depth_;
        return json_sax_dom_parser::start_array(n);
    }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }
    bool key(json::string_t& k) {
        if (depth_ == 1 && !seen_.insert(k).second && reported_.insert(k).second) out_.repeatedKeys.push_back(k);
        return json_sax_dom_parser::key(k);
    }

private:
    JsonText& out_;
    int depth_ = 0;                          // the containers open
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
