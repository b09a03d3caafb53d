#pragma once

#include <array>
#include <span>
#include <string_view>

#include "texts/language.hpp"
#include "texts/plural.hpp"

namespace texts {

// Every message of the catalogues as data, for checks over all of them.
struct Message {
    std::string_view field;
    std::array<std::string_view, language_count> texts;
};

struct CatalogueMessages {
    std::string_view catalogue;
    std::span<const Message> messages;
};

struct PluralMessage {
    std::string_view field;
    std::array<PluralForms, language_count> forms;
};

// Each text catalogue with its messages in record order.
std::span<const CatalogueMessages> catalogue_messages();

// The counted messages of the plural catalogue in record order.
std::span<const PluralMessage> plural_messages();

}  // namespace texts
