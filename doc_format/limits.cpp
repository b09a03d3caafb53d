#include "doc_format/limits.hpp"

#include <algorithm>
#include <cmath>

#include "base/try.hpp"
#include "doc_format/text_limits.hpp"

namespace doc_format {
namespace {

namespace model = layout::model;
using Kind = LimitError::Kind;

constexpr std::size_t max_templates = 1000;
constexpr std::size_t max_layers = 1000;
constexpr std::size_t max_stories = 200000;
constexpr std::size_t max_swatches = 10000;
constexpr std::size_t max_sections = 10000;
constexpr std::size_t max_styles = 10000;
constexpr std::size_t max_guides = 1000;
constexpr std::size_t max_path_elements = 100000;
constexpr std::size_t max_story_frames = 20000;
constexpr std::size_t max_table_columns = 1000;
constexpr std::size_t max_table_rows = 100000;
constexpr std::size_t max_name_chars = 200;
constexpr std::size_t max_template_chars = 2000;
constexpr double world = 1000000.0;
constexpr double page_width_replacement = 595.276;
constexpr double page_height_replacement = 841.89;

std::unexpected<LimitError> fail(Kind kind) {
    return std::unexpected(LimitError(kind));
}

// Not finite: the replacement; otherwise clamped to [low, high].
double repaired(double value, double low, double high, double replacement) {
    if (!std::isfinite(value)) return replacement;
    return std::clamp(value, low, high);
}

float repaired(float value, float low, float high, float replacement) {
    if (!std::isfinite(value)) return replacement;
    return std::clamp(value, low, high);
}

template <typename Count>
Count clamped_count(Count value, Count high) {
    return std::clamp<Count>(value, 1, high);
}

void repair_page_size(double& width, double& height) {
    width = repaired(width, 1.0, 15000.0, page_width_replacement);
    height = repaired(height, 1.0, 15000.0, page_height_replacement);
}

void repair_setup(model::Setup& s) {
    repair_page_size(s.width, s.height);
    const double longest = std::max(s.width, s.height);
    auto side = [&](double& v) { v = repaired(v, 0.0, longest, 0.0); };
    side(s.margins.top);
    side(s.margins.bottom);
    side(s.margins.inside);
    side(s.margins.outside);
    side(s.gutter);
    for (model::Insets* insets : {&s.bleed, &s.slug}) {
        side(insets->top);
        side(insets->left);
        side(insets->bottom);
        side(insets->right);
    }
    s.columns = clamped_count<std::uint16_t>(s.columns, 100);
    s.baseline_grid.increment = repaired(s.baseline_grid.increment, 1.0, 1000.0, 12.0);
    s.baseline_grid.start = repaired(s.baseline_grid.start, 0.0, longest, 36.0);
}

void repair_guides(std::vector<model::Guide>& guides) {
    std::erase_if(guides,
                  [](const model::Guide& g) { return !std::isfinite(g.at) || std::abs(g.at) > world; });
    if (guides.size() > max_guides) guides.resize(max_guides);
}

bool transform_usable(const model::Affine& t) {
    for (double v : {t.a, t.b, t.c, t.d, t.e, t.f}) {
        if (!std::isfinite(v) || std::abs(v) > world) return false;
    }
    return std::abs(t.determinant()) > 1e-12;
}

bool path_too_long(const model::Shape& shape) {
    const auto* path = std::get_if<model::Path>(&shape);
    return path && path->elements.size() > max_path_elements;
}

void repair_fade(model::Fade& fade) {
    fade.start = repaired(fade.start, 0.0f, 1.0f, 0.0f);
    fade.end = repaired(fade.end, 0.0f, 1.0f, 1.0f);
    if (fade.on && fade.start < fade.end) {
        if (!std::isfinite(fade.angle)) {
            fade.angle = 0.0;
        } else {
            double angle = std::fmod(fade.angle, 360.0);
            if (angle < 0.0) angle += 360.0;
            // A tiny negative angle rounds up to 360 itself, which lies outside the range.
            fade.angle = angle >= 360.0 ? 0.0 : angle;
        }
    } else {
        fade = model::Fade{false, 0.0f, 1.0f, 0.0};
    }
}

void repair_appearance(model::Appearance& a) {
    if (a.stroke) a.stroke->width = repaired(a.stroke->width, 0.0, 1000.0, 1.0);
    if (a.corner_radius) *a.corner_radius = repaired(*a.corner_radius, 0.0, 15000.0, 0.0);
    if (a.opacity && !std::isfinite(*a.opacity)) *a.opacity = 1.0f;
    if (a.feather) *a.feather = repaired(*a.feather, 0.0, 500.0, 0.0);
    if (a.shadow) {
        a.shadow->x = repaired(a.shadow->x, -500.0, 500.0, 0.0);
        a.shadow->y = repaired(a.shadow->y, -500.0, 500.0, 0.0);
        a.shadow->blur = repaired(a.shadow->blur, 0.0, 500.0, 0.0);
        a.shadow->opacity = repaired(a.shadow->opacity, 0.0f, 1.0f, 0.0f);
    }
    if (a.fade) repair_fade(*a.fade);
}

void repair_kind(model::ItemKind& kind) {
    if (auto* text = std::get_if<model::TextFrame>(&kind)) {
        text->columns = clamped_count<std::uint16_t>(text->columns, 100);
        text->gutter = repaired(text->gutter, 0.0, 15000.0, 12.0);
        if (text->path) {
            text->path->start = repaired(text->path->start, 0.0, 1.0, 0.0);
            text->path->shift = repaired(text->path->shift, -1000.0, 1000.0, 0.0);
        }
    } else if (auto* image = std::get_if<model::ImageFrame>(&kind)) {
        if (!std::isfinite(image->offset.x) || !std::isfinite(image->offset.y)) image->offset = {0.0, 0.0};
        if (!(std::isfinite(image->scale) && image->scale > 1e-6 && image->scale < 1e6)) image->scale = 1.0;
    } else if (auto* shape = std::get_if<model::Shape>(&kind)) {
        if (auto* polygon = std::get_if<model::Polygon>(shape)) {
            polygon->sides = std::clamp<std::uint16_t>(polygon->sides, 3, 100);
            polygon->star_inset = repaired(polygon->star_inset, 0.0, 0.99, 0.0);
        } else if (path_too_long(*shape)) {
            std::get<model::Path>(*shape).elements.clear();
        }
    }
}

std::expected<void, LimitError> check_item(model::Item& item, std::size_t level,
                                           const std::unordered_set<model::Id>& layers,
                                           model::Id default_layer, std::size_t& item_count) {
    if (++item_count > max_items) return fail(Kind::TooManyItems);
    model::Rect& b = item.bounds;
    for (double* v : {&b.x0, &b.y0, &b.x1, &b.y1}) *v = repaired(*v, -world, world, 0.0);
    if (b.x0 > b.x1) std::swap(b.x0, b.x1);
    if (b.y0 > b.y1) std::swap(b.y0, b.y1);
    if (!transform_usable(item.transform)) item.transform = model::Affine::identity();
    if (!layers.contains(item.layer)) item.layer = default_layer;
    if (item.frame_shape && path_too_long(*item.frame_shape)) item.frame_shape.reset();
    repair_kind(item.kind);
    if (auto* group = model::as_group(item)) {
        if (auto checked = check_items(group->items, level + 1, layers, default_layer, item_count); !checked)
            return checked;
    }
    repair_appearance(item.appearance);
    return {};
}

template <typename Visit>
void each_item(std::vector<model::Item>& items, Visit& visit) {
    for (model::Item& item : items) {
        visit(item);
        if (auto* group = model::as_group(item)) each_item(group->items, visit);
    }
}

template <typename Visit>
void each_item(const std::vector<model::Item>& items, Visit& visit) {
    for (const model::Item& item : items) {
        visit(item);
        if (const auto* group = model::as_group(item)) each_item(group->items, visit);
    }
}

// Page items in page order, then each template's left and right side, each group's children right after it.
template <typename Visit>
void each_placed_item(model::Document& document, Visit visit) {
    for (model::Page& page : document.pages.make_mut_all()) each_item(page.items.make_mut(), visit);
    for (model::Master& master : document.masters) {
        each_item(master.left.items.make_mut(), visit);
        each_item(master.right.items.make_mut(), visit);
    }
}

template <typename Visit>
void each_placed_item(const model::Document& document, Visit visit) {
    for (const model::Page& page : document.pages) each_item(*page.items, visit);
    for (const model::Master& master : document.masters) {
        each_item(*master.left.items, visit);
        each_item(*master.right.items, visit);
    }
}

std::size_t swatch_count(const model::SwatchBook& book) {
    std::size_t count = book.swatches.size();
    for (const model::SwatchGroup& group : book.groups) count += group.swatches.size();
    return count;
}

bool too_many_parts(const model::Document& d) {
    const model::StyleSheet& sheet = d.styles.sheet;
    return d.masters.size() > max_templates || d.layers.size() > max_layers ||
           d.stories.size() > max_stories || swatch_count(d.swatches) > max_swatches ||
           d.sections.size() > max_sections || sheet.paragraph_styles.size() > max_styles ||
           sheet.character_styles.size() > max_styles || d.styles.objects.size() > max_styles;
}

void make_item_ids_unique(model::Document& document, model::Id largest) {
    model::Id counter = largest + 1;
    std::unordered_set<model::Id> seen;
    each_placed_item(document, [&](model::Item& item) {
        if (seen.contains(item.id)) {
            item.id = counter++;
            seen.insert(item.id);
        } else {
            seen.insert(item.id);
        }
    });
}

void repair_sections(model::Document& document) {
    const std::size_t pages = document.pages.size();
    std::erase_if(document.sections, [&](const model::Section& s) { return s.start >= pages; });
    for (model::Section& s : document.sections)
        s.first_number = std::clamp<std::uint32_t>(s.first_number, 1, 1000000);
}

bool is_anchored_text_frame(const model::Run& run) {
    if (!run.special) return false;
    const auto* object = std::get_if<model::AnchoredObject>(&*run.special);
    return object && model::as_text_frame(*object->item);
}

struct ItemContext {
    const std::unordered_set<model::Id>& layers;
    model::Id default_layer;
    std::size_t& item_count;
};

std::expected<void, LimitError> check_paragraph(model::Para& para, ItemContext& context) {
    std::erase_if(para.runs, is_anchored_text_frame);
    for (model::Run& run : para.runs) {
        if (!run.special) continue;
        model::RunSpecial& special = *run.special;
        if (auto* anchor = std::get_if<model::Anchor>(&special)) {
            anchor->name = truncate_chars(anchor->name, max_name_chars);
        } else if (auto* term = std::get_if<model::IndexTerm>(&special)) {
            term->term = truncate_chars(term->term, max_name_chars);
        } else if (auto* cross = std::get_if<model::CrossRef>(&special)) {
            if (auto* target = std::get_if<model::Anchor>(&cross->target))
                target->name = truncate_chars(target->name, max_name_chars);
            else
                std::get<model::HeadingTarget>(cross->target).text =
                    truncate_chars(std::get<model::HeadingTarget>(cross->target).text, max_name_chars);
            cross->template_ = truncate_chars(cross->template_, max_template_chars);
            cross->missing = truncate_chars(cross->missing, max_template_chars);
        } else if (auto* object = std::get_if<model::AnchoredObject>(&special)) {
            // Checked as a list of one item one level down.
            if (auto checked =
                    check_item(*object->item, 1, context.layers, context.default_layer, context.item_count);
                !checked)
                return checked;
        }
    }
    return {};
}

std::expected<void, LimitError> check_table(model::Table& table) {
    if (table.columns.size() > max_table_columns || table.rows.size() > max_table_rows)
        return fail(Kind::TableTooLarge);
    for (double& width : table.columns) width = repaired(width, 1.0, 15000.0, 18.0);
    for (double& height : table.rows) height = repaired(height, 1.0, 15000.0, 18.0);
    const std::uint64_t rows = table.rows.size();
    const std::uint64_t columns = table.columns.size();
    std::erase_if(table.cells, [&](const model::Cell& c) { return c.row >= rows || c.column >= columns; });
    for (model::Cell& cell : table.cells) {
        cell.row_span = std::clamp<std::uint64_t>(cell.row_span, 1, rows - cell.row);
        cell.column_span = std::clamp<std::uint64_t>(cell.column_span, 1, columns - cell.column);
    }
    table.header_rows = std::min(table.header_rows, rows);
    table.footer_rows = std::min(table.footer_rows, rows - table.header_rows);
    table.space = repaired(table.space, 0.0, 15000.0, 4.0);
    return {};
}

std::expected<void, LimitError> check_story(model::Story& story, const std::unordered_set<model::Id>& items,
                                            std::unordered_set<model::Id>& claimed, ItemContext& context,
                                            ReadFacts facts) {
    std::erase_if(story.frames,
                  [&](model::Id frame) { return !items.contains(frame) || !claimed.insert(frame).second; });
    if (story.frames.size() > max_story_frames) story.frames.resize(max_story_frames);
    // Only tables and runs holding an object have anything to repair; walking a long text that has
    // neither would only touch all of it for nothing.
    if (facts.plain_text) return {};

    for (model::Block& block : story.blocks.make_mut_all()) {
        if (auto* para = std::get_if<model::Para>(&block)) {
            if (auto checked = check_paragraph(*para, context); !checked) return checked;
        } else {
            for (model::Cell& cell : std::get<model::Table>(block).cells) {
                for (model::Para& para : cell.paragraphs) {
                    if (auto checked = check_paragraph(para, context); !checked) return checked;
                }
            }
        }
    }
    for (model::Block& block : story.blocks.make_mut_all()) {
        if (auto* table = std::get_if<model::Table>(&block)) {
            if (auto checked = check_table(*table); !checked) return checked;
        }
    }
    return {};
}

}  // namespace

std::size_t block_count(const model::Document& d) {
    std::size_t count = 0;
    for (const auto& story : d.stories) count += story->blocks.size();
    return count;
}

std::string LimitError::to_string() const {
    switch (kind_) {
        case Kind::TooManyPages:
            return "too many pages";
        case Kind::TooManyParts:
            return "too many parts";
        case Kind::TooMuchText:
            return "too much text";
        case Kind::GroupsNestTooDeep:
            return "groups nest too deep";
        case Kind::TooManyItems:
            return "too many items";
        case Kind::IdsDoNotHoldTogether:
            return "ids do not hold together";
        case Kind::TableTooLarge:
            return "a table is too large";
    }
    return "over a limit";
}

std::expected<void, LimitError> check_items(std::vector<model::Item>& items, std::size_t level,
                                            const std::unordered_set<model::Id>& layers,
                                            model::Id default_layer, std::size_t& item_count) {
    if (level > max_item_level) return fail(Kind::GroupsNestTooDeep);
    for (model::Item& item : items) {
        if (auto checked = check_item(item, level, layers, default_layer, item_count); !checked)
            return checked;
    }
    return {};
}

std::expected<model::Id, LimitError> check_ids(const model::Document& document) {
    model::Id largest = 0;
    auto see = [&](model::Id id) { largest = std::max(largest, id); };
    each_placed_item(document, [&](const model::Item& item) { see(item.id); });
    for (const model::Master& master : document.masters) see(master.id);
    for (const auto& story : document.stories) see(story->id);
    for (const model::Layer& layer : document.layers) see(layer.id);
    for (const model::PictureAsset& asset : document.assets) see(asset.id);
    if (largest >= max_next_id || document.next_id > max_next_id) return fail(Kind::IdsDoNotHoldTogether);
    return largest;
}

std::expected<void, LimitError> check_document(model::Document& document) {
    return check_document(document, ReadFacts{});
}

std::expected<void, LimitError> check_document(model::Document& document, ReadFacts facts) {
    if (document.pages.size() > max_pages) return fail(Kind::TooManyPages);
    if (too_many_parts(document)) return fail(Kind::TooManyParts);
    if (block_count(document) > max_blocks) return fail(Kind::TooMuchText);

    repair_setup(document.setup);

    if (document.layers.empty()) {
        model::Layer layer;
        layer.id = model::take_id(document);
        layer.name = "Layer 1";
        layer.color = "#4f7cff";
        document.layers.push_back(std::move(layer));
    }
    if (document.pages.empty()) {
        model::Page page;
        if (!document.masters.empty()) page.master = document.masters.front().id;
        document.pages.push_back(std::move(page));
    }

    std::unordered_set<model::Id> layers;
    for (const model::Layer& layer : document.layers) layers.insert(layer.id);
    std::unordered_set<model::Id> templates;
    for (const model::Master& master : document.masters) templates.insert(master.id);
    const model::Id default_layer = document.layers.front().id;
    std::size_t item_count = 0;

    for (model::Page& page : document.pages.make_mut_all()) {
        if (auto checked = check_items(page.items.make_mut(), 0, layers, default_layer, item_count); !checked)
            return checked;
        if (page.size) repair_page_size(page.size->width, page.size->height);
        repair_guides(page.guides);
        if (page.master && !templates.contains(*page.master)) page.master.reset();
    }
    for (model::Master& master : document.masters) {
        if (master.based_on && !templates.contains(*master.based_on)) master.based_on.reset();
        for (model::MasterPage* side : {&master.left, &master.right}) {
            if (auto checked = check_items(side->items.make_mut(), 0, layers, default_layer, item_count);
                !checked)
                return checked;
            repair_guides(side->guides);
        }
    }

    BASE_TRY_INTO(largest, check_ids(document));
    make_item_ids_unique(document, *largest);
    repair_sections(document);

    std::unordered_set<model::Id> placed;
    each_placed_item(std::as_const(document), [&](const model::Item& item) { placed.insert(item.id); });
    std::unordered_set<model::Id> claimed;
    ItemContext context{layers, default_layer, item_count};
    for (auto& story : document.stories.make_mut_all()) {
        if (auto checked = check_story(story.make_mut(), placed, claimed, context, facts); !checked)
            return checked;
    }

    largest = check_ids(document);
    if (!largest) return std::unexpected(largest.error());
    if (document.next_id <= *largest) document.next_id = *largest + 1;
    return {};
}

}  // namespace doc_format
