#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>

#include "gui/app.hpp"
#include "shell/preferences.hpp"

namespace shell {

// One settings record, immutable once built and shared by handle. The launch installs one
// holding the full preferences; before that the shell's own part stands in.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual ShellSettings shell_settings() const = 0;
    virtual std::shared_ptr<const SettingsStore> with_shell_settings(const ShellSettings& settings) const = 0;
    // The held record: a Preferences or a ShellSettings.
    virtual const std::any& as_any() const = 0;
    // Same record type and every field equal; a NaN never equals itself.
    virtual bool same_as(const SettingsStore& other) const = 0;
    // Writes "preferences.json" in the background; the caller learns nothing of it.
    virtual void save(gui::App& app) const = 0;
};

using SettingsHandle = std::shared_ptr<const SettingsStore>;

// A store of one record type: the shell's part alone, or every preference. Saving writes the
// shell-only form or the full form of the file.
template <typename Record>
class RecordStore final : public SettingsStore {
  public:
    explicit RecordStore(Record record = {}) : record_(std::move(record)) {}
    ShellSettings shell_settings() const override;
    SettingsHandle with_shell_settings(const ShellSettings& settings) const override;
    const std::any& as_any() const override { return record_; }
    bool same_as(const SettingsStore& other) const override;
    void save(gui::App& app) const override;

  private:
    std::any record_;
};

using ShellSettingsStore = RecordStore<ShellSettings>;
using PreferencesStore = RecordStore<Preferences>;

// The App global holding the current store.
struct SettingsGlobal {
    SettingsHandle store;
};

// The installed store; none before the launch installs one.
SettingsHandle installed_settings(gui::App& app);
// The installed store, or a store of the default shell settings.
SettingsHandle settings_or_fallback(gui::App& app);

// A copy of the installed preferences; the defaults when none are installed or the store holds
// only the shell's part.
Preferences current_settings(gui::App& app);

// What a change does besides installing the new store; tests put spies here.
struct SettingsEffects {
    std::function<void(const SettingsStore&, gui::App&)> save;
    std::function<void(texts::Language)> set_language;
    std::function<void(std::uint8_t, gui::App&)> apply_appearance;
    std::function<void(std::uint8_t, gui::App&)> set_interface_mode;
    std::function<void(gui::App&)> reduce_motion;
    std::function<void(gui::App&)> refresh_windows;
};
const SettingsEffects& live_settings_effects();

// The only way settings change: nothing at all when `next` equals `previous`; otherwise the
// language, save, install and notify, then appearance, mode and reduce motion where they changed,
// and a redraw of every window.
void apply_settings_change(const SettingsHandle& previous, SettingsHandle next, gui::App& app,
                           const SettingsEffects& effects = live_settings_effects());

// Changes one field of the shell settings of the installed (or fallback) store.
void change_shell_setting(gui::App& app, const std::function<void(ShellSettings&)>& change,
                          const SettingsEffects& effects = live_settings_effects());
// Changes one editor preference; the result is always a PreferencesStore.
void change_preference(gui::App& app, const std::function<void(Preferences&)>& change,
                       const SettingsEffects& effects = live_settings_effects());

void choose_interface_mode(bool advanced, gui::App& app);
// The settings window's appearance chooser: 0 system, 1 light, 2 dark.
void pick_appearance(std::uint8_t appearance, gui::App& app);

// Writes one byte into a field of the shell settings or of the preferences.
using ShellByteSetter = std::function<void(ShellSettings&, std::uint8_t)>;
using PreferenceByteSetter = std::function<void(Preferences&, std::uint8_t)>;
void set_choice_setting(const ShellByteSetter& setter, std::uint8_t value, gui::App& app);
void set_byte_preference(const PreferenceByteSetter& setter, std::uint8_t value, gui::App& app);

// The language byte of a setting: 0 to 6, or 255 following the system.
std::uint8_t language_byte(const std::optional<texts::Language>& language);

}  // namespace shell
