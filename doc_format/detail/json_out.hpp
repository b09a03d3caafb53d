#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json_value.hpp"
#include "base/json_write.hpp"
#include "doc_format/write_error.hpp"

namespace doc_format::detail {

// Whether a text is UTF-8 that the reader accepts; ASCII runs are checked eight bytes at a time.
bool readable_text(std::string_view text);
// The same for every key and text inside a value.
bool readable_value(const base::json::Value& value);

// Writers are written once against this interface and run over two outputs: compact JSON bytes
// (what is saved) and a value tree (what callers that inspect or embed a record get). Keys given to
// `key` are fixed ASCII names; keys from elsewhere go through `any_key`. Numbers given to `number` are
// finite: the writers put the replacement for a value that is not finite in its place beforehand.

// Compact JSON appended to a string, byte for byte what write_compact gives for the value tree.
class ByteOut {
  public:
    explicit ByteOut(std::string& out) : out_(out) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    void key(std::string_view name) {
        // One append for the separator, the quoted name and the colon.
        char buffer[64];
        std::size_t n = 0;
        if (!first_) buffer[n++] = ',';
        first_ = false;
        if (name.size() > sizeof buffer - 4) [[unlikely]] {
            out_.append(buffer, n);
            out_.push_back('"');
            out_.append(name);
            out_.append("\":", 2);
        } else {
            buffer[n++] = '"';
            std::memcpy(buffer + n, name.data(), name.size());
            n += name.size();
            buffer[n++] = '"';
            buffer[n++] = ':';
            out_.append(buffer, n);
        }
        after_key_ = true;
    }
    void any_key(std::string_view name) {
        comma();
        check(readable_text(name));
        base::json::write_string(name, out_);
        out_.push_back(':');
        after_key_ = true;
    }

    void null() {
        element();
        out_.append("null", 4);
    }
    void boolean(bool b) {
        element();
        if (b)
            out_.append("true", 4);
        else
            out_.append("false", 5);
    }
    void integer(std::uint64_t n) {
        element();
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out_.append(digits, static_cast<std::size_t>(end - digits));
    }
    void number(double d) {
        element();
        base::json::write_float(d, out_);
    }
    void text(std::string_view s) {
        element();
        check(readable_text(s));
        base::json::write_string(s, out_);
    }
    void value(const base::json::Value& v) {
        element();
        check(readable_value(v));
        base::json::write_compact(v, out_);
    }

    bool failed() const { return failed_; }

  private:
    void comma() {
        if (!first_) out_.push_back(',');
        first_ = false;
    }
    void element() {
        if (after_key_)
            after_key_ = false;
        else
            comma();
    }
    void open(char bracket) {
        element();
        out_.push_back(bracket);
        first_ = true;
    }
    void close(char bracket) {
        out_.push_back(bracket);
        first_ = false;
    }
    void check(bool ok) { failed_ = failed_ || !ok; }

    std::string& out_;
    bool first_ = true;
    bool after_key_ = false;
    bool failed_ = false;
};

// The same calls building a value tree.
class ValueOut {
  public:
    void begin_object() { open(base::json::Value::object()); }
    void end_object() { close(); }
    void begin_array() { open(base::json::Value::array()); }
    void end_array() { close(); }

    void key(std::string_view name) { levels_.back().key.assign(name); }
    void any_key(std::string_view name) {
        failed_ = failed_ || !readable_text(name);
        key(name);
    }

    void null() { put(base::json::Value()); }
    void boolean(bool b) { put(base::json::Value(b)); }
    void integer(std::uint64_t n) { put(base::json::Value(n)); }
    void number(double d) { put(base::json::Value(d)); }
    void text(std::string_view s) {
        failed_ = failed_ || !readable_text(s);
        put(base::json::Value(s));
    }
    void value(const base::json::Value& v) {
        failed_ = failed_ || !readable_value(v);
        put(base::json::Value(v));
    }

    bool failed() const { return failed_; }

    // The value written, or the reason it cannot be saved.
    std::expected<base::json::Value, WriteError> finish() {
        if (failed_) return std::unexpected(WriteError::invalid_text());
        return std::move(result_);
    }

  private:
    struct Level {
        base::json::Value container;
        std::string key;
    };

    void open(base::json::Value container) { levels_.push_back(Level{std::move(container), {}}); }
    void close() {
        base::json::Value done = std::move(levels_.back().container);
        levels_.pop_back();
        put(std::move(done));
    }
    void put(base::json::Value v) {
        if (levels_.empty()) {
            result_ = std::move(v);
            return;
        }
        Level& top = levels_.back();
        if (top.container.is_object())
            top.container.insert(top.key, std::move(v));
        else
            top.container.push_back(std::move(v));
    }

    std::vector<Level> levels_;
    base::json::Value result_;
    bool failed_ = false;
};

// A 64-bit float field: the given replacement stands in for a value that is not finite.
inline double finite_or(double value, double replacement) {
    return std::isfinite(value) ? value : replacement;
}

// A 32-bit float field, widened exactly.
inline double finite_or(float value, double replacement) {
    return std::isfinite(value) ? static_cast<double>(value) : replacement;
}

// Runs a writer into a value tree.
template <typename Write>
std::expected<base::json::Value, WriteError> build_value(Write&& write) {
    ValueOut out;
    write(out);
    return out.finish();
}

// Runs a writer into bytes appended to `bytes`; on failure `bytes` is left as it was.
template <typename Write>
std::expected<void, WriteError> build_bytes(std::string& bytes, Write&& write) {
    const std::size_t start = bytes.size();
    ByteOut out(bytes);
    write(out);
    if (out.failed()) {
        bytes.resize(start);
        return std::unexpected(WriteError::invalid_text());
    }
    return {};
}

}  // namespace doc_format::detail
