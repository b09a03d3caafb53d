#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "texts/areas/document.hpp"
#include "texts/areas/pages.hpp"
#include "texts/areas/style_sheets.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/messages.hpp"

namespace texts {
namespace {

struct Placeholders {
    std::set<std::string, std::less<>> names;  // what stands between the braces, "key:…" markup included
    bool broken = false;                       // a brace without its partner
};

Placeholders placeholders_of(std::string_view text) {
    Placeholders found;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '}') found.broken = true;
        if (text[at] != '{') continue;
        const auto close = text.find_first_of("{}", at + 1);
        if (close == std::string_view::npos || text[close] == '{') {
            found.broken = true;
            continue;
        }
        found.names.emplace(text.substr(at + 1, close - at - 1));
        at = close;
    }
    return found;
}

std::string where(std::string_view catalogue, std::string_view field, std::size_t language) {
    return std::string(catalogue) + "." + std::string(field) + " [" +
           std::string(language_code(static_cast<Language>(language))) + "]";
}

TEST(CatalogueParity, EveryTextExistsInEveryLanguageWithTheEnglishPlaceholders) {
    std::size_t messages = 0;
    for (const CatalogueMessages& catalogue : catalogue_messages()) {
        for (const Message& message : catalogue.messages) {
            ++messages;
            const Placeholders english = placeholders_of(message.texts[0]);
            EXPECT_FALSE(english.broken) << where(catalogue.catalogue, message.field, 0);
            for (std::size_t language = 0; language < language_count; ++language) {
                const std::string_view text = message.texts[language];
                const Placeholders found = placeholders_of(text);
                EXPECT_FALSE(text.empty()) << where(catalogue.catalogue, message.field, language);
                EXPECT_FALSE(found.broken)
                    << where(catalogue.catalogue, message.field, language) << ": " << text;
                EXPECT_EQ(found.names, english.names) << where(catalogue.catalogue, message.field, language);
            }
        }
    }
    EXPECT_GT(messages, 0u);
}

TEST(CatalogueParity, EveryCountedMessageHasItsFormsWithTheCount) {
    EXPECT_EQ(plural_messages().size(), 20u);
    for (const PluralMessage& message : plural_messages()) {
        const Placeholders english = placeholders_of(message.forms[0].one);
        EXPECT_TRUE(english.names.contains("n")) << message.field;
        for (std::size_t language = 0; language < language_count; ++language) {
            const PluralForms& forms = message.forms[language];
            for (const std::string_view form : {forms.one, forms.few, forms.other}) {
                const Placeholders found = placeholders_of(form);
                EXPECT_FALSE(found.broken)
                    << where("PluralCatalogue", message.field, language) << ": " << form;
                EXPECT_EQ(found.names, english.names)
                    << where("PluralCatalogue", message.field, language) << ": " << form;
            }
            const auto index = static_cast<Language>(language);
            if (index != Language::Slovak && index != Language::Romanian) {
                EXPECT_EQ(forms.few, forms.other) << where("PluralCatalogue", message.field, language);
            }
        }
    }
}

TEST(CatalogueParity, TextsAreTypographicAndNameNoOtherPlatform) {
    const std::vector<std::string_view> refused = {"'", "Finder", "Application Support", "macOS"};
    auto check = [&](std::string_view catalogue, std::string_view field, std::size_t language,
                     std::string_view text) {
        // The document tabs' French close label is written as the widget texts give it.
        if (text == "Fermer l'onglet") return;
        for (const std::string_view word : refused) {
            EXPECT_EQ(text.find(word), std::string_view::npos)
                << where(catalogue, field, language) << " holds " << word << ": " << text;
        }
    };
    for (const CatalogueMessages& catalogue : catalogue_messages()) {
        for (const Message& message : catalogue.messages) {
            for (std::size_t language = 0; language < language_count; ++language) {
                check(catalogue.catalogue, message.field, language, message.texts[language]);
            }
        }
    }
    for (const PluralMessage& message : plural_messages()) {
        for (std::size_t language = 0; language < language_count; ++language) {
            const PluralForms& forms = message.forms[language];
            for (const std::string_view form : {forms.one, forms.few, forms.other}) {
                check("PluralCatalogue", message.field, language, form);
            }
        }
    }
}

TEST(MainCatalogue, DefaultNamesStandInLanguageIndexOrder) {
    struct Row {
        std::string_view black, layer, template_name, lake;
    };
    const Row rows[language_count] = {
        {"Black", "Layer 1", "Template A", "Lake"},  {"Schwarz", "Ebene 1", "Vorlage A", "See"},
        {"Noir", "Calque 1", "Modèle A", "Lac"},     {"Negro", "Capa 1", "Plantilla A", "Lago"},
        {"Fekete", "1. réteg", "A sablon", "Tó"},    {"Čierna", "Vrstva 1", "Šablóna A", "Jazero"},
        {"Negru", "Stratul 1", "Șablonul A", "Lac"},
    };
    for (std::size_t index = 0; index < language_count; ++index) {
        const Catalogue& texts = texts_of<Catalogue>(static_cast<Language>(index));
        EXPECT_EQ(texts.swatch_black, rows[index].black);
        EXPECT_EQ(texts.first_layer, rows[index].layer);
        EXPECT_EQ(texts.first_template, rows[index].template_name);
        EXPECT_EQ(texts.swatch_lake, rows[index].lake);
    }
}

TEST(MainCatalogue, UnreadableSentenceIsTheDamagedOneWithTheSystemText) {
    for (std::size_t index = 0; index < language_count; ++index) {
        const Catalogue& texts = texts_of<Catalogue>(static_cast<Language>(index));
        EXPECT_EQ(texts.open_error_unreadable, std::string(texts.open_error_damaged) + " ({text})");
        EXPECT_NE(texts.open_error_unsupported.find("DOCX"), std::string_view::npos);
    }
}

TEST(MainCatalogue, AnAreaLookedUpAloneIsThatAreaOfTheWholeCatalogue) {
    for (std::size_t index = 0; index < language_count; ++index) {
        const auto language = static_cast<Language>(index);
        const Catalogue& whole = texts_of<Catalogue>(language);
        EXPECT_EQ(&texts_of<DocumentTexts>(language), static_cast<const DocumentTexts*>(&whole));
        EXPECT_EQ(&texts_of<PagesTexts>(language), static_cast<const PagesTexts*>(&whole));
        EXPECT_EQ(&texts_of<StyleSheetsTexts>(language), static_cast<const StyleSheetsTexts*>(&whole));
    }
    EXPECT_EQ(texts_of<UndoTexts>(Language::German).undo_pages_add, "Seiten hinzufügen");
}

}  // namespace
}  // namespace texts
