#include "layout/idml/idml_keep.hpp"

#include "docimport/xml_tree.hpp"
#include "layout/idml/idml_xml.hpp"

namespace layout::idml {

IdmlKeepNamed read_idml_keep_named(pugi::xml_node element, const IdmlKeepNamed& under) {
    IdmlKeepNamed named = under;
    named.any = false;
    const auto count = [&](const char* name, std::optional<std::uint8_t>& into) {
        const auto text = idml_attribute(element, name);
        if (!text) return;
        named.any = true;
        if (const auto value = docimport::parse_unsigned(*text, 255))
            into = static_cast<std::uint8_t>(*value);
    };
    const auto flag = [&](const char* name, std::optional<bool>& into) {
        const auto text = idml_attribute(element, name);
        if (!text) return;
        named.any = true;
        into = *text == "true";
    };
    count("KeepWithNext", named.with_next);
    flag("KeepLinesTogether", named.lines_together);
    flag("KeepAllLinesTogether", named.all_lines);
    count("KeepFirstLines", named.first_lines);
    count("KeepLastLines", named.last_lines);
    return named;
}

layout::model::Keep idml_keep_from(const IdmlKeepNamed& named) {
    const bool lines = named.lines_together.value_or(true);
    return {named.with_next.value_or(0), lines && named.all_lines.value_or(false),
            lines ? named.last_lines.value_or(1) : std::uint8_t{1},
            lines ? named.first_lines.value_or(1) : std::uint8_t{1}};
}

}  // namespace layout::idml
