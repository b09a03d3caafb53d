#include "shell/settings/ai_connect_page.hpp"

#include <algorithm>

#include "gui/div.hpp"
#include "gui/interface_font.hpp"
#include "gui/text_system.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/toggles.hpp"
#include "shell/ai/setup_actions.hpp"
#include "shell/app_info.hpp"
#include "shell/settings/setting_rows.hpp"
#include "texts/ai_connect_texts.hpp"
#include "texts/fill_placeholders.hpp"

namespace shell::settings {
namespace {

using ai_bridge::AssistantKind;
using ai_bridge::SetupState;

std::string with_app(std::string_view text) {
    return texts::fill_placeholders(text, {{"app", shell::app().display_name}});
}

bool is_on(const ai::Session& session) {
    return session.server != nullptr;
}

gui::AnyElement session_card(gui::App& app, const gui::Entity<ai::Session>& entity) {
    const auto& t = texts::AiConnectTexts::current();
    const ai::Session& session = entity.read(app);
    const bool on = is_on(session);
    std::vector<gui::AnyElement> rows;
    rows.push_back(settings_note(app, with_app(t.ai_connect_intro)));
    rows.push_back(setting_row_nowrap(
        app, std::string(t.on_for_session), with_app(t.on_for_session_hint),
        gui_kit::switch_toggle("ai-connect-session", on, "", [](bool wanted, gui::Window&, gui::App& app) {
            ai::set_ai_connect(wanted, app);
        })));
    // Measured as the row's title is drawn.
    const gui::Font title_font{gui::interface_font_families(), 500, false};
    const auto width_of = [&](std::string_view text) {
        return app.text_system().line_width(text, title_font, 13);
    };
    rows.push_back(setting_row_nowrap(app, ai_connect_status(session, width_of), std::nullopt));
    if (on && session.allow_for_session) {
        rows.push_back(setting_row_nowrap(
            app, std::string(t.allowed_for_session_note), std::nullopt,
            gui_kit::button("ai-ask-again")
                .label(std::string(t.ask_every_time_label))
                .style(gui_kit::ButtonStyle::Outlined)
                .on_click([entity](gui::Window&, gui::App& app) { ai::page::ask_every_time(entity, app); })
                .into_element()));
    }
    return settings_section(app, std::move(rows));
}

std::string_view status_template(SetupState state) {
    const auto& t = texts::AiConnectTexts::current();
    switch (state) {
        case SetupState::NotFound:
            return t.status_not_found;
        case SetupState::NotSetUp:
            return t.status_not_set_up;
        case SetupState::SetUp:
            return t.status_set_up;
        case SetupState::SetUpElsewhere:
            return t.status_other_folder;
        case SetupState::Unreadable:
            break;
    }
    return t.status_unreadable;
}

gui::AnyElement setup_buttons(const gui::Entity<ai::Session>& entity, AssistantKind kind, SetupState state,
                              bool temporary) {
    const auto& t = texts::AiConnectTexts::current();
    const std::string_view key = kind == AssistantKind::ClaudeDesktop ? "claude" : "codex";
    auto stack = gui::div().flex_row().items_center().gap(gui::px(8));
    auto install = [&](std::string_view label) {
        // Nothing is set up from a place that will not last.
        if (!temporary)
            std::move(stack).child(ai::page::ai_setup_row(entity, key, kind, std::string(label), true, true));
    };
    auto remove = [&] {
        std::move(stack).child(
            ai::page::ai_setup_row(entity, key, kind, std::string(t.remove_label), false, false));
    };
    switch (state) {
        case SetupState::NotFound:
        case SetupState::NotSetUp:
            install(t.set_up_label);
            break;
        case SetupState::SetUp:
            remove();
            break;
        case SetupState::SetUpElsewhere:
            remove();
            install(t.update_label);
            break;
        case SetupState::Unreadable:
            break;
    }
    return std::move(stack).into_element();
}

gui::AnyElement assistants_card(gui::App& app, const gui::Entity<ai::Session>& entity) {
    const auto& t = texts::AiConnectTexts::current();
    // Asked first: the answer may be kept in the session.
    const auto statuses = ai::page::assistant_statuses(entity, app);
    const bool temporary = ai::page::is_temporary_location(app);
    std::vector<gui::AnyElement> rows;
    rows.push_back(setting_row_nowrap(app, std::string(t.assistants_title), with_app(t.set_up_hint)));
    if (temporary) rows.push_back(settings_note(app, with_app(t.temporary_place_warning)));
    for (const auto& status : statuses) {
        rows.push_back(setting_row_nowrap(app, std::string(ai::page::assistant_display_name(status.kind)),
                                          with_app(status_template(status.state)),
                                          setup_buttons(entity, status.kind, status.state, temporary)));
    }
    if (const auto& message = entity.read(app).page_message)
        rows.push_back(settings_note(app, message->str()));
    return settings_section(app, std::move(rows));
}

gui::AnyElement other_assistants_card(gui::App& app, const gui::Entity<ai::Session>& entity) {
    const auto& t = texts::AiConnectTexts::current();
    std::vector<gui::AnyElement> rows;
    rows.push_back(setting_row_nowrap(app, std::string(t.other_assistants_title),
                                      std::string(t.other_assistants_hint),
                                      gui_kit::button("ai-copy-settings")
                                          .label(std::string(t.copy_settings_label))
                                          .icon("icons/copy.svg")
                                          .style(gui_kit::ButtonStyle::Outlined)
                                          .on_click([entity](gui::Window&, gui::App& app) {
                                              ai::page::copy_assistant_settings(entity, app);
                                          })
                                          .into_element()));
    return settings_section(app, std::move(rows));
}

}  // namespace

std::string ai_connect_status(const ai::Session& session, const ai::TextWidth& width_of, float name_width) {
    const auto& t = texts::AiConnectTexts::current();
    if (is_on(session)) {
        if (session.connected.empty()) return std::string(t.waiting_for_assistant);
        std::vector<std::string> names;
        for (const auto& client : session.connected) {
            std::string name =
                ai::with_assistant_name("{client}", client.assistant.view(), width_of, name_width);
            if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
        }
        std::string clients;
        for (const std::string& name : names) {
            if (!clients.empty()) clients += ", ";
            clients += name;
        }
        return texts::fill_placeholders(t.connected_clients, {{"clients", clients}});
    }
    if (session.start_failed) return with_app(t.could_not_start);
    return std::string(t.off_label);
}

std::vector<gui::AnyElement> render_ai_connect_page(gui::App& app) {
    std::vector<gui::AnyElement> cards;
    const auto entity = ai::find_session(app);
    if (!entity) return cards;
    cards.push_back(session_card(app, *entity));
    cards.push_back(assistants_card(app, *entity));
    cards.push_back(other_assistants_card(app, *entity));
    return cards;
}

}  // namespace shell::settings
