#include "shell/ai/approval.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "gui/div.hpp"
#include "gui/text_system.hpp"
#include "gui/view.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/theme.hpp"
#include "shell/ai/shown_text.hpp"
#include "texts/ai_connect_texts.hpp"
#include "texts/fill_placeholders.hpp"

namespace shell::ai::approval {

namespace {

constexpr float dialog_width = 480;
constexpr float dialog_inset = 16;

struct Colors {
    gui::Rgba text, secondary, border;
};

Colors colors_of(gui::App& app) {
    return {gui_kit::theme_color(app, "foreground"), gui_kit::theme_color(app, "muted.foreground"),
            gui_kit::theme_color(app, "border")};
}

gui::Div line(std::string text, float size, float height, gui::Rgba color) {
    return gui::div()
        .text_size(gui::px(size))
        .line_height(gui::px(height))
        .text_color(color)
        .child_text(std::move(text));
}

gui::AnyElement approval_change_row(const SharedText& change, const Colors& colors) {
    return gui::div()
        .flex_row()
        .items(gui::Align::Start)
        .gap(gui::px(8))
        .child(gui::div()
                   .flex_none()
                   .size(gui::px(4))
                   .rounded(2)
                   .bg(colors.secondary)
                   .margin({gui::px(7), gui::px(0), gui::px(0), gui::px(0)}))
        .child(line(change.str(), 13, 18, colors.text))
        .into_element();
}

// The preview box's text width: the dialog's, less the box's indent, padding and border and
// room for its scroll bar.
constexpr float preview_text_width = dialog_width - 2 * dialog_inset - 48 - 2 * 10 - 2 - 12;

gui::AnyElement approval_preview_row(std::string text, const Colors& colors) {
    return line(std::move(text), 12, 16, colors.text).into_element();
}

gui::AnyElement answer_button(std::string id, std::string_view label, gui_kit::ButtonStyle style,
                              ApprovalAnswer answer, gui::WeakEntity<ApprovalView> view) {
    return gui_kit::button(std::move(id))
        .label(std::string(label))
        .style(style)
        .on_click([view, answer](gui::Window& window, gui::App& app) {
            answer_approval(view, answer, window.id(), app);
        })
        .into_element();
}

}  // namespace

std::string clip_preview_text(std::string_view text) {
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size() && characters < max_preview_characters) {
        (void)base::utf8::next(text, at);
        ++characters;
    }
    if (at >= text.size()) return std::string(text);
    return std::string(text.substr(0, at)) + "\u2026";
}

std::string wrappable_preview_line(std::string_view line,
                                   const std::function<float(std::string_view)>& width_of, float width) {
    std::string out;
    out.reserve(line.size());
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        const std::string_view word = line.substr(at, end - at);
        if (width_of(word) <= width) {
            out += word;
        } else {
            for (std::size_t next = 0; next < word.size();) {
                const std::size_t start = next;
                (void)base::utf8::next(word, next);
                out += word.substr(start, next - start);
                if (next < word.size()) out += "\u200B";
            }
        }
        if (end < line.size()) out += ' ';
        at = end + 1;
    }
    return out;
}

ApprovalRequest clip_request(ApprovalRequest request) {
    request.summary = clip_preview_text(request.summary);
    if (request.changes.size() > max_change_lines) request.changes.resize(max_change_lines);
    for (auto& change : request.changes) change = clip_preview_text(change);
    // What the assistant supplies is shown as it is, with nothing hidden: no line of its own, no
    // reordering, nothing that looks like the app's text.
    for (auto& line : request.preview) line = clip_preview_text(with_visible_controls(line));
    return request;
}

