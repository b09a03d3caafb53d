#include "shell/settings_store.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "shell/preferences_save.hpp"
#include "shell/reduce_motion.hpp"
#include "texts/language_preference.hpp"
#include "ui/appearance.hpp"
#include "ui/interface_mode.hpp"

namespace shell {
namespace {

template <typename Record>
const Record* record_of(const SettingsStore& store) {
    return std::any_cast<Record>(&store.as_any());
}

}  // namespace

template <typename Record>
ShellSettings RecordStore<Record>::shell_settings() const {
    const Record& record = *record_of<Record>(*this);
    if constexpr (std::is_same_v<Record, Preferences>) {
        return shell_settings_of(record);
    } else {
        return record;
    }
}

template <typename Record>
SettingsHandle RecordStore<Record>::with_shell_settings(const ShellSettings& settings) const {
    if constexpr (std::is_same_v<Record, Preferences>) {
        // Every editor preference is this store's.
        return std::make_shared<RecordStore>(shell::with_shell_settings(*record_of<Record>(*this), settings));
    } else {
        return std::make_shared<RecordStore>(settings);
    }
}

template <typename Record>
bool RecordStore<Record>::same_as(const SettingsStore& other) const {
    const auto* theirs = record_of<Record>(other);
    return theirs && *theirs == *record_of<Record>(*this);
}

template <typename Record>
void RecordStore<Record>::save(gui::App& app) const {
    // Off the UI thread; the save orders itself against any other running save.
    app.spawn(app.background_spawn([save = PreferencesSave(*record_of<Record>(*this))] { save.run(); }))
        .detach();
}

template class RecordStore<ShellSettings>;
template class RecordStore<Preferences>;

SettingsHandle installed_settings(gui::App& app) {
    if (!app.has_global<SettingsGlobal>()) return nullptr;
    return app.global<SettingsGlobal>().store;
}

SettingsHandle settings_or_fallback(gui::App& app) {
    if (auto store = installed_settings(app)) return store;
    return std::make_shared<ShellSettingsStore>();
}

Preferences current_settings(gui::App& app) {
    const auto store = installed_settings(app);
    if (!store) return {};
    if (const auto* preferences = record_of<Preferences>(*store)) return *preferences;
    return {};
}

std::uint8_t language_byte(const std::optional<texts::Language>& language) {
    return language ? static_cast<std::uint8_t>(*language) : texts::follow_system_language;
}

const SettingsEffects& live_settings_effects() {
    static const SettingsEffects effects{
        .save = [](const SettingsStore& store, gui::App& app) { store.save(app); },
        .set_language = texts::set_ui_language,
        .apply_appearance = ui::apply_appearance,
        .set_interface_mode = ui::set_interface_mode,
        .reduce_motion = [](gui::App& app) { system_reduce_motion(app); },
        .refresh_windows = [](gui::App& app) { app.refresh_windows(); },
    };
    return effects;
}

void apply_settings_change(const SettingsHandle& previous, SettingsHandle next, gui::App& app,
                           const SettingsEffects& effects) {
    if (next->same_as(*previous)) return;
    const ShellSettings was = previous->shell_settings();
    const ShellSettings now = next->shell_settings();
    if (auto language =
            texts::language_after_change(language_byte(was.language), language_byte(now.language)))
        effects.set_language(*language);
    effects.save(*next, app);
    // Setting the global marks it, so its observers run once the current update is over.
    app.set_global(SettingsGlobal{std::move(next)});
    if (now.appearance != was.appearance)
        effects.apply_appearance(static_cast<std::uint8_t>(now.appearance), app);
    if (now.advanced != was.advanced) effects.set_interface_mode(now.advanced ? 1 : 0, app);
    if (now.reduce_motion != was.reduce_motion) effects.reduce_motion(app);
    effects.refresh_windows(app);
}

void change_shell_setting(gui::App& app, const std::function<void(ShellSettings&)>& change,
                          const SettingsEffects& effects) {
    const auto store = settings_or_fallback(app);
    ShellSettings settings = store->shell_settings();
    change(settings);
    apply_settings_change(store, store->with_shell_settings(settings), app, effects);
}

void change_preference(gui::App& app, const std::function<void(Preferences&)>& change,
                       const SettingsEffects& effects) {
    const auto store = installed_settings(app);
    const SettingsHandle previous = store ? store : std::make_shared<PreferencesStore>();
    Preferences preferences = current_settings(app);
    change(preferences);
    apply_settings_change(previous, std::make_shared<PreferencesStore>(std::move(preferences)), app, effects);
}

void choose_interface_mode(bool advanced, gui::App& app) {
    change_shell_setting(app, [advanced](ShellSettings& s) { s.advanced = advanced; });
}

void pick_appearance(std::uint8_t appearance, gui::App& app) {
    set_choice_setting(
        [](ShellSettings& s, std::uint8_t value) {
            s.appearance = static_cast<AppearanceSetting>(std::min<std::uint8_t>(value, 2));
        },
        appearance, app);
}

void set_choice_setting(const ShellByteSetter& setter, std::uint8_t value, gui::App& app) {
    change_shell_setting(app, [&](ShellSettings& s) { setter(s, value); });
}

void set_byte_preference(const PreferenceByteSetter& setter, std::uint8_t value, gui::App& app) {
    change_preference(app, [&](Preferences& p) { setter(p, value); });
}

}  // namespace shell
