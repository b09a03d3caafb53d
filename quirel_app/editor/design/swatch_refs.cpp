#include "quirel_app/editor/design/swatch_refs.hpp"

#include <type_traits>
#include <variant>

namespace quirel_app::editor::design {

namespace model = layout::model;

namespace {

// One walk serves both the read and the rewrite: `Doc` is const or not, and so is everything reached.
// `v.ref(ColorRef&)` sees each colour reference, `v.text(std::uint32_t&)` each text colour (swatch id + 1).
template <typename T, typename Like>
using Same = std::conditional_t<std::is_const_v<Like>, const T, T>;

template <typename T>
const T& open(const base::Cow<T>& cow) {
    return *cow;
}
template <typename T>
T& open(base::Cow<T>& cow) {
    return cow.make_mut();
}
template <typename T>
const T& open_at(const base::CowVector<T>& list, std::size_t i) {
    return list[i];
}
template <typename T>
T& open_at(base::CowVector<T>& list, std::size_t i) {
    return list.make_mut(i);
}
template <typename T>
const base::CowVector<T>& each_of(const base::CowVector<T>& list) {
    return list;
}
template <typename T>
auto each_of(base::CowVector<T>& list) {
    return list.make_mut_all();
}

template <typename P, typename V>
void walk_paint(P& paint, V& v) {
    if (auto* solid = std::get_if<model::Solid>(&paint)) v.ref(solid->color);
    if (auto* gradient = std::get_if<model::Gradient>(&paint))
        for (auto& stop : gradient->stops) v.ref(stop.color);
}

template <typename A, typename V>
void walk_appearance(A& look, V& v) {
    if (look.fill) walk_paint(*look.fill, v);
    if (look.stroke) walk_paint(look.stroke->paint, v);
    if (look.shadow) v.ref(look.shadow->color);
}

template <typename C, typename V>
void walk_cell_props(C& props, V& v) {
    if (props.fill) walk_paint(*props.fill, v);
    if (props.stroke) walk_paint(*props.stroke, v);
}

template <typename D, typename V>
void walk_decor(D& decor, V& v) {
    for (auto* rule : {&decor.rule_above, &decor.rule_below, &decor.border})
        if (*rule) v.ref((*rule)->color);
    if (decor.shading && *decor.shading) v.ref(**decor.shading);
}

template <typename V>
struct Walk {
    V& v;

    template <typename I>
    void item(I& item) {
        walk_appearance(item.appearance, v);
        if (auto* group = std::get_if<model::Group>(&item.kind))
            for (auto& member : group->items) this->item(member);
    }
    template <typename L>
    void items(L& list) {
        for (auto& member : open(list)) item(member);
    }
    template <typename P>
    void para(P& para) {
        for (auto& run : para.runs) {
            if (run.props->paint) v.text(*run.props->paint);
            if (run.special)
                if (auto* anchored = std::get_if<model::AnchoredObject>(&*run.special)) item(*anchored->item);
        }
        walk_decor(*para.decor, v);
    }
    template <typename S>
    void story(S& story) {
        for (auto& block : each_of(story.blocks)) {
            if (auto* p = std::get_if<model::Para>(&block)) para(*p);
            if (auto* table = std::get_if<model::Table>(&block))
                for (auto& cell : table->cells) {
                    walk_cell_props(cell.props, v);
                    for (auto& p : cell.paragraphs) para(p);
                }
        }
    }
    template <typename St>
    void styles(St& styles) {
        v.text(styles.sheet.base_character.paint);
        auto& sheet = styles.sheet;
        for (std::size_t i = 0; i < sheet.paragraph_styles.size(); ++i) {
            auto& character = open_at(sheet.paragraph_styles, i).props.character;
            if (character.paint) v.text(*character.paint);
        }
        for (std::size_t i = 0; i < sheet.character_styles.size(); ++i) {
            auto& props = open_at(sheet.character_styles, i).props;
            if (props.paint) v.text(*props.paint);
        }
        for (std::size_t i = 0; i < styles.paragraph_extras.size(); ++i)
            walk_decor(open_at(styles.paragraph_extras, i).decor, v);
        for (std::size_t i = 0; i < styles.objects.size(); ++i)
            walk_appearance(open_at(styles.objects, i).appearance, v);
        for (std::size_t i = 0; i < styles.cells.size(); ++i)
            walk_cell_props(open_at(styles.cells, i).props, v);
        for (std::size_t i = 0; i < styles.tables.size(); ++i) {
            auto& table = open_at(styles.tables, i);
            walk_cell_props(table.body, v);
            walk_cell_props(table.header, v);
            if (table.alternate) walk_paint(*table.alternate, v);
        }
    }
};

struct Collect {
    std::unordered_set<std::uint64_t>& ids;
    void ref(const model::ColorRef& ref) {
        if (const auto* swatch = std::get_if<model::SwatchRef>(&ref)) ids.insert(swatch->id);
    }
    void text(std::uint32_t paint) {
        if (paint > 0) ids.insert(paint - 1);
    }
};

// Whether anything in `part` names the swatch; read before a part is copied for the rewrite.
struct Finds {
    std::uint64_t swatch;
    bool found = false;
    void ref(const model::ColorRef& ref) {
        const auto* named = std::get_if<model::SwatchRef>(&ref);
        found = found || (named && named->id == swatch);
    }
    void text(std::uint32_t paint) { found = found || paint == swatch + 1; }
};

struct Inline {
    std::uint64_t swatch;
    const model::Color& colour;
    void ref(model::ColorRef& ref) {
        const auto* named = std::get_if<model::SwatchRef>(&ref);
        if (named && named->id == swatch) ref = colour;
    }
    void text(std::uint32_t& paint) {
        if (paint == swatch + 1) paint = 0;
    }
};

}  // namespace

std::unordered_set<std::uint64_t> swatches_in_use(const model::Document& document) {
    std::unordered_set<std::uint64_t> ids;
    Collect collect{ids};
    Walk<Collect> walk{collect};
    for (const model::Page& page : document.pages) walk.items(page.items);
    for (const model::Master& master : document.masters) {
        walk.items(master.left.items);
        walk.items(master.right.items);
    }
    for (const auto& story : document.stories) walk.story(*story);
    walk.styles(document.styles);
    return ids;
}

void inline_swatch(model::Document& document, std::uint64_t swatch, const model::Color& colour) {
    Inline rewrite{swatch, colour};
    Walk<Inline> walk{rewrite};
    const auto names = [swatch](const auto& part, auto&& walk_part) {
        Finds finds{swatch};
        Walk<Finds> look{finds};
        walk_part(look, part);
        return finds.found;
    };
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        if (names(document.pages[i].items, [](auto& w, const auto& items) { w.items(items); }))
            walk.items(document.pages.make_mut(i).items);
    }
    for (model::Master& master : document.masters) {
        walk.items(master.left.items);
        walk.items(master.right.items);
    }
    for (std::size_t i = 0; i < document.stories.size(); ++i) {
        if (names(*document.stories[i], [](auto& w, const auto& story) { w.story(story); }))
            walk.story(document.stories.make_mut(i).make_mut());
    }
    walk.styles(document.styles);
}

}  // namespace quirel_app::editor::design
