#include "doc_format/detail/put.hpp"
#include "doc_format/variant_names.hpp"

namespace doc_format::detail {
namespace {

template <typename Out>
void component(Out& out, std::string_view name, float value) {
    out.key(name);
    out.number(finite_or(value, 0.0));
}

template <typename Out>
void swatches(Out& out, const std::vector<model::Swatch>& list) {
    out.begin_array();
    for (const model::Swatch& swatch : list) {
        out.begin_object();
        out.key("id");
        out.integer(swatch.id);
        out.key("name");
        out.text(swatch.name);
        out.key("color");
        put_color(out, swatch.color);
        out.key("global");
        out.boolean(swatch.global);
        out.key("locked");
        out.boolean(swatch.locked);
        out.end_object();
    }
    out.end_array();
}

}  // namespace

template <typename Out>
void put_process(Out& out, const model::Process& process) {
    out.begin_object();
    out.key("model");
    out.text(names::process_model[process.index()]);
    if (const auto* rgb = std::get_if<model::Rgb>(&process)) {
        component(out, "r", rgb->r);
        component(out, "g", rgb->g);
        component(out, "b", rgb->b);
    } else if (const auto* cmyk = std::get_if<model::Cmyk>(&process)) {
        component(out, "c", cmyk->c);
        component(out, "m", cmyk->m);
        component(out, "y", cmyk->y);
        component(out, "k", cmyk->k);
    } else if (const auto* lab = std::get_if<model::Lab>(&process)) {
        component(out, "l", lab->l);
        component(out, "a", lab->a);
        component(out, "b", lab->b);
    } else {
        component(out, "v", std::get<model::Gray>(process).v);
    }
    out.end_object();
}

template <typename Out>
void put_color(Out& out, const model::Color& color) {
    if (const auto* process = std::get_if<model::Process>(&color)) {
        put_process(out, *process);
        return;
    }
    const auto& spot = std::get<model::Spot>(color);
    out.begin_object();
    out.key("name");
    out.text(spot.name);
    out.key("tint");
    out.number(finite_or(spot.tint, 0.0));
    out.key("alternate");
    put_process(out, spot.alternate);
    out.end_object();
}

template <typename Out>
void put_color_ref(Out& out, const model::ColorRef& reference) {
    out.begin_object();
    if (const auto* swatch = std::get_if<model::SwatchRef>(&reference)) {
        out.key("Swatch");
        out.integer(swatch->id);
    } else {
        out.key("Color");
        put_color(out, std::get<model::Color>(reference));
    }
    out.end_object();
}

template <typename Out>
void put_paint(Out& out, const model::Paint& paint) {
    if (std::holds_alternative<model::NoPaint>(paint)) {
        out.text("None");
        return;
    }
    out.begin_object();
    if (const auto* solid = std::get_if<model::Solid>(&paint)) {
        out.key("Solid");
        out.begin_object();
        out.key("color");
        put_color_ref(out, solid->color);
        out.key("tint");
        out.number(finite_or(solid->tint, 0.0));
        out.end_object();
    } else {
        const auto& gradient = std::get<model::Gradient>(paint);
        out.key("Gradient");
        out.begin_object();
        out.key("kind");
        out.text(names::of(names::gradient_kind, gradient.kind));
        out.key("angle");
        out.number(finite_or(gradient.angle, 0.0));
        out.key("stops");
        out.begin_array();
        for (const model::GradientStop& stop : gradient.stops) {
            out.begin_object();
            out.key("at");
            out.number(finite_or(stop.at, 0.0));
            out.key("color");
            put_color_ref(out, stop.color);
            out.end_object();
        }
        out.end_array();
        out.end_object();
    }
    out.end_object();
}

template <typename Out>
void put_saved_gradients(Out& out, const std::vector<Saved>& list) {
    out.begin_array();
    for (const Saved& saved : list) {
        out.begin_object();
        out.key("name");
        out.text(saved.name);
        out.key("paint");
        put_paint(out, saved.paint);
        out.end_object();
    }
    out.end_array();
}

template <typename Out>
void put_swatch_book(Out& out, const model::SwatchBook& book) {
    out.begin_object();
    out.key("swatches");
    swatches(out, book.swatches);
    out.key("groups");
    out.begin_array();
    for (const model::SwatchGroup& group : book.groups) {
        out.begin_object();
        out.key("name");
        out.text(group.name);
        out.key("swatches");
        swatches(out, group.swatches);
        out.end_object();
    }
    out.end_array();
    out.key("next_id");
    out.integer(book.next_id);
    out.end_object();
}

DOC_FORMAT_INSTANTIATE(put_process, const model::Process&);
DOC_FORMAT_INSTANTIATE(put_color, const model::Color&);
DOC_FORMAT_INSTANTIATE(put_color_ref, const model::ColorRef&);
DOC_FORMAT_INSTANTIATE(put_paint, const model::Paint&);
DOC_FORMAT_INSTANTIATE(put_saved_gradients, const std::vector<Saved>&);
DOC_FORMAT_INSTANTIATE(put_swatch_book, const model::SwatchBook&);

}  // namespace doc_format::detail
