#include "ai_bridge/protocol.hpp"

#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/json_parse.hpp"
#include "base/json_write.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"

namespace ai_bridge::protocol {

namespace json = base::json;

std::string MessageError::to_string() const {
    switch (kind_) {
        case Kind::invalid_json:
            return fmt::format("the message is not valid JSON ({})", detail_);
        case Kind::not_an_object:
            return "the message is not a JSON object";
        case Kind::unknown_type:
            return fmt::format("the message type \"{}\" is unknown", detail_);
        case Kind::bad_field:
            return fmt::format("the message has no valid \"{}\"", detail_);
    }
    return {};
}

namespace {

std::expected<json::Value, MessageError> parse_object(std::string_view text) {
    if (!base::utf8::is_valid(text)) return std::unexpected(MessageError::invalid_json("not UTF-8"));
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(MessageError::invalid_json(parsed.error().to_string()));
    if (!parsed->value.is_object()) return std::unexpected(MessageError::not_an_object());
    return std::move(parsed->value);
}

std::expected<std::string, MessageError> string_field(const json::Value& object, std::string_view key,
                                                      bool required) {
    const json::Value* value = object.find(key);
    if (value == nullptr && !required) return std::string();
    if (value == nullptr || !value->is_string())
        return std::unexpected(MessageError::bad_field(std::string(key)));
    return std::string(value->as_string());
}

std::expected<std::uint64_t, MessageError> id_field(const json::Value& object) {
    const json::Value* value = object.find("id");
    if (value == nullptr || !value->is_u64()) return std::unexpected(MessageError::bad_field("id"));
    return value->as_u64();
}

std::string type_of(const json::Value& object) {
    const json::Value* type = object.find("type");
    return type != nullptr && type->is_string() ? std::string(type->as_string()) : std::string();
}

json::Value message(std::string_view type) {
    json::Value object = json::Value::object();
    object.insert("type", type);
    return object;
}

json::Value error_object(const ToolError& error) {
    json::Value object = json::Value::object();
    object.insert("code", wire_name(error.code));
    object.insert("message", error.message);
    return object;
}

std::expected<ToolError, MessageError> read_error(const json::Value* value, std::string_view field) {
    if (value == nullptr || !value->is_object())
        return std::unexpected(MessageError::bad_field(std::string(field)));
    auto code = string_field(*value, "code", true);
    auto text = string_field(*value, "message", true);
    if (!code || !text) return std::unexpected(MessageError::bad_field(std::string(field)));
    // A code this build does not know still reaches the assistant, as a failure.
    return ToolError{parse_wire_name(*code).value_or(ToolErrorCode::failed), std::move(*text)};
}

std::expected<ToolOutput, MessageError> read_output(const json::Value& value) {
    if (!value.is_object()) return std::unexpected(MessageError::bad_field("output"));
    ToolOutput output;
    BASE_TRY_INTO(text, string_field(value, "text", false));
    output.text = std::move(*text);
    if (const json::Value* data = value.find("data"); data != nullptr && !data->is_null())
        output.data = *data;
    if (const json::Value* image = value.find("image"); image != nullptr && !image->is_null()) {
        if (!image->is_object()) return std::unexpected(MessageError::bad_field("image"));
        auto mime = string_field(*image, "mime_type", true);
        auto data = string_field(*image, "data", true);
        if (!mime || !data) return std::unexpected(MessageError::bad_field("image"));
        auto bytes = base::base64::decode(*data);
        if (!bytes) return std::unexpected(MessageError::bad_field("image"));
        output.image = Image{std::move(*mime), std::move(*bytes)};
    }
    return output;
}

}  // namespace

std::expected<ClientMessage, MessageError> parse_client_message(std::string_view text) {
    BASE_TRY_INTO(object, parse_object(text));
    const std::string type = type_of(*object);
    if (type == "hello") {
        BASE_TRY_INTO(name, string_field(*object, "name", false));
        BASE_TRY_INTO(secret, string_field(*object, "secret", true));
        return Hello{std::move(*name), std::move(*secret)};
    }
    if (type == "call") {
        BASE_TRY_INTO(id, id_field(*object));
        BASE_TRY_INTO(tool, string_field(*object, "tool", true));
        json::Value arguments = json::Value::object();
        if (json::Value* given = object->find("arguments"); given != nullptr && !given->is_null()) {
            if (!given->is_object()) return std::unexpected(MessageError::bad_field("arguments"));
            arguments = std::move(*given);
        }
        return Call{*id, std::move(*tool), std::move(arguments)};
    }
    if (type == "cancel") {
        BASE_TRY_INTO(id, id_field(*object));
        return Cancel{*id};
    }
    return std::unexpected(MessageError::unknown_type(type));
}

std::expected<ServerMessage, MessageError> parse_server_message(std::string_view text) {
    BASE_TRY_INTO(object, parse_object(text));
    const std::string type = type_of(*object);
    if (type == "welcome") {
        BASE_TRY_INTO(product, string_field(*object, "product", true));
        BASE_TRY_INTO(version, string_field(*object, "version", true));
        return Welcome{std::move(*product), std::move(*version)};
    }
    if (type == "reply") {
        BASE_TRY_INTO(id, id_field(*object));
        if (const json::Value* output = object->find("output")) {
            BASE_TRY_INTO(read, read_output(*output));
            return Reply{*id, std::move(*read)};
        }
        BASE_TRY_INTO(error, read_error(object->find("error"), "error"));
        return Reply{*id, std::unexpected(std::move(*error))};
    }
    if (type == "error") {
        BASE_TRY_INTO(error, read_error(object->find("error"), "error"));
        return Refusal{std::move(*error)};
    }
    return std::unexpected(MessageError::unknown_type(type));
}

std::string write_hello(const Hello& hello) {
    json::Value object = message("hello");
    object.insert("name", hello.name);
    object.insert("secret", hello.secret);
    return json::write_compact(object);
}

std::string write_call(const Call& call) {
    json::Value object = message("call");
    object.insert("id", call.id);
    object.insert("tool", call.tool);
    object.insert("arguments", call.arguments);
    return json::write_compact(object);
}

std::string write_cancel(const Cancel& cancel) {
    json::Value object = message("cancel");
    object.insert("id", cancel.id);
    return json::write_compact(object);
}

std::string write_welcome(const Welcome& welcome) {
    json::Value object = message("welcome");
    object.insert("product", welcome.product);
    object.insert("version", welcome.version);
    return json::write_compact(object);
}

std::string write_reply(const Reply& reply) {
    json::Value object = message("reply");
    object.insert("id", reply.id);
    if (reply.result) {
        const ToolOutput& output = *reply.result;
        json::Value out = json::Value::object();
        out.insert("text", output.text);
        if (output.data) out.insert("data", *output.data);
        if (output.image) {
            json::Value image = json::Value::object();
            image.insert("mime_type", output.image->mime_type);
            image.insert("data", base::base64::encode(output.image->bytes));
            out.insert("image", std::move(image));
        }
        object.insert("output", std::move(out));
    } else {
        object.insert("error", error_object(reply.result.error()));
    }
    return json::write_compact(object);
}

std::string write_refusal(const Refusal& refusal) {
    json::Value object = message("error");
    object.insert("error", error_object(refusal.error));
    return json::write_compact(object);
}

}  // namespace ai_bridge::protocol
