#include "pdf_engine/pdf_export.hpp"

#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "base/fatal.hpp"
#include "base/try.hpp"
#include "layout/compose/frame_queries.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/text_frame_scene.hpp"
#include "pdf_engine/page_pipeline.hpp"
#include "pdf_engine/pdf_page_writer.hpp"
#include "pdf_engine/pdf_writer.hpp"
#include "pdf_engine/scene_pdf.hpp"

namespace pdf_engine {

namespace {

using namespace layout;
using geometry::Affine;
using model::ExportError;

void transform_paint(scene::ScenePaint& paint, const Affine& t) {
    // Gradient ends are page coordinates too, so they move with the path they fill.
    if (auto* gradient = std::get_if<scene::GradientPaint>(&paint)) {
        gradient->start = t.apply(gradient->start);
        gradient->end = t.apply(gradient->end);
    }
}

double lower(double bound, double value) {
    return std::isnan(value) ? bound : std::min(bound, value);
}
double higher(double bound, double value) {
    return std::isnan(value) ? bound : std::max(bound, value);
}

bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

ExportError export_error(PdfExportError error) {
    switch (error) {
        case PdfExportError::NoPages:
            return ExportError::NoPages;
        case PdfExportError::TooManyPages:
            return ExportError::TooManyPages;
        case PdfExportError::FontNotEmbedded:
            return ExportError::FontNotEmbedded;
        case PdfExportError::NeedsCmykProfile:
            return ExportError::PdfxNeedsCmykProfile;
        case PdfExportError::NeedsDate:
            return ExportError::PdfxNeedsCreationDate;
    }
    base::fatal("a PDF export error of no known kind");
}

}  // namespace

void transform_scene_node(scene::SceneNode& node, const Affine& t) {
    if (auto* path = std::get_if<scene::PathNode>(&node)) {
        path->path = geometry::transformed(path->path, t);
        if (path->fill) transform_paint(*path->fill, t);
        if (path->stroke) transform_paint(path->stroke->paint, t);
    } else if (auto* run = std::get_if<scene::GlyphRunNode>(&node)) {
        run->transform = t * run->transform;
    } else if (auto* picture = std::get_if<scene::PictureNode>(&node)) {
        picture->placement = t * picture->placement;
        if (picture->clip) picture->clip = geometry::transformed(*picture->clip, t);
    } else if (auto* group = std::get_if<scene::GroupNode>(&node)) {
        if (group->clip) group->clip = geometry::transformed(*group->clip, t);
        for (scene::SceneNode& child : group->children) transform_scene_node(child, t);
    } else if (auto* link = std::get_if<scene::LinkNode>(&node)) {
        const geometry::Rect& a = link->area;
        const geometry::Point corners[] = {
            t.apply(geometry::Point{a.x0, a.y0}), t.apply(geometry::Point{a.x1, a.y0}),
            t.apply(geometry::Point{a.x0, a.y1}), t.apply(geometry::Point{a.x1, a.y1})};
        geometry::Rect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const geometry::Point& p : corners) {
            box.x0 = lower(box.x0, p.x);
            box.y0 = lower(box.y0, p.y);
            box.x1 = higher(box.x1, p.x);
            box.y1 = higher(box.y1, p.y);
        }
        link->area = box;
    }
}

std::vector<std::vector<std::size_t>> export_spreads(const model::Document& document,
                                                     const std::vector<std::uint64_t>& pages, bool spreads) {
    const std::size_t count = document.pages.size();
    std::vector<std::size_t> listed;
    if (pages.empty()) {
        for (std::size_t i = 0; i < count; ++i) listed.push_back(i);
    } else {
        for (std::uint64_t page : pages)
            if (page < count) listed.push_back(static_cast<std::size_t>(page));
    }
    std::vector<std::vector<std::size_t>> out;
    if (!spreads) {
        for (std::size_t page : listed) out.push_back({page});
        return out;
    }
    const std::set<std::size_t> wanted(listed.begin(), listed.end());
    for (const auto& spread : model::page_spreads(document.setup.facing, count)) {
        std::vector<std::size_t> kept;
        for (std::size_t page : spread)
            if (wanted.contains(page)) kept.push_back(page);
        if (!kept.empty()) out.push_back(std::move(kept));
    }
    return out;
}

