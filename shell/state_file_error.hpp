#pragma once

#include <string>
#include <variant>

#include "base/json_parse.hpp"
#include "base/json_read.hpp"

namespace shell {

// Why a state file of the data folder was not usable. Callers fall back to the file's defaults
// without a message; the text serves tests and debugging.
class StateFileError {
  public:
    StateFileError(base::json::ParseError error) : error_(error) {}            // NOLINT: one of two forms
    StateFileError(base::json::ReadError error) : error_(std::move(error)) {}  // NOLINT

    std::string to_string() const;

  private:
    std::variant<base::json::ParseError, base::json::ReadError> error_;
};

}  // namespace shell
