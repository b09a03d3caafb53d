#include "layout/samples/default_swatches.hpp"

#include <string_view>
#include <variant>

#include "texts/areas/samples.hpp"

namespace layout::samples {
namespace {

struct StandardRow {
    std::string_view texts::SamplesTexts::*name;
    model::Cmyk value;
};

constexpr StandardRow standard_rows[] = {
    {&texts::SamplesTexts::swatch_paper, {0.0f, 0.0f, 0.0f, 0.0f}},
    {&texts::SamplesTexts::swatch_black, {0.0f, 0.0f, 0.0f, 1.0f}},
    {&texts::SamplesTexts::swatch_cyan, {1.0f, 0.0f, 0.0f, 0.0f}},
    {&texts::SamplesTexts::swatch_magenta, {0.0f, 1.0f, 0.0f, 0.0f}},
    {&texts::SamplesTexts::swatch_yellow, {0.0f, 0.0f, 1.0f, 0.0f}},
    {&texts::SamplesTexts::swatch_red, {0.0f, 1.0f, 1.0f, 0.0f}},
    {&texts::SamplesTexts::swatch_green, {0.75f, 0.0f, 1.0f, 0.0f}},
    {&texts::SamplesTexts::swatch_blue, {1.0f, 0.8f, 0.0f, 0.0f}},
    {&texts::SamplesTexts::swatch_grey, {0.0f, 0.0f, 0.0f, 0.5f}},
};

// Only process CMYK colours count; spot colours and other models keep their names.
bool is_process_cmyk(const model::Swatch& swatch, const model::Cmyk& value) {
    const auto* process = std::get_if<model::Process>(&swatch.color);
    if (process == nullptr) return false;
    const auto* cmyk = std::get_if<model::Cmyk>(process);
    return cmyk != nullptr && *cmyk == value;
}

}  // namespace

void default_swatches(model::Document& document) {
    const texts::Language language = texts::current_language();
    const texts::SamplesTexts& catalogue = texts::texts_of<texts::SamplesTexts>(language);

    for (const StandardRow& row : standard_rows) {
        for (model::Swatch& swatch : document.swatches.swatches) {
            if (!is_process_cmyk(swatch, row.value)) continue;
            swatch.name = std::string(catalogue.*row.name);
            break;
        }
    }
    if (!document.layers.empty()) document.layers.front().name = std::string(catalogue.first_layer);
    if (!document.masters.empty()) document.masters.front().name = std::string(catalogue.first_template);
    document.info.language = std::string(texts::language_code(language));
}

}  // namespace layout::samples
