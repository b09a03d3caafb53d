#include "gui_kit/name_order.hpp"

#include <unicode/ucol.h>

#include <cstdint>

namespace gui_kit {

NameOrder::NameOrder() {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open("", &status);
    // Accents count and case does not; digits compare as numbers.
    ucol_setStrength(collator_, UCOL_SECONDARY);
    ucol_setAttribute(collator_, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator_);
        collator_ = nullptr;
    }
}

NameOrder::~NameOrder() {
    ucol_close(collator_);
}

bool NameOrder::operator()(std::string_view a, std::string_view b) const {
    if (collator_) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult order =
            ucol_strcollUTF8(collator_, a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                             static_cast<std::int32_t>(b.size()), &status);
        if (U_SUCCESS(status) && order != UCOL_EQUAL) return order == UCOL_LESS;
    }
    return a < b;
}

}  // namespace gui_kit
