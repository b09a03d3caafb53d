#pragma once

#include <string_view>

#include "texts/language.hpp"
#include "texts/lookup.hpp"

namespace texts {

// AI Connect's texts: the menu items, the settings page and its set-up actions, the title-bar chip
// and the approval dialog. The assistants' error replies are fixed English and not here.
struct AiConnectTexts {
#define FOLVANE_MESSAGE(field) std::string_view field;
#include "texts/fields/ai_connect.inc"
#undef FOLVANE_MESSAGE

    // The record of the interface language of the moment.
    static const AiConnectTexts& current();
};

extern const AiConnectTexts ai_connect_texts[language_count];

template <>
inline const AiConnectTexts& texts_of<AiConnectTexts>(Language language) {
    return ai_connect_texts[record_index(language)];
}

}  // namespace texts
