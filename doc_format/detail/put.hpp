#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "doc_format/detail/json_out.hpp"
#include "doc_format/saved_gradient.hpp"
#include "layout/model/document.hpp"

// The record writers, each instantiated for ByteOut and ValueOut.
namespace doc_format::detail {

namespace model = layout::model;

template <typename Out>
void put_process(Out& out, const model::Process& process);
template <typename Out>
void put_color(Out& out, const model::Color& color);
template <typename Out>
void put_color_ref(Out& out, const model::ColorRef& reference);
template <typename Out>
void put_paint(Out& out, const model::Paint& paint);
template <typename Out>
void put_saved_gradients(Out& out, const std::vector<Saved>& list);
template <typename Out>
void put_swatch_book(Out& out, const model::SwatchBook& book);

template <typename Out>
void put_insets(Out& out, const model::Insets& insets);
template <typename Out>
void put_link(Out& out, const model::Link& link);
template <typename Out>
void put_shape(Out& out, const model::Shape& shape);
template <typename Out>
void put_appearance(Out& out, const model::Appearance& appearance);
template <typename Out>
void put_overrides(Out& out, std::optional<model::Id> overrides);
template <typename Out>
void put_item(Out& out, const model::Item& item);
template <typename Out>
void put_items(Out& out, const std::vector<model::Item>& items);

template <typename Out>
void put_para_props(Out& out, const model::ParaProps& props);
template <typename Out>
void put_char_props(Out& out, const model::CharProps& props);
template <typename Out>
void put_cell_props(Out& out, const model::CellProps& props);
template <typename Out>
void put_list(Out& out, const model::List& list);
template <typename Out>
void put_para_decor(Out& out, const model::ParaDecor& decor);
template <typename Out>
void put_styles(Out& out, const model::Styles& styles);

template <typename Out>
void put_para(Out& out, const model::Para& para);
template <typename Out>
void put_story(Out& out, const model::Story& story);

template <typename Out>
void put_document(Out& out, const model::Document& document);

// The members of `extra` after a record's own keys. A member named like one of the record's own keys
// is left out: the record's field is what the reader takes, and a second member of that name would
// make the file unreadable.
template <typename Out>
void put_extra(Out& out, const model::Extra& extra, std::span<const std::string_view> own_keys) {
    for (const auto& [name, value] : extra) {
        bool own = false;
        for (std::string_view k : own_keys) own = own || k == name;
        if (own) continue;
        out.any_key(name);
        out.value(value);
    }
}

// The two instantiations every writer file provides.
#define DOC_FORMAT_INSTANTIATE(function, ...)               \
    template void function<ByteOut>(ByteOut&, __VA_ARGS__); \
    template void function<ValueOut>(ValueOut&, __VA_ARGS__)

}  // namespace doc_format::detail
