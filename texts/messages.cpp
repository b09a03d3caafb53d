#include "texts/messages.hpp"

#include "texts/record_builder.hpp"

namespace texts {
namespace {

// One table per catalogue, from the same lists as the records; the main catalogue's areas stand one
// after another in its table.
#define FOLVANE_AREA_BEGIN(area, Type)
#define FOLVANE_AREA_END
#define FOLVANE_MESSAGE(field, ...) +1
constexpr std::size_t ui_common_count = 0
#include "texts/messages/ui_common.def"
    ;
constexpr std::size_t ui_count = 0
#include "texts/messages/ui.def"
    ;
constexpr std::size_t shell_count = 0
#include "texts/messages/shell.def"
    ;
constexpr std::size_t main_count = 0
#include "texts/messages/catalogue.def"
    ;
constexpr std::size_t colour_picker_count = 0
#include "texts/messages/colour_picker.def"
    ;
constexpr std::size_t models_count = 0
#include "texts/messages/models.def"
    ;
constexpr std::size_t home_count = 0
#include "texts/messages/home.def"
    ;
constexpr std::size_t ai_connect_count = 0
#include "texts/messages/ai_connect.def"
    ;
#undef FOLVANE_MESSAGE

#define FOLVANE_MESSAGE(field, ...) Message{#field, {__VA_ARGS__}},
constexpr std::array<Message, ui_common_count> ui_common_table{{
#include "texts/messages/ui_common.def"
}};
constexpr std::array<Message, ui_count> ui_table{{
#include "texts/messages/ui.def"
}};
constexpr std::array<Message, shell_count> shell_table{{
#include "texts/messages/shell.def"
}};
constexpr std::array<Message, main_count> main_table{{
#include "texts/messages/catalogue.def"
}};
constexpr std::array<Message, colour_picker_count> colour_picker_table{{
#include "texts/messages/colour_picker.def"
}};
constexpr std::array<Message, models_count> models_table{{
#include "texts/messages/models.def"
}};
constexpr std::array<Message, home_count> home_table{{
#include "texts/messages/home.def"
}};
constexpr std::array<Message, ai_connect_count> ai_connect_table{{
#include "texts/messages/ai_connect.def"
}};
#undef FOLVANE_MESSAGE

constexpr CatalogueMessages tables[] = {
    {"UiCommonCatalogue", ui_common_table},
    {"UiCatalogue", ui_table},
    {"ShellCatalogue", shell_table},
    {"Catalogue", main_table},
    {"ColourPickerCatalogue", colour_picker_table},
    {"ModelsCatalogue", models_table},
    {"HomeCatalogue", home_table},
    {"AiConnectTexts", ai_connect_table},
};

#define FOLVANE_PLURAL(field, ...)                                                           \
    PluralMessage{#field,                                                                    \
                  {detail::pick_plural<0>(__VA_ARGS__), detail::pick_plural<1>(__VA_ARGS__), \
                   detail::pick_plural<2>(__VA_ARGS__), detail::pick_plural<3>(__VA_ARGS__), \
                   detail::pick_plural<4>(__VA_ARGS__), detail::pick_plural<5>(__VA_ARGS__), \
                   detail::pick_plural<6>(__VA_ARGS__)}},
constexpr PluralMessage plural_table[] = {
#include "texts/messages/plurals.def"
#include "texts/messages/home_plurals.def"
};
#undef FOLVANE_PLURAL

#undef FOLVANE_AREA_BEGIN
#undef FOLVANE_AREA_END

}  // namespace

std::span<const CatalogueMessages> catalogue_messages() {
    return tables;
}

std::span<const PluralMessage> plural_messages() {
    return plural_table;
}

}  // namespace texts
