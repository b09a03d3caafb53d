#pragma once

#include <cmath>
#include <expected>
#include <limits>
#include <string>

#include "base/json_write.hpp"
#include "doc_format/write_error.hpp"
#include "layout/model/document.hpp"

namespace doc_format::fixtures {

namespace model = layout::model;

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

inline std::string compact(const base::json::Value& value) {
    return base::json::write_compact(value);
}

inline std::string compact(const std::expected<base::json::Value, WriteError>& value) {
    return value ? base::json::write_compact(*value) : "error: " + value.error().to_string();
}

inline model::Item rectangle(model::Id id, model::Id layer) {
    model::Item item;
    item.id = id;
    item.layer = layer;
    item.kind = model::Shape{model::Rectangle{}};
    item.bounds = {0.0, 0.0, 10.0, 10.0};
    return item;
}

inline model::Para plain_para(std::string text) {
    model::Para para;
    para.runs.push_back(model::Run{std::move(text), std::nullopt, {}, std::nullopt, std::nullopt});
    return para;
}

inline model::Item text_frame(model::Id id, model::Id story) {
    model::Item item;
    item.id = id;
    item.kind = model::TextFrame{story, 1, 12.0, model::VerticalAlign::Top, false, false, std::nullopt};
    item.bounds = {0.0, 0.0, 100.0, 100.0};
    return item;
}

// A document that reaches every record and variant the writers know.
model::Document rich_document();

}  // namespace doc_format::fixtures
