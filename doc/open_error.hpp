#pragma once

#include <string>

#include "doc/project_file_error.hpp"

namespace doc {

// What the user is told when a document cannot be opened.
class OpenErrorKind {
  public:
    enum class Kind : std::uint8_t { Damaged, Newer, OtherApp, Unsupported, TooLarge, Unreadable };

    static OpenErrorKind damaged() { return OpenErrorKind(Kind::Damaged); }
    static OpenErrorKind newer() { return OpenErrorKind(Kind::Newer); }
    static OpenErrorKind other_app() { return OpenErrorKind(Kind::OtherApp); }
    static OpenErrorKind unsupported() { return OpenErrorKind(Kind::Unsupported); }
    static OpenErrorKind too_large() { return OpenErrorKind(Kind::TooLarge); }
    // `text` is the system error's display form.
    static OpenErrorKind unreadable(std::string text) {
        return OpenErrorKind(Kind::Unreadable, std::move(text));
    }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }

    // The sentence in the current interface language.
    std::string message() const;
    std::string debug_string() const;

    friend bool operator==(const OpenErrorKind&, const OpenErrorKind&) = default;

  private:
    explicit OpenErrorKind(Kind kind, std::string text = {}) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    std::string text_;
};

OpenErrorKind open_error_kind(const ProjectFileError& error);

// The line logged for a refused file; names taken from the file are escaped so that it stays one line.
std::string refusal_log_line(const ProjectFileError& error);

// Control characters, the backslash and bytes that are not UTF-8 written as escapes.
std::string escape_for_log(std::string_view text);

}  // namespace doc
