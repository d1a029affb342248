#include "listing/fixed.h"

namespace tardimancer::listing {

std::string Fixed(std::string_view number_text) {
    constexpr std::size_t kWidth = 3;
    std::string field;
    for (const char c : number_text) {
        if (c != ' ') {
            field.push_back(c);
        }
    }
    if (field.size() < kWidth) {
        field.append(kWidth - field.size(), ' ');
    }
    return field;
}

}  // namespace tardimancer::listing
