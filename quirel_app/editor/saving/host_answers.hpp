#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "quirel_app/editor/saving/example_documents.hpp"
#include "shell/app_content.hpp"
#include "shell/app_host.hpp"

// The application's answers to the shell: quitting, the recent documents and the start screen's
// content. Neither keeps state; both find the front editor when they need it.
namespace quirel_app::editor {

// The document extensions the application opens, in the order offered.
std::span<const std::string_view> document_extensions();

// Whether the path's extension (after its last full stop; a name whose only full stop comes first has
// none) is one of them, in any ASCII case.
bool can_open_document(const std::filesystem::path& path);

class QuirelAppContent final : public shell::AppContent {
  public:
    std::string_view app_icon() const override { return "book-open"; }
    shell::AccentColor accent_color() const override;
    shell::SharedText subject() const override;
    std::vector<shell::StartCard> tasks() const override;
    std::vector<shell::StartCard> presets() const override;
    shell::WindowAction custom_size_action() const override;
    std::optional<shell::SharedText> custom_size_detail() const override { return std::nullopt; }
    std::vector<shell::StartCard> templates() const override;
    std::vector<shell::SampleEntry> samples() const override { return example_documents(); }
    std::vector<shell::Article> articles() const override;
    std::vector<std::filesystem::path> recent_documents(gui::App& app) const override;
    void forget_recent_document(const std::filesystem::path& path, gui::App& app) const override;
    void open_documents(std::vector<std::filesystem::path> paths, gui::WindowId window,
                        gui::App& app) const override;
    shell::ThumbnailReader thumbnail_reader() const override;
    std::optional<shell::SharedText> recent_detail(const std::filesystem::path&, gui::App&) const override {
        return std::nullopt;
    }
    bool can_open(const std::filesystem::path& path) const override { return can_open_document(path); }
    bool offers_motion_and_mode_settings() const override { return true; }
    // The start screen's mark is the logo the About page shows.
    bool shows_brand_logo() const override { return true; }
    std::optional<shell::SharedText> intro_line(gui::WindowId, gui::App&) const override {
        return std::nullopt;
    }
};

class QuirelAppHost final : public shell::AppHost {
  public:
    void request_quit(gui::App& app) override;
    void run_after_unsaved_questions(gui::App& app, std::function<void(gui::App&)> action) override;
    bool keeps_recent_documents() const override { return true; }
    bool has_recent_documents(gui::App& app) override;
    void clear_recent_documents(gui::App& app) override;
    std::vector<shell::AppSettingsPage> extra_settings_pages() const override;
    const shell::AppContent* content() const override { return &content_; }
    std::vector<gui::AnyElement> render_settings_page(std::string_view page, gui::App& app) override;

  private:
    QuirelAppContent content_;
};

}  // namespace quirel_app::editor
