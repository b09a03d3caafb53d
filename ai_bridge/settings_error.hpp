#pragma once

#include <filesystem>
#include <string>

#include "base/io_error.hpp"

namespace ai_bridge {

// Why an assistant's settings file could not be read or changed.
class SettingsError {
  public:
    enum class Kind {
        too_large,
        io,
        invalid_json,
        invalid_toml,
        not_an_object,
        not_a_table,
        unsupported_layout,
        unsafe_folder,
        unsafe_program
    };

    static SettingsError too_large() { return {Kind::too_large, {}, {}}; }
    static SettingsError io(base::IoError error) { return {Kind::io, {}, std::move(error)}; }
    static SettingsError invalid_json(std::string detail) {
        return {Kind::invalid_json, std::move(detail), {}};
    }
    static SettingsError invalid_toml(std::string detail) {
        return {Kind::invalid_toml, std::move(detail), {}};
    }
    static SettingsError not_an_object(std::string key) { return {Kind::not_an_object, std::move(key), {}}; }
    static SettingsError not_a_table(std::string key) { return {Kind::not_a_table, std::move(key), {}}; }
    static SettingsError unsupported_layout(std::string key) {
        return {Kind::unsupported_layout, std::move(key), {}};
    }

    static SettingsError unsafe_folder(const std::filesystem::path& folder) {
        return {Kind::unsafe_folder, folder.string(), {}};
    }
    // The program to run, or a folder on its way, that another user could change.
    static SettingsError unsafe_program(const std::filesystem::path& changeable) {
        return {Kind::unsafe_program, changeable.string(), {}};
    }

    Kind kind() const { return kind_; }
    // The folder or file of an unsafe_folder or unsafe_program error, the key or parser message of
    // the others.
    const std::string& detail() const { return detail_; }
    std::string to_string() const;

  private:
    SettingsError(Kind kind, std::string detail, base::IoError io)
        : kind_(kind), detail_(std::move(detail)), io_(std::move(io)) {}
    Kind kind_;
    std::string detail_;
    base::IoError io_;
};

}  // namespace ai_bridge
