#include "quirel_app/editor/sheets/document_edits.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "layout/model/pages.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheets/text_limit.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "texts/fill_placeholders.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

constexpr std::size_t kMostBasedOnChain = 32;

void document_edit(Editor& editor, gui::Window& window, EditorContext& cx, doc::UndoText label,
                   const std::function<void(doc_format::DocumentState&)>& change) {
    object_edit(editor, window, cx, label, [&](doc_format::DocumentState& state) {
        change(state);
        return EditResult{};
    });
}

model::Master* find_master(model::Document& document, model::Id id) {
    auto it = std::ranges::find_if(document.masters, [&](const model::Master& m) { return m.id == id; });
    return it == document.masters.end() ? nullptr : &*it;
}

// The based-on chain from `from`, at most 32 templates, ending at a missing, unbased or repeated one.
bool chain_holds(const model::Document& document, model::Id from, model::Id id) {
    std::vector<model::Id> chain;
    std::optional<model::Id> next = from;
    while (next && chain.size() < kMostBasedOnChain && std::ranges::find(chain, *next) == chain.end()) {
        auto it =
            std::ranges::find_if(document.masters, [&](const model::Master& m) { return m.id == *next; });
        if (it == document.masters.end()) break;
        chain.push_back(*next);
        next = it->based_on;
    }
    return std::ranges::find(chain, id) != chain.end();
}

}  // namespace

std::uint32_t first_page_number(double typed) {
    if (std::isnan(typed)) return 1;
    return static_cast<std::uint32_t>(std::clamp(std::round(typed), 1.0, 100000.0));
}

void put_section(model::Document& document, const PageNumbering& request) {
    std::erase_if(document.sections, [&](const model::Section& s) { return s.start == request.start; });
    document.sections.push_back(model::Section{.start = request.start,
                                               .first_number = first_page_number(request.first_number),
                                               .style = request.style,
                                               .prefix = request.prefix,
                                               .marker = request.marker});
    std::ranges::stable_sort(document.sections, {}, &model::Section::start);
}

void set_template_settings(model::Document& document, const TemplateSettings& request) {
    const bool based_on_accepted = !request.based_on || !chain_holds(document, *request.based_on, request.id);
    model::Master* master = find_master(document, request.id);
    if (!master) return;
    if (!request.name.empty()) master->name = request.name;
    if (!request.letter.empty()) master->prefix = request.letter;
    if (based_on_accepted) master->based_on = request.based_on;
}

void set_document_setup(doc_format::DocumentState& state,
                        const layout::samples::NewDocumentSettings& settings, doc_format::Units unit) {
    model::Setup& setup = state.layout.setup;
    setup.width = settings.width;
    setup.height = settings.height;
    setup.margins = {settings.margin_top, settings.margin_bottom, settings.margin_inside,
                     settings.margin_outside};
    setup.gutter = settings.gutter;
    setup.bleed = model::Insets::all(settings.bleed);
    setup.slug = model::Insets::all(settings.slug);
    setup.columns = settings.columns == 0 ? 1 : std::min<std::uint16_t>(settings.columns, 20);
    setup.facing = settings.facing;
    if (state.settings->units != unit) doc_format::settings_make_mut(state).units = unit;

    model::Document& document = state.layout;
    const std::size_t count = document.pages.size();
    const std::uint64_t wanted = settings.pages;
    if (count < wanted) {
        const std::optional<model::Id> last_template =
            count == 0 ? std::nullopt : document.pages[count - 1].master;
        // Past the page limit the count stays as it is; the rest of the setup still applies.
        (void)model::insert_pages(document, count == 0 ? std::nullopt : std::optional(count - 1),
                                  wanted - count, last_template);
    } else if (wanted > 0 && wanted < count) {
        std::vector<std::size_t> pages(count - wanted);
        std::iota(pages.begin(), pages.end(), static_cast<std::size_t>(wanted));
        (void)model::delete_pages(document, pages);
    }
}

void set_style_patterns(model::Document& document, const std::string& style,
                        std::vector<model::GrepRule> rules, std::optional<model::NestedStyle> nested) {
    auto& styles = document.styles.sheet.paragraph_styles;
    if (std::none_of(styles.begin(), styles.end(),
                     [&](const model::ParagraphStyle& s) { return s.id == style; })) {
        model::ParagraphStyle added;
        added.id = style;
        added.name = style;
        styles.push_back(std::move(added));
    }
    auto& extras = document.styles.paragraph_extras;
    for (std::size_t i = 0; i < extras.size(); ++i) {
        if (extras[i].id != style) continue;
        model::ParaExtras& entry = extras.make_mut(i);
        entry.grep = std::move(rules);
        entry.nested = std::move(nested);
        return;
    }
    model::ParaExtras entry;
    entry.id = style;
    entry.grep = std::move(rules);
    entry.nested = std::move(nested);
    extras.push_back(std::move(entry));
}

void apply_page_numbering(Editor& editor, const PageNumbering& request, gui::Window& window,
                          EditorContext& cx) {
    document_edit(editor, window, cx, &texts::UndoTexts::undo_page_numbering,
                  [&](doc_format::DocumentState& state) { put_section(state.layout, request); });
}

void apply_file_info(Editor& editor, const std::string& title, const std::string& author,
                     const std::string& language, gui::Window& window, EditorContext& cx) {
    document_edit(editor, window, cx, &texts::UndoTexts::undo_file_info,
                  [&](doc_format::DocumentState& state) {
                      state.layout.info.title = first_chars(title, 500);
                      state.layout.info.author = first_chars(author, 500);
                      state.layout.info.language = language;
                  });
}

void apply_template_settings(Editor& editor, const TemplateSettings& request, gui::Window& window,
                             EditorContext& cx) {
    document_edit(editor, window, cx, &texts::UndoTexts::undo_new_template,
                  [&](doc_format::DocumentState& state) { set_template_settings(state.layout, request); });
}

void apply_document_setup(Editor& editor, const layout::samples::NewDocumentSettings& settings,
                          doc_format::Units unit, std::uint8_t mode, gui::Window& window, EditorContext& cx) {
    if (mode == 0) {
        doc_format::DocumentState state = layout::samples::build_blank_document(settings);
        doc_format::settings_make_mut(state).units = unit;
        open_new_document(editor, std::move(state), std::nullopt, no_sample, window, cx);
        return;
    }
    document_edit(editor, window, cx, &texts::UndoTexts::undo_document_setup,
                  [&](doc_format::DocumentState& state) { set_document_setup(state, settings, unit); });
}

void set_baseline_grid(Editor& editor, double start, double increment, gui::Window& window,
                       EditorContext& cx) {
    document_edit(editor, window, cx, &texts::UndoTexts::undo_baseline_grid,
                  [&](doc_format::DocumentState& state) {
                      state.layout.setup.baseline_grid.start = start;
                      state.layout.setup.baseline_grid.increment = increment;
                  });
}

void set_auto_styles(Editor& editor, const std::string& style, std::vector<model::GrepRule> rules,
                     std::optional<model::NestedStyle> nested, std::size_t left_out, gui::Window& window,
                     EditorContext& cx) {
    document_edit(editor, window, cx, &texts::UndoTexts::undo_text_style,
                  [&](doc_format::DocumentState& state) {
                      set_style_patterns(state.layout, style, std::move(rules), std::move(nested));
                  });
    if (left_out == 0) return;
    const std::string count = std::to_string(left_out);
    ui::show_toast({texts::fill_placeholders(texts::current_texts<texts::Catalogue>().toast_lines_left_out,
                                             {{"n", count}})},
                   cx.app());
}

}  // namespace quirel_app::editor::sheets
