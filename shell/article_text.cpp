#include "shell/article_text.hpp"

#include <algorithm>

#include "shell/app_info.hpp"
#include "shell/search_match.hpp"
#include "ui/components/kbd.hpp"

namespace shell {
namespace {

constexpr std::string_view narrow_space = "\u202F";
constexpr std::string_view key_open = "{key:";
constexpr std::string_view app_name = "{app}";

}  // namespace

ArticleRuns article_runs(std::string_view text) {
    ArticleRuns runs;
    std::string& out = runs.text;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            if (const auto close = text.find(']', i + 1); close != std::string_view::npos) {
                const std::size_t start = out.size();
                out.append(text.substr(i + 1, close - i - 1));
                runs.spans.push_back({start, out.size(), RunKind::Emphasis});
                i = close + 1;
                continue;
            }
        } else if (text.substr(i).starts_with(key_open)) {
            if (const auto close = text.find('}', i + key_open.size()); close != std::string_view::npos) {
                const std::size_t start = out.size();
                out.append(narrow_space);
                out.append(
                    ui::keystroke_symbols(text.substr(i + key_open.size(), close - i - key_open.size())));
                out.append(narrow_space);
                runs.spans.push_back({start, out.size(), RunKind::Keys});
                i = close + 1;
                continue;
            }
        } else if (text.substr(i).starts_with(app_name)) {
            out.append(app().display_name);
            i += app_name.size();
            continue;
        }
        // Plain text up to the next mark; no mark starts inside a multi-byte character.
        const std::size_t next = std::min(text.find_first_of("[{", i + 1), text.size());
        out.append(text.substr(i, next - i));
        i = next;
    }
    return runs;
}

std::vector<SharedText> article_strings(std::span<const ArticleBlock> blocks) {
    std::vector<SharedText> strings;
    for (const ArticleBlock& block : blocks) {
        if (const auto* items = std::get_if<std::vector<SharedText>>(&block.content)) {
            strings.insert(strings.end(), items->begin(), items->end());
        } else {
            strings.push_back(std::get<SharedText>(block.content));
        }
    }
    return strings;
}

std::optional<ArticleMatch> ArticleSearch::next() {
    while (position_ < articles_.size()) {
        const std::size_t index = position_++;
        const Article& article = articles_[index];
        std::string search;
        search.append(article.summary.view()).append(" ").append(article.keywords.view()).append(" ");
        bool first = true;
        for (const SharedText& text : article_strings(article.blocks)) {
            if (!first) search.push_back(' ');
            first = false;
            search.append(article_runs(text.view()).text);
        }
        if (auto score = search_match_score(query_, article.title.view(), search))
            return ArticleMatch{index, *score, &article};
    }
    return std::nullopt;
}

ArticleSearch article_search_text(std::span<const Article> articles, std::string_view query) {
    return ArticleSearch(articles, query);
}

Article clone_article(const Article& article) {
    return article;
}

std::vector<Article> group_articles(std::span<const Article> articles) {
    std::vector<std::optional<SharedText>> sections{std::nullopt};
    for (const Article& article : articles) {
        if (article.section && std::find(sections.begin(), sections.end(), article.section) == sections.end())
            sections.push_back(article.section);
    }
    std::vector<Article> grouped;
    grouped.reserve(articles.size());
    for (const auto& section : sections) {
        for (const Article& article : articles) {
            if (article.section == section) grouped.push_back(clone_article(article));
        }
    }
    return grouped;
}

}  // namespace shell
