#include "doc_format/tests/fixtures.hpp"

#include "layout/model/default_document.hpp"

namespace doc_format::fixtures {

model::Document rich_document() {
    model::Document d = model::default_styles(model::Setup{});
    d.info.title = "Tab\there \"quoted\" é";
    d.info.extra.insert("later", base::json::Value(3.5));
    d.setup.extra.insert("x", base::json::Value(1));

    model::Item group;
    group.id = 100;
    model::Item inner = rectangle(101, 1);
    inner.kind = model::Shape{
        model::Path{{geometry::MoveTo{{0, 0}}, geometry::LineTo{{1, 2}}, geometry::QuadTo{{1, 1}, {2, 2}},
                     geometry::CurveTo{{0, 1}, {1, 0}, {3, 3}}, geometry::ClosePath{}}}};
    inner.frame_shape = model::Shape{model::Polygon{6, 0.5}};
    inner.style = "frame";
    inner.link = model::Link{model::UrlLink{"https://folvane.example"}};
    inner.overrides = 7;
    inner.extra.insert("unknown", base::json::Value("kept"));
    model::Appearance& a = inner.appearance;
    a.fill = model::Paint{
        model::Gradient{model::GradientKind::Radial,
                        45.0f,
                        {{0.0f, model::ColorRef{model::SwatchRef{2}}},
                         {1.0f, model::ColorRef{model::Color{model::Process{model::Lab{50, 1, 2}}}}}}}};
    a.stroke = model::Stroke{model::Paint{model::Solid{model::ColorRef{model::SwatchRef{9}}, 1.0f}}, 2.0,
                             model::DashStyle::Dashed, model::Arrowhead::Circle, model::Arrowhead::Bar};
    a.corner_radius = 4.0;
    a.opacity = 0.5f;
    a.blend = model::BlendMode::Luminosity;
    a.wrap = model::Wrap{model::WrapMode::Contour, model::Insets::all(2.0)};
    a.inset = model::Insets{1, 2, 3, 4};
    a.shadow =
        model::Shadow{true, 1, 2, 3, model::ColorRef{model::Color{model::Process{model::Gray{0.5f}}}}, 0.8f};
    a.feather = 2.0;
    a.fade = model::Fade{true, 0.1f, 0.9f, 90.0};
    model::Item picture;
    picture.id = 102;
    picture.kind = model::ImageFrame{5, model::ImageFit::FitProportionally, {1.5, -2.5}, 0.25};
    picture.link = model::Link{model::PageLink{0}};
    group.kind = model::Group{{inner, picture, text_frame(103, 200)}};
    d.pages.make_mut(0).items.make_mut().push_back(group);
    d.pages.make_mut(0).guides = {{10.0, true}, {20.0, false}};
    d.pages.make_mut(0).hidden_master_items = {9, 3, 7};
    d.pages.make_mut(0).size = model::PageSize{300.0, 400.0};

    model::Story story;
    story.id = 200;
    story.frames = {103};
    model::Para para = plain_para("Hello ");
    para.style = "body";
    para.props->align = model::Align::justify(model::AlignKind::Center);
    para.props->drop_cap = model::set_to_none<model::DropCap>();
    para.props->tabs = std::vector<model::TabStop>{{10.0f, {model::TabAlignKind::Decimal, U','}, U'.'}};
    para.start = model::ParaStart::NextPage;
    para.list = model::List{model::Numbered{model::NumberStyle::RomanLower, 3, ")"}, 1, 12.0};
    para.decor->shading = model::set_to_none<model::ColorRef>();
    para.decor->border = model::ParaRule{true, model::ColorRef{model::SwatchRef{1}}, 0.5, 2.0};
    para.extra.insert("later", base::json::Value::array());
    model::Run page_number{"",
                           "emphasis",
                           {},
                           model::RunSpecial{model::PageNumber{model::PageNumberKind::Count}},
                           model::Link{model::PageLink{2}}};
    page_number.props->language = model::set_to_none<std::string>();
    page_number.props->features = std::vector<model::Feature>{{model::make_tag("liga"), 0}};
    page_number.props->variations = std::vector<model::Variation>{{model::make_tag("wght"), 700.0f}};
    para.runs.push_back(page_number);
    for (model::RunSpecial special :
         {model::RunSpecial{model::VariableRef{"Title"}}, model::RunSpecial{model::SectionMarker{}},
          model::RunSpecial{model::Anchor{"a"}},
          model::RunSpecial{model::CrossRef{model::HeadingTarget{"Intro"}, "see <text>", "?"}},
          model::RunSpecial{model::Footnote{"note"}},
          model::RunSpecial{model::AnchoredObject{rectangle(300, 1)}},
          model::RunSpecial{model::IndexTerm{"term"}}}) {
        para.runs.push_back(model::Run{"", std::nullopt, {}, special, std::nullopt});
    }
    story.blocks.push_back(para);
    model::Table table;
    table.columns = {50.0, 60.0};
    table.rows = {20.0};
    table.header_rows = 1;
    table.style = "grid";
    model::Cell cell;
    cell.paragraphs.push_back(plain_para("cell"));
    cell.style = "head";
    cell.props.fill = model::Paint{model::NoPaint{}};
    cell.props.vertical = model::VerticalAlign::Bottom;
    table.cells.push_back(cell);
    story.blocks.push_back(table);
    story.extra.insert("z", base::json::Value(nullptr));
    d.stories.push_back(story);

    model::ParaExtras extras;
    extras.id = "h1";
    extras.list = model::List{model::Bullet{}, 0, 14.0};
    extras.toc_level = 1;
    extras.nested = model::NestedStyle{"strong", model::NestedUntil::Colon, 2};
    extras.grep = {{"\\d+", "digits"}};
    extras.decor.rule_above = model::ParaRule{};
    d.styles.paragraph_extras.push_back(extras);
    d.styles.objects.push_back(model::ObjectStyle{"frame", "Frame", std::nullopt, a});
    d.styles.cells.push_back(model::CellStyle{"head", "Head", "base", cell.props, "h1"});
    d.styles.tables.push_back(
        model::TableStyle{"grid", "Grid", {}, cell.props, model::Paint{model::NoPaint{}}, 0.5});
    d.swatches.groups.push_back(model::SwatchGroup{
        "Spots",
        {model::Swatch{20, "Gold",
                       model::Color{model::Spot{"Gold", 0.5f, model::Process{model::Rgb{1, 0.8f, 0}}}}, true,
                       false}}});

    d.sections.push_back(model::Section{0, 1, model::NumberStyle::LettersUpper, "A-", "Part"});
    model::PictureAsset asset;
    asset.id = 5;
    asset.name = "photo.jpg";
    asset.width = 640;
    asset.height = 480;
    asset.source = "/pictures/photo.jpg";
    asset.data = std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0};
    d.assets.push_back(asset);
    d.variables = {{"t", model::TitleVariable{}},       {"a", model::AuthorVariable{}},
                   {"f", model::FileNameVariable{}},    {"d", model::DateVariable{"yyyy"}},
                   {"r", model::RunningHeader{"h1"}},   {"s", model::SectionMarker{}},
                   {"c", model::CustomVariable{"text"}}};
    d.next_id = 400;
    d.extra.insert("gradientSwatches", base::json::Value::array());
    return d;
}

}  // namespace doc_format::fixtures
