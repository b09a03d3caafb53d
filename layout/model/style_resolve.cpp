#include "layout/model/style_resolve.hpp"

#include <algorithm>

namespace layout::model {

ParaDecor merge_para_decor(const ParaDecor& base, const ParaDecor& override_) {
    ParaDecor out;
    out.rule_above = override_.rule_above ? override_.rule_above : base.rule_above;
    out.rule_below = override_.rule_below ? override_.rule_below : base.rule_below;
    out.border = override_.border ? override_.border : base.border;
    out.shading = override_.shading ? override_.shading : base.shading;
    return out;
}

ResolvedParagraph resolve_style(const Styles& styles, const Para& para) {
    ResolvedParagraph resolved;
    resolved.format = resolve_para_format(styles.sheet, para.style, para.props);

    std::optional<std::uint8_t> toc_level;
    const auto chain = style_chain(styles.sheet.paragraph_styles, para.style);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto extras = std::find_if(styles.paragraph_extras.begin(), styles.paragraph_extras.end(),
                                         [&](const ParaExtras& e) { return e.id == (*it)->id; });
        if (extras == styles.paragraph_extras.end()) continue;
        if (extras->nested) resolved.nested = extras->nested;
        resolved.grep.insert(resolved.grep.end(), extras->grep.begin(), extras->grep.end());
        if (extras->list) resolved.list = *extras->list;
        if (extras->toc_level) toc_level = extras->toc_level;
        resolved.decor = merge_para_decor(resolved.decor, extras->decor);
    }
    if (para.list) resolved.list = *para.list;
    resolved.decor = merge_para_decor(resolved.decor, para.decor);
    resolved.has_toc_level = toc_level.has_value() && *toc_level != 0;
    resolved.toc_level = toc_level.value_or(0);
    return resolved;
}

}  // namespace layout::model
