#include "docimport/import_result.hpp"

#include <limits>

#include "base/utf8.hpp"
#include "docimport/unicode_space.hpp"

namespace docimport {

std::string_view to_string(ImportError error) {
    switch (error) {
        case ImportError::Unsupported:
            return "this kind of file cannot be converted";
        case ImportError::Damaged:
            return "the file is damaged or not what its name says";
        case ImportError::TooLarge:
            return "the file is too large to convert";
    }
    return "the file is damaged or not what its name says";
}

std::string ImportParagraph::text() const {
    std::string out;
    for (const ImportRun& run : runs) out += run.text;
    return out;
}

bool ImportCell::operator==(const ImportCell& other) const {
    return colspan == other.colspan && row_span == other.row_span && shading == other.shading &&
           blocks == other.blocks;
}

bool ImportBlock::Picture::operator==(const Picture& other) const {
    const bool same_bytes = bytes == other.bytes || (bytes && other.bytes && *bytes == *other.bytes);
    return same_bytes && has_size == other.has_size && width == other.width && height == other.height;
}

void add_run(ImportParagraph& paragraph, std::string_view text, RunFlags flags,
             const std::optional<std::string>& link) {
    if (text.empty()) return;
    if (!paragraph.runs.empty()) {
        ImportRun& last = paragraph.runs.back();
        if (last.flags == flags && last.link == link && !last.footnote) {
            last.text += text;
            return;
        }
    }
    paragraph.runs.push_back(ImportRun{std::string(text), link, flags});
}

void add_footnote(ImportParagraph& paragraph, std::string_view text) {
    constexpr std::size_t kMaxNoteChars = 10'000;
    text = trim_white_space(text);
    if (text.empty()) return;
    std::size_t end = 0;
    for (std::size_t n = 0; n < kMaxNoteChars && end < text.size(); ++n) base::utf8::next(text, end);
    paragraph.runs.push_back(ImportRun{{}, std::nullopt, RunFlags{}, std::string(text.substr(0, end))});
}

bool SizeAccount::add(std::uint64_t amount) {
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    used_ = amount > top - used_ ? top : used_ + amount;
    return !over();
}

void note_run_text(TextStats& stats, std::string_view text, bool bold) {
    std::uint64_t visible = 0;
    for (char32_t cp : base::utf8::CodePoints(text)) {
        if (!is_white_space(cp)) ++visible;
    }
    if (visible == 0) return;
    if (stats.size == stats.size && stats.size > stats.max_size) stats.max_size = stats.size;
    if (!bold) stats.all_bold = false;
    stats.visible_chars += visible;
}

std::vector<ImportRun> visible_row_runs(const std::vector<ImportCell>& cells) {
    std::vector<ImportRun> runs;
    for (const ImportCell& cell : cells) {
        for (const ImportBlock& block : cell.blocks) {
            const auto* paragraph = std::get_if<ImportParagraph>(&block.value);
            if (paragraph == nullptr || is_all_white_space(paragraph->text())) continue;
            runs.insert(runs.end(), paragraph->runs.begin(), paragraph->runs.end());
        }
    }
    return runs;
}

}  // namespace docimport
