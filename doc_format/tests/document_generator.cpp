#include "doc_format/tests/document_generator.hpp"

#include <random>
#include <string>
#include <vector>

#include "doc_format/limits.hpp"
#include "doc_format/tests/fixtures.hpp"
#include "layout/model/item_lookup.hpp"

namespace doc_format::fixtures {

namespace {

class Generator {
  public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    model::Document document() {
        // The rich document as the limits leave it, so that only what is drawn here has to stay in range.
        model::Document d = rich_document();
        if (!check_document(d)) return d;
        layer_ = d.layers.front().id;
        next_id_ = d.next_id;
        swatches_ = {1, 2, 9, 20};
        const std::size_t pages = count(1, 4);
        for (std::size_t p = 0; p < pages; ++p) {
            model::Page page = p == 0 ? d.pages.front() : model::Page{};
            if (chance()) page.guides.push_back({number(-500.0, 500.0), chance()});
            auto& items = page.items.make_mut();
            const std::size_t count_items = count(0, 5);
            for (std::size_t i = 0; i < count_items; ++i) items.push_back(item(d, 0));
            if (p == 0)
                d.pages.make_mut_front() = page;
            else
                d.pages.push_back(page);
        }
        // A page template's sides hold items of their own.
        model::Master master;
        master.id = next_id_++;
        master.name = text();
        master.prefix = "B";
        for (model::MasterPage* side : {&master.left, &master.right}) {
            const std::size_t count_items = count(0, 3);
            for (std::size_t i = 0; i < count_items; ++i) side->items.make_mut().push_back(item(d, 0));
        }
        d.masters.push_back(std::move(master));
        thread_first_two_stories(d);
        for (model::Story& story : stories_) d.stories.push_back(std::move(story));
        d.info.title = text();
        d.next_id = next_id_ + count(0, 1000);
        return d;
    }

  private:
    std::mt19937_64 random_;
    model::Id layer_ = 0;
    model::Id next_id_ = 0;
    std::vector<std::uint64_t> swatches_;
    std::vector<model::Story> stories_;

    // The second story's frame continues the first story, whose thread then runs through both.
    void thread_first_two_stories(model::Document& d) {
        if (stories_.size() < 2) return;
        model::Item* second = model::find_layout_item_mut(d, stories_[1].frames.front());
        model::TextFrame* frame = second ? model::as_text_frame(*second) : nullptr;
        if (!frame) return;
        frame->story = stories_[0].id;
        stories_[0].frames.push_back(second->id);
        stories_.erase(stories_.begin() + 1);
    }

