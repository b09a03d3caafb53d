#include "shell/search_rows.hpp"

#include "base/utf8.hpp"
#include "shell/search_match.hpp"

namespace shell {

std::optional<SearchHit> CardRows::next() {
    while (position_ < cards_.size()) {
        const std::size_t index = position_++;
        const StartCard& card = cards_[index];
        std::string text(card.detail.view());
        text.append(" ").append(card.keywords.view());
        if (auto score = search_match_score(query_, card.title.view(), text))
            return SearchHit{kind_, card.title.str(), card.detail.str(), std::nullopt, index, *score};
    }
    return std::nullopt;
}

CardRows preset_rows(std::span<const StartCard> presets, std::string_view query) {
    return CardRows(presets, query, HitKind::Preset);
}

CardRows template_rows(std::span<const StartCard> templates, std::string_view query) {
    return CardRows(templates, query, HitKind::Template);
}

std::optional<SearchHit> RecentRows::next() {
    while (position_ < paths_.size()) {
        const std::size_t index = position_++;
        const std::filesystem::path& path = paths_[index];
        const std::string label = base::utf8::sanitize(path.filename().native());
        const std::string folder = base::utf8::sanitize(path.parent_path().native());
        if (auto score = search_match_score(query_, label, folder))
            return SearchHit{HitKind::Recent, label, folder, path, index, *score};
    }
    return std::nullopt;
}

RecentRows recent_rows(std::span<const std::filesystem::path> paths, std::string_view query) {
    return RecentRows(paths, query);
}

}  // namespace shell
