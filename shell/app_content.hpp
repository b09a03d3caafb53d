#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "base/regular_file.hpp"
#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/scene.hpp"
#include "shell/shared_text.hpp"

namespace shell {

using WindowAction = std::shared_ptr<const std::function<void(gui::WindowId, gui::App&)>>;

// One card of the start screen: a task, a page size preset or a template.
struct StartCard {
    SharedText id;
    SharedText title;
    SharedText detail;
    SharedText keywords;  // further words the search matches
    WindowAction action;
    std::string_view icon;  // a name of the kit's icon set, "book-open"
};

struct CompanionFile {
    std::string_view file_name;
    std::span<const std::uint8_t> bytes;
};

// A finished example document carried in the program.
struct SampleEntry {
    SharedText id;
    SharedText title;
    SharedText description;
    SharedText facts;
    std::string_view file_name;  // "Autumn flyer.qrld"
    std::span<const std::uint8_t> package;
    std::span<const CompanionFile> companions;
    std::span<const std::uint8_t> preview;  // JPEG or PNG
    bool framed = true;
};

// The kinds of an article's blocks, in the learn panel's numbering.
enum class GuideBlockKind : int { Paragraph = 0, Steps = 1, Note = 2, Heading = 3 };

// One block of an article: a list of items, or one text for every other kind.
struct ArticleBlock {
    static constexpr int list_kind = static_cast<int>(GuideBlockKind::Steps);
    int kind = 0;
    std::variant<SharedText, std::vector<SharedText>> content;
};

// A learn article. Its texts carry the markup that `article_runs` reads.
struct Article {
    std::vector<ArticleBlock> blocks;
    SharedText id;
    SharedText title;  // what searches are scored against
    SharedText summary;
    SharedText keywords;  // English words, space-separated
    std::optional<SharedText> section;
    std::span<const std::uint8_t> picture;
    std::shared_ptr<const void> extra;
};

struct AccentColor {
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float alpha = 1;
};

// A thumbnail the host chooses for a recent document in place of the file's own.
struct RecentThumbnail {
    enum class Kind { None, Picture, Locked };
    Kind kind = Kind::None;
    std::shared_ptr<const gui::Image> picture;
};

// The "thumbnail.png" of an open document file, or none.
using ThumbnailReader = std::optional<std::vector<std::uint8_t>> (*)(base::RegularFile document);

// What the application offers the shell's views. Lists are built anew at each call, in the
// current interface language.
class AppContent {
  public:
    virtual ~AppContent() = default;
    virtual std::string_view app_icon() const = 0;
    virtual AccentColor accent_color() const = 0;
    virtual SharedText subject() const = 0;
    virtual std::vector<StartCard> tasks() const = 0;
    virtual std::vector<StartCard> presets() const = 0;
    virtual WindowAction custom_size_action() const = 0;
    virtual std::optional<SharedText> custom_size_detail() const = 0;
    virtual std::vector<StartCard> templates() const = 0;
    virtual std::vector<SampleEntry> samples() const = 0;
    virtual std::vector<Article> articles() const = 0;
    virtual std::vector<std::filesystem::path> recent_documents(gui::App& app) const = 0;
    virtual void forget_recent_document(const std::filesystem::path& path, gui::App& app) const = 0;
    virtual void open_documents(std::vector<std::filesystem::path> paths, gui::WindowId window,
                                gui::App& app) const = 0;
    virtual ThumbnailReader thumbnail_reader() const = 0;
    virtual std::optional<SharedText> recent_detail(const std::filesystem::path& path,
                                                    gui::App& app) const = 0;
    virtual bool can_open(const std::filesystem::path& path) const = 0;
    virtual bool offers_motion_and_mode_settings() const = 0;
    virtual std::optional<SharedText> intro_line(gui::WindowId window, gui::App& app) const = 0;
    virtual bool shows_brand_logo() const { return false; }
    virtual std::vector<StartCard> extra_start_cards() const { return {}; }
    virtual RecentThumbnail recent_thumbnail_override(const std::filesystem::path&, gui::App&) const {
        return {};
    }
    virtual std::optional<gui::AnyElement> guide_media(std::string_view, gui::WindowId, gui::App&) const {
        return std::nullopt;
    }
};

}  // namespace shell
