#include "quirel_app/editor/saving/example_documents.hpp"

#include <cstdint>
#include <span>
#include <string_view>

#include "texts/catalogue.hpp"

#define FOLVANE_EXAMPLE(name)                                                                    \
    extern "C" const std::uint8_t folvane_example_##name##_document_begin[];                     \
    extern "C" const std::uint8_t folvane_example_##name##_document_end[];                       \
    extern "C" const std::uint8_t folvane_example_##name##_preview_begin[];                      \
    extern "C" const std::uint8_t folvane_example_##name##_preview_end[];                        \
    static std::span<const std::uint8_t> name##_document() {                                     \
        return {folvane_example_##name##_document_begin, folvane_example_##name##_document_end}; \
    }                                                                                            \
    static std::span<const std::uint8_t> name##_preview() {                                      \
        return {folvane_example_##name##_preview_begin, folvane_example_##name##_preview_end};   \
    }

FOLVANE_EXAMPLE(flyer)
FOLVANE_EXAMPLE(magazine)
FOLVANE_EXAMPLE(menu)
FOLVANE_EXAMPLE(newsletter)
FOLVANE_EXAMPLE(poster)
FOLVANE_EXAMPLE(trifold)
FOLVANE_EXAMPLE(cards)

#undef FOLVANE_EXAMPLE

namespace quirel_app::editor {
namespace {

using texts::Catalogue;

struct ExampleRow {
    std::string_view id;
    std::string_view Catalogue::*title;
    std::string_view Catalogue::*description;
    std::string_view Catalogue::*facts;
    std::string_view file_name;
    std::span<const std::uint8_t> (*package)();
    std::span<const std::uint8_t> (*preview)();
};

constexpr ExampleRow example_rows[] = {
    {"flyer", &Catalogue::example_flyer_title, &Catalogue::example_flyer_description,
     &Catalogue::example_flyer_facts, "Autumn flyer.qrld", flyer_document, flyer_preview},
    {"magazine", &Catalogue::example_magazine_title, &Catalogue::example_magazine_description,
     &Catalogue::example_magazine_facts, "Field Notes.qrld", magazine_document, magazine_preview},
    {"menu", &Catalogue::example_menu_title, &Catalogue::example_menu_description,
     &Catalogue::example_menu_facts, "Lunch menu.qrld", menu_document, menu_preview},
    {"newsletter", &Catalogue::example_newsletter_title, &Catalogue::example_newsletter_description,
     &Catalogue::example_newsletter_facts, "Club newsletter.qrld", newsletter_document, newsletter_preview},
    {"poster", &Catalogue::example_poster_title, &Catalogue::example_poster_description,
     &Catalogue::example_poster_facts, "Concert poster.qrld", poster_document, poster_preview},
    {"trifold", &Catalogue::example_trifold_title, &Catalogue::example_trifold_description,
     &Catalogue::example_trifold_facts, "Bakery brochure.qrld", trifold_document, trifold_preview},
    {"cards", &Catalogue::example_cards_title, &Catalogue::example_cards_description,
     &Catalogue::example_cards_facts, "Business card.qrld", cards_document, cards_preview},
};

}  // namespace

std::vector<shell::SampleEntry> example_documents() {
    const Catalogue& text = texts::current_texts<Catalogue>();
    std::vector<shell::SampleEntry> entries;
    for (const ExampleRow& row : example_rows) {
        entries.push_back({row.id,
                           text.*row.title,
                           text.*row.description,
                           text.*row.facts,
                           row.file_name,
                           row.package(),
                           {},
                           row.preview(),
                           true});
    }
    return entries;
}

}  // namespace quirel_app::editor
