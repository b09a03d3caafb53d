#pragma once

#include <expected>
#include <utility>

// Passing a failure on to the caller, for functions that return a `std::expected` whose error type the
// failed value's error converts to.

// `BASE_TRY(write_header(out));` returns the error when the call failed and drops its value otherwise.
#define BASE_TRY(expr)                                                   \
    do {                                                                 \
        if (auto base_try_result_ = (expr); !base_try_result_)           \
            return std::unexpected(std::move(base_try_result_.error())); \
    } while (false)

// `BASE_TRY_INTO(header, read_header(in));` declares `header` as the call's result and returns the error
// when it failed; the value is then `*header`.
#define BASE_TRY_INTO(name, expr) \
    auto name = (expr);           \
    if (!name) return std::unexpected(std::move(name.error()))
