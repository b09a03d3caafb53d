#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/box.hpp"
#include "base/cow.hpp"
#include "base/cow_vector.hpp"
#include "layout/model/extra.hpp"
#include "layout/model/ids.hpp"
#include "layout/model/item.hpp"
#include "layout/model/text_props.hpp"
#include "layout/model/text_variable.hpp"

namespace layout::model {

enum class PageNumberKind : std::uint8_t { Current, Next, Previous, Count };

struct PageNumber {
    PageNumberKind kind = PageNumberKind::Current;
    friend bool operator==(const PageNumber&, const PageNumber&) = default;
};
struct VariableRef {
    std::string name;  // of a TextVariable
    friend bool operator==(const VariableRef&, const VariableRef&) = default;
};
struct Anchor {
    std::string name;
    friend bool operator==(const Anchor&, const Anchor&) = default;
};
struct HeadingTarget {
    std::string text;
    friend bool operator==(const HeadingTarget&, const HeadingTarget&) = default;
};

// Variants in order: Anchor, Heading.
using CrossRefTarget = std::variant<Anchor, HeadingTarget>;

struct CrossRef {
    CrossRefTarget target;
    std::string template_;  // "template": the pattern the reference is shown with
    std::string missing;
    friend bool operator==(const CrossRef&, const CrossRef&) = default;
};
struct Footnote {
    std::string text;
    friend bool operator==(const Footnote&, const Footnote&) = default;
};
// An item anchored in the text; it travels with the text and keeps its id. Boxed, as few runs hold one
// and an item is several times the size of the rest of a run.
struct AnchoredObject {
    base::Box<Item> item;
    friend bool operator==(const AnchoredObject&, const AnchoredObject&) = default;
};
struct IndexTerm {
    std::string term;
    friend bool operator==(const IndexTerm&, const IndexTerm&) = default;
};

// Variants in order: PageNumber, Variable, SectionMarker, Anchor, CrossRef, Footnote, Object, IndexTerm.
using RunSpecial = std::variant<PageNumber, VariableRef, SectionMarker, Anchor, CrossRef, Footnote,
                                AnchoredObject, IndexTerm>;

// A run with `special` stands for one inline object, counts as U+FFFC and has empty text.
inline constexpr std::string_view kObjectReplacement = "\xEF\xBF\xBC";

struct Run {
    std::string text;
    std::optional<std::string> style;  // character style id
    base::Box<CharProps> props;        // boxed: most runs set none, and a run is among the commonest records
    base::OptionalBox<RunSpecial> special;  // boxed: few runs hold one, and it would double a run's size
    base::OptionalBox<Link> link;           // boxed: few runs are links
    friend bool operator==(const Run&, const Run&) = default;

    bool is_object() const { return special.has_value(); }
    // Bytes the run takes in its paragraph's text.
    std::size_t length() const { return special ? kObjectReplacement.size() : text.size(); }
};

enum class ParaStart : std::uint8_t { Anywhere, NextColumn, NextFrame, NextPage };

struct Para {
    std::optional<std::string> style;  // paragraph style id
    base::Box<ParaProps> props;        // boxed: most paragraphs take all from their style
    std::vector<Run> runs;
    ParaStart start = ParaStart::Anywhere;
    // Unset, set to none or a list, as a ThreeState; boxed, as few paragraphs set one of their own.
    base::OptionalBox<std::optional<List>> list;
    base::Box<ParaDecor> decor;  // boxed: rules, borders and shading are rare
    Extra extra;
    friend bool operator==(const Para&, const Para&) = default;
};

// The paragraph's text as one string, an object run giving U+FFFC.
std::string paragraph_text(const Para& para);
std::size_t paragraph_text_length(const Para& para);

struct CellProps {
    std::optional<Paint> fill;
    std::optional<double> inset;
    std::optional<VerticalAlign> vertical;
    std::optional<double> stroke_width;
    std::optional<Paint> stroke;
    friend bool operator==(const CellProps&, const CellProps&) = default;
};

// A cell anchored at (row, column) covering row_span by column_span positions; merged cells appear once.
struct Cell {
    std::uint64_t row = 0;
    std::uint64_t column = 0;
    std::uint64_t row_span = 1;
    std::uint64_t column_span = 1;
    std::vector<Para> paragraphs;
    std::optional<std::string> style;  // cell style id
    CellProps props;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Table {
    std::vector<double> columns;  // widths, left to right
    std::vector<double> rows;     // heights, top to bottom
    std::uint64_t header_rows = 0;
    std::uint64_t footer_rows = 0;
    std::vector<Cell> cells;
    std::optional<std::string> style;  // table style id
    double space = 4.0;
    friend bool operator==(const Table&, const Table&) = default;
};

// Variants in order: Para, Table.
using Block = std::variant<Para, Table>;

// A story's blocks in shared chunks: a copy of a long story shares them all, and an edit copies the few
// paragraphs around it rather than the whole text.
using BlockList = base::CowVector<Block>;

struct Story {
    Id id = 0;
    BlockList blocks;
    std::vector<Id> frames;  // threading order
    Extra extra;
    friend bool operator==(const Story&, const Story&) = default;
};

// A document's stories, each shared on its own and the list in chunks, so an edit copies one story and
// one chunk of the list.
using StoryList = base::CowVector<base::Cow<Story>>;

}  // namespace layout::model
