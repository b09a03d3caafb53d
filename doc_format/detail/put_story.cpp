#include <array>

#include "doc_format/detail/prop_fields.hpp"
#include "doc_format/detail/put.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {
namespace {

constexpr std::array<std::string_view, 3> story_keys = {"id", "blocks", "frames"};
constexpr std::array<std::string_view, 6> para_keys = {"style", "props", "runs", "start", "list", "decor"};

bool any_set(const model::CharProps& c) {
    return props::any_set(props::char_fields, c);
}

bool any_set(const model::ParaProps& p) {
    return props::any_set(props::para_fields, p);
}

bool any_set(const model::ParaDecor& d) {
    return d.rule_above || d.rule_below || d.border || d.shading;
}

// A run is a large record of which the writer reads a few fields spread over many cache lines; asking
// for the next run's lines while this one is written hides much of the memory wait.
void prefetch(const model::Run& run) {
    __builtin_prefetch(run.text.data());
    __builtin_prefetch(&run.style);
    __builtin_prefetch(&run.props->tracking);
    __builtin_prefetch(&run.props->language);
    __builtin_prefetch(&run.props->paint);
    __builtin_prefetch(&run.special);
    __builtin_prefetch(reinterpret_cast<const char*>(&run.special) + sizeof(run.special) - 1);
    __builtin_prefetch(reinterpret_cast<const char*>(&run.link) + sizeof(run.link) - 1);
}

template <typename Out>
void special(Out& out, const model::RunSpecial& s) {
    if (std::holds_alternative<model::SectionMarker>(s)) {
        out.text("SectionMarker");
        return;
    }
    out.begin_object();
    if (const auto* page = std::get_if<model::PageNumber>(&s)) {
        out.key("PageNumber");
        out.text(names::of(names::page_number_kind, page->kind));
    } else if (const auto* variable = std::get_if<model::VariableRef>(&s)) {
        out.key("Variable");
        out.text(variable->name);
    } else if (const auto* anchor = std::get_if<model::Anchor>(&s)) {
        out.key("Anchor");
        out.text(anchor->name);
    } else if (const auto* cross = std::get_if<model::CrossRef>(&s)) {
        out.key("CrossRef");
        out.begin_object();
        out.key("target");
        out.begin_object();
        if (const auto* target = std::get_if<model::Anchor>(&cross->target)) {
            out.key("Anchor");
            out.text(target->name);
        } else {
            out.key("Heading");
            out.text(std::get<model::HeadingTarget>(cross->target).text);
        }
        out.end_object();
        out.key("template");
        out.text(cross->template_);
        out.key("missing");
        out.text(cross->missing);
        out.end_object();
    } else if (const auto* footnote = std::get_if<model::Footnote>(&s)) {
        out.key("Footnote");
        out.text(footnote->text);
    } else if (const auto* object = std::get_if<model::AnchoredObject>(&s)) {
        out.key("Object");
        put_item(out, *object->item);
    } else {
        out.key("IndexTerm");
        out.text(std::get<model::IndexTerm>(s).term);
    }
    out.end_object();
}

template <typename Out>
void run(Out& out, const model::Run& r) {
    out.begin_object();
    out.key("text");
    out.text(r.text);
    if (r.style) {
        out.key("style");
        out.text(*r.style);
    }
    if (any_set(r.props)) {
        out.key("props");
        put_char_props(out, r.props);
    }
    if (r.special) {
        out.key("special");
        special(out, *r.special);
    }
    if (r.link) {
        out.key("link");
        put_link(out, *r.link);
    }
    out.end_object();
}

template <typename Out>
void lengths(Out& out, const std::vector<double>& list) {
    out.begin_array();
    for (double v : list) out.number(finite_or(v, 18.0));
    out.end_array();
}

template <typename Out>
void table(Out& out, const model::Table& t) {
    out.begin_object();
    out.key("columns");
    lengths(out, t.columns);
    out.key("rows");
    lengths(out, t.rows);
    out.key("header_rows");
    out.integer(t.header_rows);
    out.key("footer_rows");
    out.integer(t.footer_rows);
    out.key("cells");
    out.begin_array();
    for (const model::Cell& cell : t.cells) {
        out.begin_object();
        out.key("row");
        out.integer(cell.row);
        out.key("column");
        out.integer(cell.column);
        out.key("row_span");
        out.integer(cell.row_span);
        out.key("column_span");
        out.integer(cell.column_span);
        out.key("paragraphs");
        out.begin_array();
        for (const model::Para& para : cell.paragraphs) put_para(out, para);
        out.end_array();
        if (cell.style) {
            out.key("style");
            out.text(*cell.style);
        }
        out.key("props");
        put_cell_props(out, cell.props);
        out.end_object();
    }
    out.end_array();
    if (t.style) {
        out.key("style");
        out.text(*t.style);
    }
    out.key("space");
    out.number(finite_or(t.space, 4.0));
    out.end_object();
}

}  // namespace

template <typename Out>
void put_para(Out& out, const model::Para& para) {
    out.begin_object();
    if (para.style) {
        out.key("style");
        out.text(*para.style);
    }
    if (any_set(para.props)) {
        out.key("props");
        put_para_props(out, para.props);
    }
    out.key("runs");
    out.begin_array();
    const std::size_t count = para.runs.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 1 < count) prefetch(para.runs[i + 1]);
        run(out, para.runs[i]);
    }
    out.end_array();
    if (para.start != model::ParaStart::Anywhere) {
        out.key("start");
        out.text(names::of(names::para_start, para.start));
    }
    if (para.list) {
        out.key("list");
        if (*para.list)
            put_list(out, **para.list);
        else
            out.null();
    }
    if (any_set(para.decor)) {
        out.key("decor");
        put_para_decor(out, para.decor);
    }
    put_extra(out, para.extra, para_keys);
    out.end_object();
}

template <typename Out>
void put_story(Out& out, const model::Story& story) {
    out.begin_object();
    out.key("id");
    out.integer(story.id);
    out.key("blocks");
    out.begin_array();
    const std::size_t count = story.blocks.size();
    for (std::size_t i = 0; i < count; ++i) {
        const model::Block& block = story.blocks[i];
        if (i + 1 < count) {
            if (const auto* next = std::get_if<model::Para>(&story.blocks[i + 1]);
                next && !next->runs.empty())
                prefetch(next->runs.front());
        }
        out.begin_object();
        if (const auto* para = std::get_if<model::Para>(&block)) {
            out.key("Para");
            put_para(out, *para);
        } else {
            out.key("Table");
            table(out, std::get<model::Table>(block));
        }
        out.end_object();
    }
    out.end_array();
    out.key("frames");
    out.begin_array();
    for (model::Id frame : story.frames) out.integer(frame);
    out.end_array();
    put_extra(out, story.extra, story_keys);
    out.end_object();
}

DOC_FORMAT_INSTANTIATE(put_para, const model::Para&);
DOC_FORMAT_INSTANTIATE(put_story, const model::Story&);

}  // namespace doc_format::detail
