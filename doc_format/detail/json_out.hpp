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

#include "base/json_sink.hpp"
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
    explicit ByteOut(std::string& out) : sink_(out) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    void key(std::string_view name) {
        // The separator, the quoted name and the colon in one step.
        char* start = sink_.reserve(name.size() + 4);
        char* o = start;
        if (!first_) *o++ = ',';
        first_ = false;
        *o++ = '"';
        std::memcpy(o, name.data(), name.size());
        o += name.size();
        *o++ = '"';
        *o++ = ':';
        sink_.commit(static_cast<std::size_t>(o - start));
        after_key_ = true;
    }
    void any_key(std::string_view name) {
        comma();
        check(readable_text(name));
        base::json::put_string(sink_, name);
        sink_.put(':');
        after_key_ = true;
    }

    void null() {
        element();
        sink_.put("null");
    }
    void boolean(bool b) {
        element();
        sink_.put(b ? std::string_view("true") : std::string_view("false"));
    }
    void integer(std::uint64_t n) {
        element();
        char* start = sink_.reserve(24);
        sink_.commit(static_cast<std::size_t>(std::to_chars(start, start + 24, n).ptr - start));
    }
    void number(double d) {
        element();
        base::json::put_float(sink_, d);
    }
    void text(std::string_view s) {
        element();
        check(readable_text(s));
        base::json::put_string(sink_, s);
    }
    void value(const base::json::Value& v) {
        element();
        check(readable_value(v));
        base::json::put_compact(sink_, v);
    }

    bool failed() const { return failed_; }
    // Drops everything written after the first `n` bytes of the string.
    void truncate(std::size_t n) { sink_.truncate(n); }

  private:
    void comma() {
        if (!first_) sink_.put(',');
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
        sink_.put(bracket);
        first_ = true;
    }
    void close(char bracket) {
        sink_.put(bracket);
        first_ = false;
    }
    void check(bool ok) { failed_ = failed_ || !ok; }

    base::json::Sink sink_;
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
        out.truncate(start);
        return std::unexpected(WriteError::invalid_text());
    }
    return {};
}

}  // namespace doc_format::detail
