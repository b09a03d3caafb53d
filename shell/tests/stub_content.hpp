#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "shell/app_content.hpp"

namespace shell::testing {

// Content that offers nothing but the guides, the tour and the mode; tests override what they watch.
struct StubContent : AppContent {
    std::string_view app_icon() const override { return "book-open"; }
    AccentColor accent_color() const override { return {}; }
    SharedText subject() const override { return "page layout"; }
    std::vector<StartCard> tasks() const override { return {}; }
    std::vector<StartCard> presets() const override { return {}; }
    WindowAction custom_size_action() const override { return nullptr; }
    std::optional<SharedText> custom_size_detail() const override { return std::nullopt; }
    std::vector<StartCard> templates() const override { return {}; }
    std::vector<SampleEntry> samples() const override { return {}; }
    std::vector<Article> articles() const override { return {}; }
    std::vector<std::filesystem::path> recent_documents(gui::App&) const override { return {}; }
    void forget_recent_document(const std::filesystem::path&, gui::App&) const override {}
    void open_documents(std::vector<std::filesystem::path>, gui::WindowId, gui::App&) const override {}
    ThumbnailReader thumbnail_reader() const override { return nullptr; }
    std::optional<SharedText> recent_detail(const std::filesystem::path&, gui::App&) const override {
        return std::nullopt;
    }
    bool can_open(const std::filesystem::path&) const override { return false; }
    bool offers_motion_and_mode_settings() const override { return true; }
    std::optional<SharedText> intro_line(gui::WindowId, gui::App&) const override { return std::nullopt; }
};

}  // namespace shell::testing
