#include "doc_format/color_json.hpp"
#include "doc_format/detail/put.hpp"
#include "doc_format/document_json.hpp"
#include "doc_format/item_json.hpp"
#include "doc_format/story_json.hpp"
#include "doc_format/style_json.hpp"

namespace doc_format {

using base::json::Value;
using detail::build_value;
using detail::ValueOut;
namespace model = layout::model;

Value process_to_json(const model::Process& colour) {
    return *build_value([&](ValueOut& out) { detail::put_process(out, colour); });
}

std::expected<Value, WriteError> color_to_json(const model::Color& colour) {
    return build_value([&](ValueOut& out) { detail::put_color(out, colour); });
}

std::expected<Value, WriteError> color_ref_to_json(const model::ColorRef& reference) {
    return build_value([&](ValueOut& out) { detail::put_color_ref(out, reference); });
}

std::expected<Value, WriteError> paint_to_json(const model::Paint& paint) {
    return build_value([&](ValueOut& out) { detail::put_paint(out, paint); });
}

std::expected<Value, WriteError> gradients_to_json(const std::vector<Saved>& list) {
    return build_value([&](ValueOut& out) { detail::put_saved_gradients(out, list); });
}

std::expected<Value, WriteError> item_to_json(const model::Item& item) {
    return build_value([&](ValueOut& out) { detail::put_item(out, item); });
}

std::expected<Value, WriteError> items_to_json(const std::vector<model::Item>& items) {
    return build_value([&](ValueOut& out) { detail::put_items(out, items); });
}

Value shape_to_json(const model::Shape& shape) {
    return *build_value([&](ValueOut& out) { detail::put_shape(out, shape); });
}

std::expected<Value, WriteError> appearance_to_json(const model::Appearance& appearance) {
    return build_value([&](ValueOut& out) { detail::put_appearance(out, appearance); });
}

void item_overrides_to_json(Value& object, std::optional<model::Id> overrides) {
    if (overrides)
        object.insert("overrides", Value(*overrides));
    else
        object.insert("overrides", Value());
}

std::expected<Value, WriteError> story_to_json(const model::Story& story) {
    return build_value([&](ValueOut& out) { detail::put_story(out, story); });
}

std::expected<Value, WriteError> para_to_json(const model::Para& para) {
    return build_value([&](ValueOut& out) { detail::put_para(out, para); });
}

std::expected<Value, WriteError> styles_to_json(const model::Styles& styles) {
    return build_value([&](ValueOut& out) { detail::put_styles(out, styles); });
}

Value para_props_to_json(const model::ParaProps& props) {
    return *build_value([&](ValueOut& out) { detail::put_para_props(out, props); });
}

std::expected<Value, WriteError> char_props_to_json(const model::CharProps& props) {
    return build_value([&](ValueOut& out) { detail::put_char_props(out, props); });
}

std::expected<Value, WriteError> cell_props_to_json(const model::CellProps& props) {
    return build_value([&](ValueOut& out) { detail::put_cell_props(out, props); });
}

std::expected<Value, WriteError> document_to_json(const model::Document& document) {
    return build_value([&](ValueOut& out) { detail::put_document(out, document); });
}

std::expected<void, WriteError> write_document_json(const model::Document& document, std::string& out) {
    return detail::build_bytes(out, [&](detail::ByteOut& bytes) { detail::put_document(bytes, document); });
}

}  // namespace doc_format