    bool chance() { return random_() % 2 == 0; }
    std::size_t count(std::size_t low, std::size_t high) {
        return low + static_cast<std::size_t>(random_() % (high - low + 1));
    }
    double number(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    float number(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    template <typename T>
    std::optional<T> maybe(T value) {
        return chance() ? std::optional<T>(std::move(value)) : std::nullopt;
    }

    // Letters, escapes, controls and characters of every UTF-8 length.
    std::string text() {
        static const std::vector<std::string> pieces = {"a",
                                                        "Z",
                                                        " ",
                                                        "\"",
                                                        "\\",
                                                        "/",
                                                        "\n",
                                                        "\t",
                                                        "\x01",
                                                        "é",
                                                        "€",
                                                        "𝄞",
                                                        "\xef\xbf\xbc",
                                                        "word ",
                                                        "0.5",
                                                        "e\u0301",
                                                        "עברית",
                                                        "العربية",
                                                        "हिन्दी",
                                                        "🙂",
                                                        "👩‍👩‍👧",
                                                        "\u200f"};
        std::string out;
        const std::size_t n = count(0, 12);
        for (std::size_t i = 0; i < n; ++i) out += pieces[random_() % pieces.size()];
        return out;
    }

    model::ColorRef color() {
        switch (random_() % 5) {
            case 0:
                return model::SwatchRef{swatches_[random_() % swatches_.size()]};
            case 1:
                return model::Color{
                    model::Process{model::Rgb{number(0.0f, 1.0f), number(0.0f, 1.0f), 0.25f}}};
            case 2:
                return model::Color{model::Process{
                    model::Cmyk{number(0.0f, 1.0f), 0.0f, number(0.0f, 1.0f), number(0.0f, 1.0f)}}};
            case 3:
                return model::Color{model::Process{
                    model::Lab{number(0.0f, 100.0f), number(-128.0f, 127.0f), number(-128.0f, 127.0f)}}};
            default:
                return model::Color{
                    model::Spot{text(), number(0.0f, 1.0f), model::Process{model::Gray{0.5f}}}};
        }
    }

    model::Paint paint() {
        switch (random_() % 3) {
            case 0:
                return model::NoPaint{};
            case 1:
                return model::Solid{color(), number(0.0f, 1.0f)};
            default:
                return model::Gradient{chance() ? model::GradientKind::Linear : model::GradientKind::Radial,
                                       number(-180.0f, 180.0f),
                                       {{0.0f, color()}, {number(0.0f, 1.0f), color()}}};
        }
    }

    model::Appearance appearance() {
        model::Appearance a;
        if (chance()) a.fill = paint();
        if (chance())
            a.stroke = model::Stroke{paint(), number(0.0, 50.0), static_cast<model::DashStyle>(random_() % 4),
                                     static_cast<model::Arrowhead>(random_() % 5),
                                     static_cast<model::Arrowhead>(random_() % 5)};
        a.corner_radius = maybe(number(0.0, 100.0));
        a.opacity = maybe(number(0.0f, 1.0f));
        if (chance()) a.blend = static_cast<model::BlendMode>(random_() % 16);
        if (chance())
            a.shadow =
                model::Shadow{chance(), number(-500.0, 500.0), number(-500.0, 500.0), number(0.0, 500.0),
                              color(),  number(0.0f, 1.0f)};
        a.feather = maybe(number(0.0, 500.0));
        if (chance()) a.fade = model::Fade{true, number(0.0f, 0.4f), number(0.5f, 1.0f), number(0.0, 359.0)};
        return a;
    }

    model::Shape shape() {
        switch (random_() % 5) {
            case 0:
                return model::Rectangle{};
            case 1:
                return model::Ellipse{};
            case 2:
                return model::Polygon{static_cast<std::uint16_t>(count(3, 100)), number(0.0, 0.99)};
            case 3:
                return model::Line{};
            default: {
                model::Path path;
                path.elements.push_back(geometry::MoveTo{{number(-10.0, 10.0), number(-10.0, 10.0)}});
                path.elements.push_back(geometry::CurveTo{{1, 2}, {3, 4}, {number(0.0, 99.0), 5}});
                if (chance()) path.elements.push_back(geometry::ClosePath{});
                return path;
            }
        }
    }

    model::Item item(model::Document& d, std::size_t level) {
        model::Item item;
        item.id = next_id_++;
        item.layer = layer_;
        item.name = text();
        const double x = number(-1000.0, 1000.0);
        const double y = number(-1000.0, 1000.0);
        item.bounds = {x, y, x + number(1.0, 500.0), y + number(1.0, 500.0)};
        if (chance()) item.transform = model::Affine::rotate(number(-3.0, 3.0));
        item.appearance = appearance();
        item.locked = chance();
        item.hidden = chance();
        if (chance()) item.link = model::Link{model::UrlLink{text()}};
        switch (random_() % (level < 2 ? 4 : 3)) {
            case 0: {
                model::Story story = this->story(d, level);
                story.frames = {item.id};
                item.kind = model::TextFrame{
                    story.id,
                    static_cast<std::uint16_t>(count(1, 100)),
                    number(0.0, 100.0),
                    static_cast<model::VerticalAlign>(random_() % 4),
                    chance(),
                    chance(),
                    chance()
                        ? std::optional<model::PathText>({number(0.0, 1.0), chance(), number(-100.0, 100.0)})
                        : std::nullopt};
                stories_.push_back(std::move(story));
                break;
            }
            case 1:
                item.kind =
                    model::ImageFrame{chance() ? std::optional<model::Id>(d.assets.front().id) : std::nullopt,
                                      static_cast<model::ImageFit>(random_() % 5),
                                      {number(-100.0, 100.0), number(-100.0, 100.0)},
                                      number(0.01, 10.0)};
                break;
            case 2:
                item.kind = shape();
                if (chance()) item.frame_shape = shape();
                break;
            default: {
                model::Group group;
                const std::size_t members = count(0, 3);
                for (std::size_t i = 0; i < members; ++i) group.items.push_back(this->item(d, level + 1));
                item.kind = std::move(group);
            }
        }
        return item;
    }

    model::CharProps char_props() {
        model::CharProps p;
        if (chance())
            p.font = model::FontRequest{text(), static_cast<std::uint16_t>(count(100, 900)), chance(), 100};
        p.size = maybe(number(1.0f, 200.0f));
        p.tracking = maybe(number(-100.0f, 100.0f));
        if (chance()) p.kerning = static_cast<model::Kerning>(random_() % 3);
        p.baseline_shift = maybe(number(-20.0f, 20.0f));
        if (chance()) p.position = static_cast<model::Position>(random_() % 3);
        if (chance()) p.caps = static_cast<model::Caps>(random_() % 4);
        p.ligatures = maybe(chance());
        if (chance()) p.features = std::vector<model::Feature>{{model::make_tag("smcp"), 1}};
        if (chance())
            p.variations = std::vector<model::Variation>{{model::make_tag("wdth"), number(50.0f, 150.0f)}};
        p.h_scale = maybe(number(0.5f, 2.0f));
        p.v_scale = maybe(number(0.5f, 2.0f));
        switch (random_() % 3) {
            case 0:
                p.language = model::set_to_none<std::string>();
                break;
            case 1:
                p.language.emplace("de-CH");
                break;
            default:
                break;
        }
        p.underline = maybe(chance());
        p.strikethrough = maybe(chance());
        p.no_break = maybe(chance());
        p.paint = maybe(static_cast<std::uint32_t>(count(0, 21)));
        return p;
    }

    model::ParaProps para_props() {
        model::ParaProps p;
        if (chance()) p.align = model::Align::justify(static_cast<model::AlignKind>(random_() % 4));
        p.indent_left = maybe(number(0.0f, 100.0f));
        p.indent_first = maybe(number(-50.0f, 50.0f));
        p.indent_right = maybe(number(0.0f, 100.0f));
        p.space_before = maybe(number(0.0f, 100.0f));
        p.default_tab = maybe(number(1.0f, 100.0f));
        p.space_after = maybe(number(0.0f, 100.0f));
        if (chance()) p.leading = model::Leading::fixed(number(1.0f, 100.0f));
        if (chance()) p.tabs = std::vector<model::TabStop>{{number(0.0f, 500.0f), {}, std::nullopt}};
        if (chance())
            p.hyphenation = model::Hyphenation{chance(), 5, 2, 2, 3, chance(), number(0.0f, 100.0f)};
        if (chance())
            p.drop_cap = model::set_to_none<model::DropCap>();
        else if (chance())
            p.drop_cap.emplace(model::DropCap{3, 1});
        if (chance()) p.keep = model::Keep{1, chance(), 2, 2};
        if (chance()) p.spacing = model::Spacing{0.8f, 1.0f, 1.33f, -0.05f, 0.1f};
        if (chance()) p.composer = model::Composer::SingleLine;
        if (chance()) p.direction = static_cast<model::Direction>(random_() % 3);
        p.grid = maybe(chance());
        return p;
    }

    model::Run run(model::Document& d, std::size_t level) {
        model::Run run;
        run.text = text();
        if (chance()) run.style = "emphasis";
        run.props = char_props();
        if (random_() % 4 == 0) {
            const auto& rich = std::get<model::Para>(d.stories.front()->blocks.front());
            run.special = rich.runs[count(1, rich.runs.size() - 1)].special;
            if (run.special && std::holds_alternative<model::AnchoredObject>(*run.special)) {
                model::Item object = item(d, level + 1);
                if (model::as_text_frame(object)) object.kind = model::Shape{model::Ellipse{}};
                run.special = model::AnchoredObject{std::move(object)};
            }
            if (run.special) run.text.clear();
        }
        if (chance()) run.link = model::Link{model::PageLink{0}};
        return run;
    }

    model::Para para(model::Document& d, std::size_t level) {
        model::Para para;
        para.style = maybe(std::string("body"));
        para.props = para_props();
        const std::size_t runs = count(0, 4);
        for (std::size_t i = 0; i < runs; ++i) para.runs.push_back(run(d, level));
        para.start = static_cast<model::ParaStart>(random_() % 4);
        switch (random_() % 4) {
            case 0:
                para.list = model::set_to_none<model::List>();
                break;
            case 1:
                para.list.emplace(
                    model::List{model::Bullet{U'*'}, static_cast<std::uint8_t>(count(0, 8)), 9.0});
                break;
            case 2:
                para.list.emplace(model::List{model::Numbered{model::NumberStyle::Arabic, 4, "."}, 0, 18.0});
                break;
            default:
                break;
        }
        if (chance())
            para.decor->shading = model::set_to_none<model::ColorRef>();
        else if (chance())
            para.decor->shading.emplace(color());
        return para;
    }

    model::Table table(model::Document& d, std::size_t level) {
        model::Table table;
        const std::size_t columns = count(1, 3);
        const std::size_t rows = count(1, 3);
        for (std::size_t c = 0; c < columns; ++c) table.columns.push_back(number(1.0, 300.0));
        for (std::size_t r = 0; r < rows; ++r) table.rows.push_back(number(1.0, 300.0));
        table.header_rows = count(0, rows);
        table.footer_rows = count(0, rows - table.header_rows);
        for (std::size_t r = 0; r < rows; ++r) {
            if (chance()) continue;
            model::Cell cell;
            cell.row = r;
            cell.column = 0;
            cell.column_span = count(1, columns);
            cell.row_span = count(1, rows - r);
            cell.props.vertical = maybe(static_cast<model::VerticalAlign>(random_() % 4));
            cell.props.stroke_width = maybe(number(0.0, 5.0));
            if (chance()) cell.props.stroke = paint();
            cell.paragraphs.push_back(para(d, level));
            if (chance()) cell.props.fill = paint();
            cell.props.inset = maybe(number(0.0, 20.0));
            table.cells.push_back(std::move(cell));
        }
        table.space = number(0.0, 20.0);
        return table;
    }

    model::Story story(model::Document& d, std::size_t level) {
        model::Story story;
        story.id = next_id_++;
        const std::size_t blocks = count(0, 4);
        for (std::size_t i = 0; i < blocks; ++i) {
            if (random_() % 4 == 0)
                story.blocks.push_back(table(d, level));
            else
                story.blocks.push_back(para(d, level));
        }
        return story;
    }
};

}  // namespace

model::Document generated_document(std::uint64_t seed) {
    return Generator(seed).document();
}

}  // namespace doc_format::fixtures