std::expected<std::string, ExportError> export_pdf(const model::Document& document,
                                                   const std::vector<compose::ComposedStory>& composition,
                                                   PdfOptions options) {
    const PdfPart part{&document, &composition, options.pages, std::nullopt};
    return export_pdf_parts(std::span(&part, 1), document.info, std::move(options));
}

namespace {

namespace cm = color_management;

// The colours of the file: the CMYK they convert to and, for a named output profile, the PDF/X
// settings that declare it.
struct OutputTarget {
    cm::ContextPtr target;
    std::optional<PdfXSettings> pdfx;
};

std::expected<OutputTarget, ExportError> output_target(const PdfOptions& options) {
    OutputTarget out;
    // Without an intent colours are not converted: the default profile is read once a CMYK one is drawn.
    if (std::holds_alternative<std::monostate>(options.output_intent)) return out;
    if (const auto* context = std::get_if<cm::ContextPtr>(&options.output_intent)) {
        if (!*context || (*context)->channels != cm::ChannelKind::Cmyk)
            return std::unexpected(ExportError::ProfileNotCmykFile);
        out.target = *context;
    } else {
        const auto& profile = std::get<OutputProfile>(options.output_intent);
        if (!profile.context || !profile.context->icc_data ||
            profile.context->channels != cm::ChannelKind::Cmyk)
            return std::unexpected(ExportError::ProfileNotCmykFile);
        out.target = profile.context;
        out.pdfx = PdfXSettings{profile.condition.empty() ? profile.context->name : profile.condition,
                                profile.context->icc_data};
    }
    return out;
}

// Each part's pages follow the part before; a part's own page references map into its run.
struct Spread {
    std::size_t part = 0;
    std::vector<std::size_t> pages;
};
struct Runs {
    std::vector<Spread> spreads;
    std::vector<std::shared_ptr<const std::map<std::uint64_t, std::uint64_t>>> page_maps;
    std::vector<std::size_t> first_spread;
    std::vector<std::unique_ptr<const scene::ComposedText>> texts;
};

Runs lay_out_runs(std::span<const PdfPart> parts, bool spreads) {
    Runs runs;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        std::map<std::uint64_t, std::uint64_t> page_map;
        runs.first_spread.push_back(runs.spreads.size());
        for (auto& pages : export_spreads(*parts[p].document, parts[p].pages, spreads)) {
            for (std::size_t page : pages) page_map[page] = runs.spreads.size();
            runs.spreads.push_back({p, std::move(pages)});
        }
        runs.page_maps.push_back(
            std::make_shared<const std::map<std::uint64_t, std::uint64_t>>(std::move(page_map)));
        runs.texts.push_back(
            std::make_unique<const scene::ComposedText>(*parts[p].document, *parts[p].composition));
    }
    return runs;
}

struct SpreadLook {
    bool crop_marks = false;
    bool links = false;
    bool bleed = false;
};

// One page of the file, drawn on its own; the scenes are gone once its nodes are made.
PdfPage draw_spread(std::span<const PdfPart> parts, const Runs& runs, const Spread& spread, SpreadLook look,
                    ExportContext& page_context) {
    const model::Document& document = *parts[spread.part].document;
    const scene::ComposedText& text = *runs.texts[spread.part];
    page_context.page_map = runs.page_maps[spread.part];
    PdfPage out;
    out.crop_marks = look.crop_marks;
    double x = 0, height = 0;
    PdfRect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (std::size_t page : spread.pages) {
        scene::PageScene drawn = scene::draw_page_items(document, text, page, true);
        if (x != 0)
            for (scene::SceneNode& node : drawn.nodes) transform_scene_node(node, Affine::translate(x, 0));
        emit_scene_nodes(page_context, std::move(drawn.nodes), look.links, out.nodes);
        const model::PageSize size = model::page_size(document, page);
        geometry::Rect rect{x, 0, x + size.width, size.height};
        if (look.bleed) {
            const geometry::Rect own = scene::page_bleed_box(document, page, size.width, size.height);
            rect = {own.x0 + x, own.y0, own.x1 + x, own.y1};
        }
        box = {lower(box.x0, rect.x0), lower(box.y0, rect.y0), higher(box.x1, rect.x1),
               higher(box.y1, rect.y1)};
        height = std::max(height, drawn.height);
        x += drawn.width;
    }
    out.width = x;
    out.height = height;
    out.bleed = box;
    out.extent = box;
    return out;
}

