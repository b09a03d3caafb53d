#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app_content.hpp"

namespace shell {

enum class RunKind : std::uint8_t { Emphasis = 0, Keys = 1 };

// Byte offsets into the display text.
struct ArticleSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    RunKind kind = RunKind::Emphasis;
    friend bool operator==(const ArticleSpan&, const ArticleSpan&) = default;
};

struct ArticleRuns {
    std::string text;
    std::vector<ArticleSpan> spans;  // in text order, never overlapping
};

// An article's stored text to display text: "[word]" is emphasis, "{key:cmd-s}" the keystroke's
// label between narrow no-break spaces, "{app}" the application's name. An unclosed "[" or
// "{key:" stays plain text.
ArticleRuns article_runs(std::string_view text);

// The texts of the blocks in order, each list item a text of its own; copies share the text.
std::vector<SharedText> article_strings(std::span<const ArticleBlock> blocks);

struct ArticleMatch {
    std::size_t index = 0;
    std::uint32_t score = 0;
    const Article* article = nullptr;
};

// The articles that match a query, lazily, each scored against its title with its summary,
// keywords and display text as the other text.
class ArticleSearch {
  public:
    ArticleSearch(std::span<const Article> articles, std::string_view query)
        : articles_(articles), query_(query) {}
    std::optional<ArticleMatch> next();

  private:
    std::span<const Article> articles_;
    std::string query_;
    std::size_t position_ = 0;
};

ArticleSearch article_search_text(std::span<const Article> articles, std::string_view query);

Article clone_article(const Article& article);
// The articles without a section first, then each section in order of first appearance; list
// order is kept inside each group.
std::vector<Article> group_articles(std::span<const Article> articles);

}  // namespace shell
