#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "archive/error.hpp"
#include "base/io_error.hpp"

namespace doc {

class ProjectFileError;

// A failure of the operating system, or a store error carried where only a system error may be returned.
class SystemError {
  public:
    static SystemError from_io(const base::IoError& error);
    static SystemError from_errno(int number, std::string text);
    // Of the "other" kind, carrying the store error; its text is that error's display form.
    static SystemError wrapping(ProjectFileError error);

    std::error_code code() const { return code_; }
    const std::string& text() const { return text_; }
    // The store error this one carries, or null.
    const ProjectFileError* wrapped() const { return wrapped_.get(); }
    std::string to_string() const { return text_; }

    friend bool operator==(const SystemError& a, const SystemError& b);

  private:
    std::error_code code_;
    std::string text_;
    std::shared_ptr<const ProjectFileError> wrapped_;
};

// Every failure of the document package store.
class ProjectFileError {
  public:
    struct Io {
        SystemError error;
        friend bool operator==(const Io&, const Io&) = default;
    };
    struct NotAContainer {
        friend bool operator==(const NotAContainer&, const NotAContainer&) = default;
    };
    struct WrongFormat {
        std::string found;
        std::string expected;
        friend bool operator==(const WrongFormat&, const WrongFormat&) = default;
    };
    struct TooNew {
        std::uint32_t needs = 0;
        friend bool operator==(const TooNew&, const TooNew&) = default;
    };
    struct Damaged {
        std::string detail;
        friend bool operator==(const Damaged&, const Damaged&) = default;
    };
    struct Limit {
        std::string detail;
        friend bool operator==(const Limit&, const Limit&) = default;
    };
    struct Migration {
        std::uint32_t from = 0;
        std::string message;
        friend bool operator==(const Migration&, const Migration&) = default;
    };
    using Variant = std::variant<Io, NotAContainer, WrongFormat, TooNew, Damaged, Limit, Migration>;

    ProjectFileError(Variant variant) : variant_(std::move(variant)) {}  // NOLINT: a variant is an error

    static ProjectFileError io(SystemError error) { return {Io{std::move(error)}}; }
    static ProjectFileError not_a_container() { return {NotAContainer{}}; }
    static ProjectFileError wrong_format(std::string found) {
        return {WrongFormat{std::move(found), "quirel"}};
    }
    static ProjectFileError too_new(std::uint32_t needs) { return {TooNew{needs}}; }
    static ProjectFileError damaged(std::string detail) { return {Damaged{std::move(detail)}}; }
    static ProjectFileError limit(std::string detail) { return {Limit{std::move(detail)}}; }
    static ProjectFileError migration(std::uint32_t from, std::string message) {
        return {Migration{from, std::move(message)}};
    }

    // The details the reader and verifier raise.
    static ProjectFileError bad_chunk_id(std::string_view text);
    static ProjectFileError part_missing(std::string_view name);
    static ProjectFileError bad_part(std::string_view name, std::string_view error);
    static ProjectFileError chunk_missing(std::string_view id);
    static ProjectFileError bad_document(std::string_view error);
    static ProjectFileError no_document();
    static ProjectFileError bad_entry(std::string_view name, std::string_view error);
    static ProjectFileError from_zip(const archive::Error& error);

    const Variant& variant() const { return variant_; }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&variant_);
    }

    // The short lowercase sentence used in logs and inside other details.
    std::string to_string() const;
    // The variant's name with its fields, for tests and debugging.
    std::string debug_string() const;

    friend bool operator==(const ProjectFileError&, const ProjectFileError&) = default;

  private:
    Variant variant_;
};

inline std::string project_file_error_text(const ProjectFileError& error) {
    return error.to_string();
}

}  // namespace doc
