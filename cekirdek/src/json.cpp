/*
 * Instantiates both JSON types once, and measures nesting in raw text with a flat loop, so
 * over-deep input is turned away before a value is built.
 */
#include "json.h"

template class nlohmann::basic_json<nlohmann::ordered_map>;
template class nlohmann::basic_json<>;

namespace lorbek {

bool jsonCokDerin(std::string_view metin, int sinir) {
    int derinlik = 0;
    bool dizgide = false;
    bool kacis = false;
    for (const char c : metin) {
        if (dizgide) {
            if (kacis) {
                kacis = false;
            } else if (c == '\\') {
                kacis = true;
            } else if (c == '"') {
                dizgide = false;
            }
        } else if (c == '"') {
            dizgide = true;
        } else if (c == '[' || c == '{') {
            // With sinir 2, "[[" passes and the third "[" returns true at once.
            if (++derinlik > sinir) return true;
        } else if (c == ']' || c == '}') {
            --derinlik;
        }
    }
    return false;
}

}  // namespace lorbek
