#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace docimport {

// The paragraph's role; the driver picks the paragraph style from it.
enum class ImportStyle : std::uint8_t { Body = 0, Heading = 1, CodeBlock = 2, PlainText = 3, PlainCode = 4 };

enum class ImportAlign : std::uint8_t { Start = 0, Center = 1, Right = 2, Justify = 3 };

enum class ImportError : std::uint8_t { Unsupported = 0, Damaged = 1, TooLarge = 2 };

// The error's display form, as the log shows it.
std::string_view to_string(ImportError error);

// A colour as the source gives it, eight bits a channel.
struct ImportColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const ImportColour&) const = default;
};

enum class ImportPosition : std::uint8_t { Normal = 0, Superscript = 1, Subscript = 2 };
enum class ImportCaps : std::uint8_t { Normal = 0, AllCaps = 1, SmallCaps = 2 };

// The character formats a run carries; an unset one leaves the paragraph style in force.
struct RunFlags {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool code = false;
    ImportPosition position = ImportPosition::Normal;
    ImportCaps caps = ImportCaps::Normal;
    std::optional<ImportColour> colour = std::nullopt;  // none: the paragraph style's

    bool any() const {
        return bold || italic || underline || strike || code || position != ImportPosition::Normal ||
               caps != ImportCaps::Normal || colour;
    }
    bool operator==(const RunFlags&) const = default;
};

struct ImportRun {
    std::string text;  // a line feed is a line break within the paragraph
    std::optional<std::string> link;
    RunFlags flags;
    // A footnote at this place, the run's text empty: the note's text, its paragraphs apart by line feeds.
    std::optional<std::string> footnote = std::nullopt;

    bool operator==(const ImportRun&) const = default;
};

struct ImportParagraph {
    std::vector<ImportRun> runs;
    std::optional<std::string> marker;
    std::uint8_t list_level = 0;
    ImportStyle style = ImportStyle::Body;
    std::uint8_t heading_level = 0;
    ImportAlign align = ImportAlign::Start;
    std::uint8_t indent = 0;

    // The texts of all runs joined.
    std::string text() const;
    bool operator==(const ImportParagraph&) const = default;
};

struct ImportBlock;

struct ImportCell {
    std::vector<ImportBlock> blocks;
    std::uint16_t colspan = 1;   // 0 counts as 1
    std::uint32_t row_span = 1;  // rows covered, this one included; 0 counts as 1. Each row below holds
                                 // an empty cell where this one covers it.
    std::optional<ImportColour> shading = std::nullopt;  // the cell's background; none: the table's

    bool operator==(const ImportCell&) const;
};

struct ImportRow {
    std::vector<ImportCell> cells;
    bool header = false;

    bool operator==(const ImportRow&) const = default;
};

// The most columns a table is read with; columns past them are dropped.
inline constexpr std::uint64_t kMostColumns = 1000;

struct ImportTable {
    std::vector<ImportRow> rows;
    std::vector<float> column_widths;

    bool operator==(const ImportTable&) const = default;
};

using PictureBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct ImportBlock {
    using Paragraph = ImportParagraph;
    using Table = ImportTable;
    struct Picture {
        PictureBytes bytes;  // shared, so blocks copy cheaply
        bool has_size = false;
        float width = 0;  // points
        float height = 0;

        bool operator==(const Picture& other) const;
    };
    struct PageBreak {
        bool operator==(const PageBreak&) const = default;
    };
    struct Rule {
        bool operator==(const Rule&) const = default;
    };

    std::variant<Paragraph, Table, Picture, PageBreak, Rule> value;

    bool operator==(const ImportBlock&) const = default;
};

struct ImportParagraphs {
    std::vector<ImportBlock> blocks;
    std::optional<std::string> title;

    bool operator==(const ImportParagraphs&) const = default;
};

// Appends text with the given flags and link, joining it to the last run when that run has the
// same flags and link, so adjacent runs of equal attributes never stand apart.
void add_run(ImportParagraph& paragraph, std::string_view text, RunFlags flags,
             const std::optional<std::string>& link);

// Appends a footnote of the given text, its white space (also no-break spaces) at either end dropped and cut
// after 10,000 characters; a note of no text adds nothing.
void add_footnote(ImportParagraph& paragraph, std::string_view text);

// Every block an importer makes costs 64 against one bound shared by the import.
class SizeAccount {
  public:
    static constexpr std::uint64_t kLimit = 0x4000000;
    static constexpr std::uint64_t kBlockCost = 64;

    // Adds `amount` (saturating); false once the total is above the limit.
    bool add(std::uint64_t amount);
    bool add_block() { return add(kBlockCost); }
    std::uint64_t used() const { return used_; }
    bool over() const { return used_ > kLimit; }

  private:
    std::uint64_t used_ = 0;
};

// What an importer notes about the visible text of the paragraph it builds.
struct TextStats {
    std::uint64_t visible_chars = 0;
    float size = 0;
    float max_size = 0;
    bool all_bold = true;
};

void note_run_text(TextStats& stats, std::string_view text, bool bold);

// The runs of the paragraphs lying directly in the cells whose text is not all white space.
std::vector<ImportRun> visible_row_runs(const std::vector<ImportCell>& cells);

}  // namespace docimport
