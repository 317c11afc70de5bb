#include "engine/json_text.h"

#include <algorithm>
#include <set>

namespace eng {

JsonText parseJsonText(const std::string& text) {
    JsonText r;
    if (text.find('\0') != std::string::npos) {
        r.value = nlohmann::json(nlohmann::json::value_t::discarded);
        return r;
    }
    std::set<std::string> seen;
    // Keys met with one container open belong to the top-level object.
    auto onEvent = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key && depth == 1) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!seen.insert(key).second && std::find(r.repeatedKeys.begin(), r.repeatedKeys.end(), key) == r.repeatedKeys.end())
                r.repeatedKeys.push_back(key);
        }
        return true;
    };
    r.value = nlohmann::json::parse(text, onEvent, false);
    if (r.value.is_discarded()) r.repeatedKeys.clear();
    return r;
}

}  // namespace eng
