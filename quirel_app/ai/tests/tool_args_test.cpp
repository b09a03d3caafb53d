#include <gtest/gtest.h>

#include <string>

#include "ai_bridge/tool_catalogue.hpp"
#include "base/json_parse.hpp"
#include "quirel_app/ai/tool_args.hpp"

namespace quirel_app::ai {
namespace {

using base::json::Value;

Value json(std::string_view text) {
    auto parsed = base::json::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed ? std::move(parsed->value) : Value();
}

bool reads(std::string_view tool, const Value& arguments) {
    return read_tool_args(tool, arguments).has_value();
}

// A value of the schema's type that lies within its bounds.
Value valid_value(const Value& property) {
    const Value* type = property.find("type");
    const std::string_view kind = type->is_array() ? (*type)[0].as_string() : type->as_string();
    if (const Value* options = property.find("enum")) return (*options)[0];
    if (kind == "integer") {
        const Value* least = property.find("minimum");
        return least ? least->as_u64() : 0u;
    }
    if (kind == "string") return "body";
    if (kind == "boolean") return true;
    return json("[0]");
}

// Arguments holding every required field with a valid value.
Value required_only(const Value& schema) {
    Value out = Value::object();
    if (const Value* required = schema.find("required")) {
        for (const Value& key : required->items())
            out.insert(key.as_string(), valid_value(*schema.find("properties")->find(key.as_string())));
    }
    return out;
}

Value with(Value arguments, std::string_view key, Value value) {
    if (Value* old = arguments.find(key))
        *old = std::move(value);
    else
        arguments.insert(key, std::move(value));
    return arguments;
}

Value without(Value arguments, std::string_view key) {
    (void)arguments.remove(key);
    return arguments;
}

// Every reader agrees with the schema the catalogue publishes: required fields, types, enumerations,
// bounds and unknown fields.
TEST(ToolArgs, EveryReaderAgreesWithItsSchema) {
    for (const ai_bridge::ToolSpec& tool : ai_bridge::tool_catalogue()) {
        SCOPED_TRACE(std::string(tool.name));
        const Value schema = tool.schema();
        const Value base = required_only(schema);
        ASSERT_TRUE(reads(tool.name, base)) << read_tool_args(tool.name, base).error();
        EXPECT_FALSE(reads(tool.name, with(base, "unknown", 1)));
        EXPECT_FALSE(reads(tool.name, json("[]")));
        if (const Value* required = schema.find("required")) {
            for (const Value& key : required->items())
                EXPECT_FALSE(reads(tool.name, without(base, key.as_string()))) << key.as_string();
        }
        for (const auto& member : schema.find("properties")->members()) {
            const std::string_view key = member.key();
            SCOPED_TRACE(std::string(key));
            const Value& property = member.value;
            EXPECT_TRUE(reads(tool.name, with(base, key, valid_value(property))));
            const Value* type = property.find("type");
            const bool nullable = type->is_array();
            const std::string_view kind = nullable ? (*type)[0].as_string() : type->as_string();
            EXPECT_EQ(reads(tool.name, with(base, key, Value())), nullable);
            EXPECT_FALSE(reads(tool.name, with(base, key, kind == "string" ? Value(1) : Value("x"))));
            EXPECT_FALSE(reads(tool.name, with(base, key, 1.5)));
            if (kind == "integer") {
                EXPECT_FALSE(reads(tool.name, with(base, key, -1)));
                if (const Value* least = property.find("minimum"); least && least->as_u64() > 0) {
                    EXPECT_FALSE(reads(tool.name, with(base, key, least->as_u64() - 1)));
                }
                if (const Value* most = property.find("maximum")) {
                    EXPECT_TRUE(reads(tool.name, with(base, key, most->as_u64())));
                    EXPECT_FALSE(reads(tool.name, with(base, key, most->as_u64() + 1)));
                }
            }
            if (const Value* options = property.find("enum")) {
                for (const Value& option : options->items())
                    EXPECT_TRUE(reads(tool.name, with(base, key, option)));
                EXPECT_FALSE(reads(tool.name, with(base, key, "other")));
            }
            if (const Value* least = property.find("minLength")) {
                EXPECT_EQ(reads(tool.name, with(base, key, "")), least->as_u64() == 0);
            }
            if (const Value* most = property.find("maxLength")) {
                const std::size_t n = most->as_u64();
                EXPECT_TRUE(reads(tool.name, with(base, key, std::string(n, 'a'))));
                EXPECT_FALSE(reads(tool.name, with(base, key, std::string(n + 1, 'a'))));
            }
            if (kind == "array") {
                const Value* items = property.find("items");
                EXPECT_FALSE(reads(tool.name, with(base, key, json("[0, 0]")))) << "uniqueItems";
                EXPECT_FALSE(reads(tool.name, with(base, key, json("[\"x\"]"))));
                EXPECT_EQ(items->find("minimum")->as_u64(), 0u);
                if (const Value* least = property.find("minItems"); least && least->as_u64() > 0) {
                    EXPECT_FALSE(reads(tool.name, with(base, key, json("[]"))));
                }
                if (const Value* most = property.find("maxItems")) {
                    Value many = Value::array();
                    for (std::uint64_t i = 0; i <= most->as_u64(); ++i) many.push_back(i);
                    EXPECT_FALSE(reads(tool.name, with(base, key, many)));
                }
            }
        }
    }
}

// Absent fields take the schema's defaults.
TEST(ToolArgs, AbsentFieldsTakeTheDefaults) {
    EXPECT_EQ(*read_place_text_args(json(R"({"frame":3,"text":"a"})")),
              (PlaceTextArgs{3, "a", PlaceMode::replace, "body"}));
    EXPECT_EQ(*read_style_args(json(R"({"story":3,"style":"h1"})")), (StyleArgs{3, "h1", 0, std::nullopt}));
    EXPECT_EQ(*read_insert_pages_args(json("{}")), (InsertPagesArgs{std::nullopt, 1, std::nullopt}));
    EXPECT_EQ(*read_replace_args(json(R"({"find":"a","replace":""})")),
              (ReplaceArgs{"a", "", false, false, false}));
    EXPECT_EQ(*read_export_args(json("{}")), (ExportArgs{ExportPreset::home}));
    EXPECT_EQ(*read_export_args(json(R"({"preset":"print_shop"})")), (ExportArgs{ExportPreset::print_shop}));
    EXPECT_EQ(*read_template_args(json(R"({"pages":[2,0],"template":null})")),
              (TemplateArgs{{2, 0}, std::nullopt}));
    EXPECT_EQ(*read_page_args(Value()), PageArgs{});
}

// The schemas published carry the four changes the tools need.
TEST(ToolArgs, TheSchemasCarryTheirFourChanges) {
    auto schema_of = [](std::string_view name) { return ai_bridge::find_tool(name)->schema(); };
    const Value style = schema_of("apply_paragraph_style");
    EXPECT_EQ(style.find("properties")->find("style")->find("type")->as_string(), "string");
    const Value place = schema_of("place_text");
    EXPECT_EQ(place.find("properties")->find("style")->find("default")->as_string(), "body");
    const Value insert = schema_of("insert_pages");
    EXPECT_EQ(insert.find("required"), nullptr);
    const Value exporting = schema_of("export_pdf");
    EXPECT_EQ(exporting.find("properties")->find("pages"), nullptr);
    EXPECT_EQ(*exporting.find("properties")->find("preset")->find("enum"),
              json(R"(["home","print_shop","screen"])"));
}

TEST(ToolArgs, ReasonsNameTheField) {
    EXPECT_EQ(read_story_args(json("{}")).error(), "missing field `story`");
    EXPECT_EQ(read_insert_pages_args(json(R"({"count":101})")).error(),
              "invalid value: integer `101`, expected an integer from 1 to 100");
}

}  // namespace
}  // namespace quirel_app::ai