// Pages are drawn and written on the pool and taken in page order: fonts and pictures are numbered
// by first use in the file and shared resources by the page writer, whatever the number of threads.
// A page's nodes and content are dropped once it is taken; the file keeps its compressed stream.
void write_pages(std::span<const PdfPart> parts, const Runs& runs, SpreadLook look, ExportContext& context,
                 PdfPageWriter& writer) {
    struct Slot {
        std::size_t index = 0;
        ExportContext context;
        PdfPage page;
        PdfResources resources;
        PageDraft draft;
    };
    std::mutex taking;  // the export's context and the writer's resources, between the in-order steps
    const auto threads = static_cast<std::size_t>(std::max(tbb::this_task_arena::max_concurrency(), 1));
    stream_pages<Slot>(
        runs.spreads.size(), 2 * threads + 2,
        [&](Slot& slot) {
            slot.context = page_context(context);
            slot.page = draw_spread(parts, runs, runs.spreads[slot.index], look, slot.context);
        },
        [&](Slot& slot) {
            const std::lock_guard lock(taking);
            merge_page_context(context, slot.context, slot.page.nodes);
            slot.context = ExportContext{};
            slot.resources = writer.page_resources(context.pictures.size());
        },
        [&](Slot& slot) { slot.draft = writer.write(slot.page, std::move(slot.resources)); },
        [&](Slot& slot) {
            const std::lock_guard lock(taking);
            writer.take(std::move(slot.draft), slot.page);
        });
}

// Each titled part's entry, and the headings of every part below it.
void add_outline(std::span<const PdfPart> parts, const Runs& runs, PdfWriteInput& input) {
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const bool titled = parts[p].outline_title.has_value();
        const std::size_t end = p + 1 < parts.size() ? runs.first_spread[p + 1] : runs.spreads.size();
        if (titled && runs.first_spread[p] < end)
            input.outline.push_back({*parts[p].outline_title, runs.first_spread[p], 0.0, 1});
        for (const compose::PlacedHeading& heading :
             compose::collect_styled_paragraphs(*parts[p].composition, *parts[p].document)) {
            const auto page = runs.page_maps[p]->find(heading.page);
            if (page == runs.page_maps[p]->end()) continue;
            const std::uint8_t level =
                titled ? static_cast<std::uint8_t>(std::min(heading.level + 1, 4)) : heading.level;
            input.outline.push_back({heading.text, static_cast<std::size_t>(page->second), heading.y, level});
        }
    }
}

}  // namespace

std::expected<std::string, ExportError> export_pdf_parts(std::span<const PdfPart> parts,
                                                         const model::FileInfo& info, PdfOptions options) {
    BASE_TRY_INTO(target, output_target(options));
    const bool profile_intent = std::holds_alternative<OutputProfile>(options.output_intent);

    ExportContext context;
    context.converts_colors = !std::holds_alternative<std::monostate>(options.output_intent);
    context.srgb = cm::srgb_context();
    context.converter = cm::new_color_converter(context.srgb, target->target, cm::gray_context());
    if (context.converts_colors) context.picture_transform = make_picture_transform(context.converter);
    context.converted_colors = std::make_shared<ConvertedColors>();

    const Runs runs = lay_out_runs(parts, options.spreads);
    if (!runs.page_maps.empty()) context.page_map = runs.page_maps.front();

    const SpreadLook look{options.crop_marks, options.live_links && !profile_intent,
                          options.include_bleed || profile_intent};
    PdfPageWriter writer(context.fonts, target->pdfx.has_value());
    write_pages(parts, runs, look, context, writer);

    PdfWriteInput input;
    if (options.bookmarks) add_outline(parts, runs, input);
    if (profile_intent && context.picture_failure) return std::unexpected(ExportError::PictureNotConverted);

    input.fonts = context.fonts;
    input.images = std::move(context.pictures);
    input.title = blank(info.title) ? options.fallback_title : info.title;
    input.author = info.author;
    input.language = info.language;
    input.creator = std::move(options.creator);
    input.date = options.creation_date;
    input.pdfx = std::move(target->pdfx);
    if (auto problem = check_write_input(runs.spreads.size(), input))
        return std::unexpected(export_error(*problem));
    auto written = writer.finish(input);
    if (!written) return std::unexpected(export_error(written.error()));
    return std::move(*written);
}

}  // namespace pdf_engine
