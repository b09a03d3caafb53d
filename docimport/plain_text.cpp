#include "docimport/plain_text.hpp"

namespace docimport {
namespace {

class PlainTextBuilder {
  public:
    explicit PlainTextBuilder(ImportStyle style) : style_(style) {}

    bool add_paragraph(std::string_view text) {
        ImportParagraph paragraph;
        paragraph.style = style_;
        add_run(paragraph, text, RunFlags{}, std::nullopt);
        return store(ImportBlock{std::move(paragraph)});
    }
    bool add_page_break() { return store(ImportBlock{ImportBlock::PageBreak{}}); }

    ImportParagraphs finish() && {
        while (!blocks_.empty()) {
            const auto* paragraph = std::get_if<ImportParagraph>(&blocks_.back().value);
            if (paragraph == nullptr || !paragraph->runs.empty()) break;
            blocks_.pop_back();
        }
        return ImportParagraphs{std::move(blocks_), std::nullopt};
    }

  private:
    bool store(ImportBlock block) {
        if (!size_.add_block()) return false;
        blocks_.push_back(std::move(block));
        return true;
    }

    ImportStyle style_;
    SizeAccount size_;
    std::vector<ImportBlock> blocks_;
};

bool add_line(PlainTextBuilder& builder, std::string_view line) {
    std::size_t feed = line.find('\f');
    if (!builder.add_paragraph(line.substr(0, feed))) return false;
    while (feed != std::string_view::npos) {
        const std::size_t start = feed + 1;
        feed = line.find('\f', start);
        const std::string_view piece =
            line.substr(start, feed == std::string_view::npos ? feed : feed - start);
        if (!builder.add_page_break()) return false;
        if (!piece.empty() && !builder.add_paragraph(piece)) return false;
    }
    return true;
}

}  // namespace

std::expected<ImportParagraphs, ImportError> import_plain_text(std::string_view text, ImportStyle style) {
    PlainTextBuilder builder(style);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!add_line(builder, line)) return std::unexpected(ImportError::TooLarge);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::move(builder).finish();
}

}  // namespace docimport