gui::AnyElement ApprovalView::render(gui::Window& window, gui::Context<ApprovalView>& cx) {
    gui::App& app = cx.app();
    const auto& texts = texts::AiConnectTexts::current();
    const Colors colors = colors_of(app);
    const gui::Font title_font{window.text_style().families, 600, false};
    const auto title_width = [&](std::string_view text) {
        return app.text_system().line_width(text, title_font, 15);
    };
    const gui::Font preview_font{window.text_style().families, 400, false};
    const auto preview_width = [&](std::string_view text) {
        return app.text_system().line_width(text, preview_font, 12);
    };

    auto heading =
        gui::div()
            .flex_col()
            .grow()
            .shrink(1)
            .basis(gui::px(0))
            .min_w(gui::px(0))
            .gap(gui::px(4))
            .child(gui::div()
                       .text_size(gui::px(15))
                       .font_weight(600)
                       .text_color(colors.text)
                       .whitespace_nowrap()
                       .overflow_hidden()
                       .child_text(with_assistant_name(texts.approval_title, assistant.view(), title_width,
                                                       dialog_width - 2 * dialog_inset)))
            .child(line(summary.str(), 13, 18, colors.text));
    if (document) {
        std::move(heading).child(
            gui::div()
                .text_size(gui::px(12))
                .text_color(colors.secondary)
                .child_text(texts::fill_placeholders(texts.approval_document, {{"name", document->view()}})));
    }
    auto root =
        gui::div()
            .flex_col()
            .gap(gui::px(14))
            .child(gui::div().flex_row().gap(gui::px(12)).items(gui::Align::Start).child(std::move(heading)));

    if (!changes.empty()) {
        auto list =
            gui::div().flex_col().gap(gui::px(6)).padding({gui::px(0), gui::px(0), gui::px(0), gui::px(48)});
        for (const auto& change : changes) std::move(list).child(approval_change_row(change, colors));
        std::move(root).child(std::move(list));
    }
    if (!preview.empty()) {
        auto box = gui::div()
                       .id(gui::ElementId("ai-approval-preview"))
                       .flex_col()
                       .margin({gui::px(0), gui::px(0), gui::px(0), gui::px(48)})
                       .max_h(gui::px(180))
                       .overflow_y_scroll()
                       .p(gui::px(10))
                       .gap(gui::px(4))
                       .rounded(8)
                       .border(1)
                       .border_color(colors.border)
                       .bg(colors.text.scale_alpha(0.05f));
        const std::size_t shown = std::min(preview.size(), shown_preview_lines);
        for (std::size_t i = 0; i < shown; ++i)
            std::move(box).child(approval_preview_row(
                wrappable_preview_line(preview[i].view(), preview_width, preview_text_width), colors));
        if (preview.size() > shown_preview_lines) {
            std::move(box).child(line(
                texts::fill_placeholders(texts.approval_more,
                                         {{"count", fmt::to_string(preview.size() - shown_preview_lines)}}),
                12, 16, colors.secondary));
        }
        std::move(root).child(std::move(box));
    }
    if (undoable) {
        std::move(root).child(gui::div()
                                  .text_size(gui::px(12))
                                  .text_color(colors.secondary)
                                  .padding({gui::px(0), gui::px(0), gui::px(0), gui::px(48)})
                                  .child_text(std::string(texts.approval_undo_note)));
    }

    const auto view = cx.weak_entity();
    auto buttons = gui::div()
                       .flex_row()
                       .flex_wrap()
                       .items_center()
                       .justify(gui::Justify::End)
                       .padding({gui::px(4), gui::px(0), gui::px(0), gui::px(0)})
                       .gap(gui::px(8))
                       .child(answer_button("ai-deny", texts.dont_allow_label, gui_kit::ButtonStyle::Default,
                                            ApprovalAnswer::Deny, view));
    if (offer_session) {
        std::move(buttons).child(answer_button("ai-allow-session", texts.allow_for_session_label,
                                               gui_kit::ButtonStyle::Default, ApprovalAnswer::AllowForSession,
                                               view));
    }
    std::move(buttons).child(answer_button("ai-allow-once", texts.allow_once_label,
                                           gui_kit::ButtonStyle::Primary, ApprovalAnswer::AllowOnce, view));
    return std::move(root).child(std::move(buttons)).into_element();
}

gui::WeakEntity<ApprovalView> open_approval_dialog(gui::Window& window, gui::App& app,
                                                   const ApprovalRequest& request, SharedText assistant,
                                                   AnswerSender answer, std::uint8_t flags) {
    auto sender = std::make_shared<AnswerSender>(std::move(answer));
    auto view = app.new_entity<ApprovalView>([&](gui::Context<ApprovalView>&) {
        ApprovalView v;
        for (const auto& change : request.changes) v.changes.emplace_back(change);
        for (const auto& line : request.preview) v.preview.emplace_back(line);
        v.summary = SharedText(request.summary);
        if (request.document) v.document = SharedText(*request.document);
        v.undoable = request.undoable;
        v.assistant = std::move(assistant);
        v.answer = sender;
        v.offer_session = flags == ai_bridge::tool_changes_document;
        return v;
    });
    gui_kit::DialogOptions options;
    options.width = dialog_width;
    // The frame's inset, as the kit's own prompts have it; the view itself has none.
    options.content = [view](gui::Window&, gui::App&) {
        return gui::div()
            .flex()
            .flex_col()
            .p(gui::px(dialog_inset))
            .child(gui::AnyView(view).into_element())
            .into_element();
    };
    // Escape and every other way out that is not a button: the user said no.
    options.on_close = [sender](gui::App&) { (void)sender->try_send(ApprovalAnswer::Deny); };
    gui_kit::open_dialog(window, app, std::move(options));
    return view.downgrade();
}

void answer_approval(const gui::WeakEntity<ApprovalView>& view, ApprovalAnswer answer, gui::WindowId window,
                     gui::App& app) {
    auto delivered = view.update(app, [&](ApprovalView& v, gui::Context<ApprovalView>&) {
        return v.answer->try_send(answer).has_value();
    });
    if (delivered && *delivered) (void)close_prompt_window(window, app);
}

gui::Task<void> expire_approval(PendingApproval pending, gui::App& app) {
    co_await app.timer(approval_timeout);
    send_or_close_window(pending, ApprovalAnswer::Expired, app);
}

}  // namespace shell::ai::approval
