#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/app_content.hpp"

namespace shell {

enum class HitKind : std::uint8_t { Preset = 0, Template = 1, Recent = 2 };

// One hit of the start screen's search.
struct SearchHit {
    HitKind kind = HitKind::Preset;
    std::string title;
    std::string subtitle;
    std::optional<std::filesystem::path> path;  // for a recent document
    std::size_t index = 0;                      // in its source list, counting entries that missed
    std::uint32_t score = 0;
};

// Cards that match, lazily: the title is the label, the detail and keywords the other text.
class CardRows {
  public:
    CardRows(std::span<const StartCard> cards, std::string_view query, HitKind kind)
        : cards_(cards), query_(query), kind_(kind) {}
    std::optional<SearchHit> next();

  private:
    std::span<const StartCard> cards_;
    std::string query_;
    HitKind kind_;
    std::size_t position_ = 0;
};

CardRows preset_rows(std::span<const StartCard> presets, std::string_view query);
CardRows template_rows(std::span<const StartCard> templates, std::string_view query);

// Recent documents that match: the file name is the label, the folder the other text.
class RecentRows {
  public:
    RecentRows(std::span<const std::filesystem::path> paths, std::string_view query)
        : paths_(paths), query_(query) {}
    std::optional<SearchHit> next();

  private:
    std::span<const std::filesystem::path> paths_;
    std::string query_;
    std::size_t position_ = 0;
};

RecentRows recent_rows(std::span<const std::filesystem::path> paths, std::string_view query);

}  // namespace shell
