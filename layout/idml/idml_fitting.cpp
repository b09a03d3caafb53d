#include "layout/idml/idml_fitting.hpp"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

using layout::model::ImageFit;

namespace {

constexpr std::array<std::pair<ImageFit, std::string_view>, 4> kFittings = {{
    {ImageFit::FillProportionally, "FillProportionally"},
    {ImageFit::FitProportionally, "Proportionally"},
    {ImageFit::Center, "CenterContent"},
    {ImageFit::Stretch, "ContentToFrame"},
}};

}  // namespace

std::string idml_frame_fitting(ImageFit fit) {
    for (const auto& [kind, name] : kFittings) {
        if (kind == fit)
            return fmt::format("<FrameFittingOption AutoFit=\"true\" FittingOnEmptyFrame=\"{}\"/>", name);
    }
    return {};
}

std::optional<ImageFit> read_idml_frame_fitting(pugi::xml_node element) {
    const pugi::xml_node option = idml_child_element(element, "FrameFittingOption");
    if (idml_attribute(option, "AutoFit") != "true") return std::nullopt;
    const auto fitting = idml_attribute(option, "FittingOnEmptyFrame");
    for (const auto& [kind, name] : kFittings)
        if (fitting == name) return kind;
    return std::nullopt;
}

}  // namespace layout::idml
