#include "quirel_app/editor/commands/export_results.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "quirel_app/editor/commit.hpp"
#include "shell/ai/pending_call.hpp"
#include "texts/areas/export.hpp"
#include "texts/areas/pages.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/lookup.hpp"
#include "texts/plural_catalogue.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::commands {
namespace {

constexpr std::string_view package_log_target = "quirel_app::editor::extras";

// The last normal component of a path as text, unreadable bytes replaced; empty without one.
std::string last_name(const std::filesystem::path& path) {
    for (auto it = path.end(); it != path.begin();) {
        --it;
        const std::string part = it->string();
        if (!part.empty() && part != "/" && part != "." && part != "..") return base::utf8::sanitize(part);
    }
    return {};
}

bool is_pdf(ExportKind kind) {
    return kind == ExportKind::print_shop || kind == ExportKind::home || kind == ExportKind::screen;
}

}  // namespace

void finish_export(Editor& editor, ExportOutcome outcome, ExportKind kind, OptionalPendingCall hook,
                   gui::Window&, EditorContext& cx) {
    const auto& text = texts::current_texts<texts::ExportTexts>();
    if (const auto* written = std::get_if<ExportWritten>(&outcome)) {
        const std::string name = written->paths.empty() ? std::string() : last_name(written->paths.front());
        if (is_pdf(kind)) mark_learned(editor, "export", cx.app());
        ui::show_toast({.message = texts::fill_placeholders(text.export_done, {{"name", name}})}, cx.app());
        if (hook)
            shell::ai::answer_pending_call(
                *hook, ai_bridge::ToolOutput{fmt::format("Exported {} file(s), the first is \"{}\".",
                                                         written->paths.size(), name),
                                             std::nullopt, std::nullopt});
        return;
    }
    const std::string message =
        std::holds_alternative<NoCmykProfile>(outcome)
            ? std::string(text.export_needs_cmyk_profile)
            : texts::fill_placeholders(text.export_failed,
                                       {{"reason", std::get<ExportFailed>(outcome).message}});
    if (hook)
        shell::ai::answer_pending_call(
            *hook, std::unexpected(ai_bridge::ToolError{ai_bridge::ToolErrorCode::failed, message}));
    ui::show_toast({.message = message, .sticky = true}, cx.app());
}

void finish_print(Editor&, std::string_view reason, gui::Window&, EditorContext& cx) {
    const auto& text = texts::current_texts<texts::PagesTexts>();
    ui::show_toast({.message = texts::fill_placeholders(text.pages_print_not_started, {{"reason", reason}}),
                    .sticky = true},
                   cx.app());
}

void finish_package(Editor&, extras::PackageOutcome outcome, std::filesystem::path folder, gui::Window&,
                    EditorContext& cx) {
    const auto& text = texts::current_texts<texts::ExportTexts>();
    if (const auto* done = std::get_if<extras::PackageDone>(&outcome)) {
        ui::show_toast({.message = texts::fill_placeholders(text.package_done,
                                                            {{"name", last_name(folder)},
                                                             {"pictures", std::to_string(done->pictures)},
                                                             {"fonts", std::to_string(done->fonts.size())}})},
                       cx.app());
        return;
    }
    base::log(base::LogLevel::Warn, package_log_target,
              fmt::format("packaging failed: {}", std::get<extras::PackageFailed>(outcome).message));
    ui::show_toast({.message = std::string(text.package_failed), .sticky = true}, cx.app());
}

void finish_book_export(Editor&, extras::BookExportOutcome outcome, gui::Window&, EditorContext& cx) {
    if (const auto* done = std::get_if<extras::BookExported>(&outcome)) {
        const auto pages = static_cast<std::uint32_t>(std::min<std::uint64_t>(done->pages, UINT32_MAX));
        ui::show_toast({.message = texts::plural_text(
                            texts::current_texts<texts::PluralCatalogue>().book_exported, pages)},
                       cx.app());
        return;
    }
    ui::show_toast({.message = std::get<extras::BookFailed>(outcome).message, .sticky = true}, cx.app());
}

}  // namespace quirel_app::editor::commands
