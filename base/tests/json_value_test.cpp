#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_value.hpp"

namespace json = base::json;

namespace {

std::vector<std::string> keys_of(const json::Value& object) {
    std::vector<std::string> keys;
    for (const json::Member& m : object.members()) keys.emplace_back(m.key());
    return keys;
}

}  // namespace

TEST(JsonValue, InsertingAnExistingKeyKeepsItsFirstPosition) {
    json::Value o = json::Value::object();
    o.insert("a", 1);
    o.insert("b", 2);
    o.insert("a", "again");
    EXPECT_EQ(keys_of(o), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o.find("a")->as_string(), "again");
}

TEST(JsonValue, RemovingAMemberMovesTheLastIntoItsPlace) {
    json::Value o = json::Value::object();
    for (const char* k : {"layout", "pictures", "k1", "k2", "k3"}) o.insert(k, k);
    EXPECT_EQ(o.remove("layout"), json::Value("layout"));
    EXPECT_EQ(o.remove("pictures"), json::Value("pictures"));
    EXPECT_EQ(o.remove("absent"), std::nullopt);
    EXPECT_EQ(keys_of(o), (std::vector<std::string>{"k3", "k2", "k1"}));
}

TEST(JsonValue, LargeObjectsFindInsertAndRemoveThroughTheirIndex) {
    json::Value o = json::Value::object();
    for (int i = 0; i < 200; ++i) o.insert("key number " + std::to_string(i), i);
    o.insert("key number 7", "seven");
    EXPECT_EQ(o.size(), 200u);
    EXPECT_EQ(o.members()[7].value.as_string(), "seven");
    for (int i = 0; i < 200; i += 3) ASSERT_TRUE(o.remove("key number " + std::to_string(i)));
    for (int i = 0; i < 200; ++i) {
        const json::Value* v = o.find("key number " + std::to_string(i));
        if (i % 3 == 0) {
            EXPECT_EQ(v, nullptr) << i;
        } else {
            ASSERT_NE(v, nullptr) << i;
            if (i != 7) {
                EXPECT_EQ(v->as_u64(), static_cast<std::uint64_t>(i));
            }
        }
    }
    json::Value copy = o;
    EXPECT_EQ(copy, o);
    EXPECT_NE(copy.find("key number 199"), nullptr);
}

TEST(JsonValue, EqualityIgnoresKeyOrderAndComparesNumbersByValue) {
    json::Value a = json::Value::object();
    a.insert("x", 1);
    a.insert("y", json::Value::array());
    json::Value b = json::Value::object();
    b.insert("y", json::Value::array());
    b.insert("x", std::uint8_t{1});
    EXPECT_EQ(a, b);

    EXPECT_EQ(json::Value(std::int64_t{5}), json::Value(5u));
    EXPECT_TRUE(json::Value(std::int64_t{5}).is_u64());
    EXPECT_TRUE(json::Value(-5).is_i64());
    // Integers and floats stay apart, as they do in the text form.
    EXPECT_NE(json::Value(5), json::Value(5.0));
    EXPECT_EQ(json::Value(0.0), json::Value(-0.0));
    b.insert("x", 2);
    EXPECT_NE(a, b);
}

TEST(JsonValue, TextsInlineAndOnTheHeapCopyDeeply) {
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 14u, 15u, 100u}) {
        std::string text(n, 'q');
        json::Value v(text);
        json::Value o = json::Value::object();
        o.insert(text, v);
        json::Value copy = o;
        copy.insert(text, "changed");
        EXPECT_EQ(v.as_string(), text);
        EXPECT_EQ(o.members()[0].key(), text);
        EXPECT_EQ(o.find(text)->as_string(), text);
        EXPECT_EQ(copy.find(text)->as_string(), "changed");
    }
}

TEST(JsonValue, KeysWithNulOrNonUtf8BytesKeepTheirLength) {
    json::Value o = json::Value::object();
    const std::string keys[] = {std::string("a\0b", 3), std::string(8, '\xff'), std::string("abcdefg\0", 8),
                                ""};
    for (const std::string& k : keys) o.insert(k, k.size());
    ASSERT_EQ(o.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(o.members()[i].key(), keys[i]);
        EXPECT_EQ(o.find(keys[i])->as_u64(), keys[i].size());
    }
}

TEST(JsonValue, ThirtyTwoBitFloatsAreWidenedExactly) {
    EXPECT_EQ(json::Value(0.2f).as_f64(), static_cast<double>(0.2f));
    EXPECT_NE(json::Value(0.2f).as_f64(), 0.2);
}

TEST(JsonValue, ArraysGrowAndKeepTheirOrder) {
    json::Value a = json::Value::array();
    for (int i = 0; i < 100; ++i) a.push_back(std::to_string(i) + " long enough to need the heap");
    ASSERT_EQ(a.size(), 100u);
    EXPECT_EQ(a[42].as_string(), "42 long enough to need the heap");
    json::Value moved = std::move(a);
    EXPECT_TRUE(a.is_null());  // NOLINT: a moved-from value is null
    EXPECT_EQ(moved.size(), 100u);
}
