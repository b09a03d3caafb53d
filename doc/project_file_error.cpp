#include "doc/project_file_error.hpp"

#include <cstring>

#include <fmt/format.h>

namespace doc {

SystemError SystemError::from_io(const base::IoError& error) {
    SystemError out;
    out.code_ = error.code;
    out.text_ = error.to_string();
    return out;
}

SystemError SystemError::from_errno(int number, std::string text) {
    SystemError out;
    out.code_ = std::error_code(number, std::generic_category());
    out.text_ = std::move(text);
    return out;
}

SystemError SystemError::wrapping(ProjectFileError error) {
    SystemError out;
    out.text_ = error.to_string();
    out.wrapped_ = std::make_shared<const ProjectFileError>(std::move(error));
    return out;
}

bool operator==(const SystemError& a, const SystemError& b) {
    if (a.code_ != b.code_ || a.text_ != b.text_) return false;
    if (!a.wrapped_ || !b.wrapped_) return a.wrapped_ == b.wrapped_;
    return *a.wrapped_ == *b.wrapped_;
}

ProjectFileError ProjectFileError::bad_chunk_id(std::string_view text) {
    return damaged(fmt::format("chunk id {}", text));
}
ProjectFileError ProjectFileError::part_missing(std::string_view name) {
    return damaged(fmt::format("part {} is missing", name));
}
ProjectFileError ProjectFileError::bad_part(std::string_view name, std::string_view error) {
    return damaged(fmt::format("part {}: {}", name, error));
}
ProjectFileError ProjectFileError::chunk_missing(std::string_view id) {
    return damaged(fmt::format("chunk {} is missing", id));
}
ProjectFileError ProjectFileError::bad_document(std::string_view error) {
    return damaged(fmt::format("document: {}", error));
}
ProjectFileError ProjectFileError::no_document() {
    return damaged("no document");
}
ProjectFileError ProjectFileError::bad_entry(std::string_view name, std::string_view error) {
    return damaged(fmt::format("{}: {}", name, error));
}
ProjectFileError ProjectFileError::from_zip(const archive::Error& error) {
    return damaged(error.to_string());
}

namespace {

struct Display {
    std::string operator()(const ProjectFileError::Io& e) const { return e.error.to_string(); }
    std::string operator()(const ProjectFileError::NotAContainer&) const { return "not a project file"; }
    std::string operator()(const ProjectFileError::WrongFormat& e) const {
        return fmt::format("a project file of {}, not {}", e.found, e.expected);
    }
    std::string operator()(const ProjectFileError::TooNew& e) const {
        return fmt::format("needs a newer version (format {})", e.needs);
    }
    std::string operator()(const ProjectFileError::Damaged& e) const { return "damaged: " + e.detail; }
    std::string operator()(const ProjectFileError::Limit& e) const { return "over a limit: " + e.detail; }
    std::string operator()(const ProjectFileError::Migration& e) const {
        return fmt::format("could not upgrade from format {}: {}", e.from, e.message);
    }
};

struct Debug {
    std::string operator()(const ProjectFileError::Io& e) const {
        return fmt::format("Io({:?})", e.error.to_string());
    }
    std::string operator()(const ProjectFileError::NotAContainer&) const { return "NotAContainer"; }
    std::string operator()(const ProjectFileError::WrongFormat& e) const {
        return fmt::format("WrongFormat {{ found: {:?}, expected: {:?} }}", e.found, e.expected);
    }
    std::string operator()(const ProjectFileError::TooNew& e) const {
        return fmt::format("TooNew {{ needs: {} }}", e.needs);
    }
    std::string operator()(const ProjectFileError::Damaged& e) const {
        return fmt::format("Damaged({:?})", e.detail);
    }
    std::string operator()(const ProjectFileError::Limit& e) const {
        return fmt::format("Limit({:?})", e.detail);
    }
    std::string operator()(const ProjectFileError::Migration& e) const {
        return fmt::format("Migration {{ from: {}, message: {:?} }}", e.from, e.message);
    }
};

}  // namespace

std::string ProjectFileError::to_string() const {
    return std::visit(Display{}, variant_);
}
std::string ProjectFileError::debug_string() const {
    return std::visit(Debug{}, variant_);
}

}  // namespace doc
