/*
 * Covers JSON from the bottom up: the insertion-ordered map, Json values and their text, strict
 * and salvaging parses, and the mapping of structs through JsonFields. A strict parse refuses
 * faulty text; a salvaging one returns what it could read and fills a Salvage with what it passed
 * over and whether the text broke off. A struct's Describe lists its fields once, for reading and
 * writing alike. A number that salvaging lets through as an infinity is stopped later, at the
 * field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Error.h"
#include "core/json/JsonFields.h"

namespace qm {
namespace {

enum class Coat { Tabby, Calico = 5 };

struct Kitten {
    std::string Name = "Mochi";
    Coat Fur = Coat::Tabby;

    void Describe(JsonFields& fields) {
        fields("name", Name);
        fields("fur", Fur);
    }
};

struct Litter {
    std::vector<std::shared_ptr<Kitten>> Kittens;
    OrderedMap<int, float> Weights;
    // A default other than empty tells a missing rank, which keeps 3, from a null one, which
    // empties it.
    std::optional<int> Rank = 3;
    DateTime Born;
    int OldCount = 0;

    void Describe(JsonFields& fields) {
        fields("kittens", Kittens);
        fields("weights", Weights);
        fields("rank", Rank);
        fields("born", Born);
        // Taken in when present but left out on writing, so older text can still be read.
        fields.ReadOnly("count", OldCount);
    }
};

TEST(OrderedMap, KeepsOrderAndReferencesOnBothSidesOfTheIndexThreshold) {
    for (const int count : {5, 100}) {
        OrderedMap<std::string, int> map;
        const int& first = map["first"] = -1;
        for (int i = count; i > 0; --i) map.Set(std::to_string(i), i);
        EXPECT_FALSE(map.TryAdd("2", 0));
        EXPECT_TRUE(map.Remove("3"));
        EXPECT_FALSE(map.Contains("3"));
        // A removed key comes back at the end, after 2 and 1, rather than in its old place.
        map["3"] = 33;
        map.Set("first", 7);
        EXPECT_EQ(first, 7);

        auto copy = map;
        map.clear();
        // Values from 4 up go, and so does first, which now holds 7. With a count of 5 that is 7,
        // 5 and 4, or 5 - 2. With 100 it is 97 numbers less the spared 33, plus first: 97, or 100
        // - 3.
        EXPECT_EQ(copy.RemoveIf([](const std::string&, int value) { return value > 2 && value != 33; }),
                  count > 33 ? count - 3 : count - 2);
        copy.Remove("33");
        EXPECT_EQ(copy.Keys(), (std::vector<std::string>{"2", "1", "3"}));
        EXPECT_EQ(copy.At("3"), 33);
    }
}

TEST(Json, KeepsOrderAndTheKindOfEveryNumber) {
    const std::string text = R"({"z":9007199254740993,"a":[1.0,-0.25,1e+30,null,true],"m":{"":"고양이\n\"\u0001"}})";
    const Json json = Json::Parse(text);
    EXPECT_EQ(json.Dump(), text);
    // 2^53 + 1 has no exact double, so a detour through one would change the last digit. It does
    // not fit an int either, which makes IntOr fall back.
    EXPECT_EQ(json["z"].AsInt64(), 9007199254740993);
    EXPECT_EQ(json["z"].IntOr(-1), -1);
    EXPECT_TRUE(json["a"].Items()[0].IsDouble());
    EXPECT_TRUE(json["a"]["no"]["such"].IsNull());
}

TEST(Json, CopiesAreIndependent) {
    Json original = Json::Object({{"list", Json::Array({1, "two"})}});
    const Json copy = original;
    EXPECT_EQ(copy, original);
    original.Find("list")->Add(0.1f);
    EXPECT_EQ(original.Dump(), R"({"list":[1,"two",0.1]})");
    EXPECT_EQ(copy.Dump(), R"({"list":[1,"two"]})");
}

TEST(Json, RefusesMalformedAndBottomlessText) {
    for (const char* text : {"", "{", "[1,]", "{\"a\":1} x", "\"\xFF\"", "1e999"}) {
        EXPECT_FALSE(Json::TryParse(text)) << text;
    }
    EXPECT_TRUE(Json::TryParse(std::string(64, '[') + std::string(64, ']')));
    // Beyond the depth limit the parse must end in a FormatError rather than exhaust the stack.
    EXPECT_THROW(Json::Parse(std::string(100'000, '[') + std::string(100'000, ']')), FormatError);
}

TEST(Json, ASalvagingParseReadsPastTrailingTextAndCutsWhatIsTooDeep) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // The root object counts as level one of 64, so 63 of the deep arrays remain and the next
    // becomes null.
    const struct {
        std::string Text, Read, PassedOver;
    } cases[] = {
        {R"({"a":1})", R"({"a":1})", ""},
        {R"({"a":1} x)", R"({"a":1})", "text after the JSON"},
        {R"({"a":1,"b":)" + deep + "}", R"({"a":1,"b":)" + std::string(63, '[') + "null" + std::string(63, ']') + "}",
         "values nested deeper than 64"},
        {R"({"b":[[{"c":1}]]})" + std::string("}}"), R"({"b":[[{"c":1}]]})", "text after the JSON"},
    };
    for (const auto& each : cases) {
        // Starting with stale contents shows that the parse overwrites both members, even when it
        // passed nothing over.
        Json::Salvage salvage{"stale", true};
        EXPECT_EQ(Json::ParseSalvaging(each.Text, salvage).Dump(), each.Read) << each.Text.substr(0, 40);
        EXPECT_EQ(salvage.PassedOver, each.PassedOver) << each.Text.substr(0, 40);
        EXPECT_FALSE(salvage.IsBrokenOff) << each.Text.substr(0, 40);
    }
    Json::Salvage salvage;
    for (const char* text : {"", "x", "tru", "\"abc"}) {
        EXPECT_THROW(Json::ParseSalvaging(text, salvage), FormatError) << text;
    }
}

/// A text that ends early, or holds a byte that no JSON does, keeps the root's members that were whole before it.
TEST(Json, ATextThatBreaksOffKeepsTheRootsWholeMembers) {
    using namespace std::string_literals;
    // Literals holding a NUL need the s suffix, since a conversion from a plain char pointer would
    // stop at that byte.
    const struct {
        std::string Text, Read;
    } cases[] = {
        {R"({"a":{"x":1},"b":{"y":[1,2)", R"({"a":{"x":1}})"},
        {R"({"a":{"x":1},"b":{"y":2}})"
         "\0"s,
         R"({"a":{"x":1},"b":{"y":2}})"},
        {"{\"a\":{\"x\":1},\"b\":{\"y\":\"t\0p\"},\"c\":{}}"s, R"({"a":{"x":1}})"},
        {R"({"a":{"x":1},"b":{"y":2})", R"({"a":{"x":1},"b":{"y":2}})"},
        {R"({"a":"t","b":null,"c":)", R"({"a":"t","b":null})"},
        // A number at the break may have been cut from a longer one.
        {R"({"a":{},"n":12)", R"({"a":{}})"},
        {R"({"a":{"x":1},"a":{"x":)", R"({"a":{"x":1}})"},
        {R"([{"a":1},{"b":)", R"([{"a":1}])"},
        {"{", "{}"},
        {R"({"a":1,)", "{}"},
    };
    for (const auto& each : cases) {
        Json::Salvage salvage;
        EXPECT_EQ(Json::ParseSalvaging(each.Text, salvage).Dump(), each.Read) << each.Text;
        // Of these rows, just the complete object followed by a NUL ends in that byte. There the
        // NUL is trailing text, not a break.
        const bool isWhole = each.Text.back() == '\0';
        EXPECT_EQ(salvage.IsBrokenOff, !isWhole) << each.Text;
        EXPECT_EQ(salvage.PassedOver.starts_with("the text from byte"), !isWhole) << salvage.PassedOver;
    }
}

/// The library stops at a number beyond a double's range. A salvaging parse reads it as an infinity and reads on.
TEST(Json, ASalvagingParseReadsANumberBeyondADoublesRangeAsAnInfinity) {
    const struct {
        // Positions count the bytes of the given text from 1: the broken row of 26 bytes reports
        // byte 27, one past its end, and 01 is refused at its second digit, byte 17.
        std::string Text, Read, PassedOver;
        bool IsBrokenOff = false;
    } cases[] = {
        {R"({"a":1e400,"b":{"c":[-1e999,2]},"d":3518437E088831})", R"({"a":null,"b":{"c":[null,2]},"d":null})", ""},
        // Near zero is no overflow, and a text that only looks like a number is a text.
        {R"({"s":"1e400 \" 1e400","t":1e-400,"u":-0.5E+2,"a":1E400})",
         R"({"s":"1e400 \" 1e400","t":0.0,"u":-50.0,"a":null})", ""},
        // A key is a text too, and a backslash that is escaped ends no text early.
        {R"({"1e400\\":1e400,"s":"\\","n":[1,-1e999]})", R"({"1e400\\":null,"s":"\\","n":[1,null]})", ""},
        {R"({"a":1e400} 1e400)", R"({"a":null})", "text after the JSON"},
        {R"({"a":{"x":1e400},"b":1e400)", R"({"a":{"x":null}})", "the text from byte 27 on, where it breaks off", true},
        {R"({"a":1e400,"b":01})", R"({"a":null})", "the text from byte 17 on, where it breaks off", true},
    };
    for (const auto& each : cases) {
        Json::Salvage salvage;
        const Json read = Json::ParseSalvaging(each.Text, salvage);
        EXPECT_EQ(read.Dump(), each.Read) << each.Text;
        EXPECT_EQ(salvage.PassedOver, each.PassedOver) << each.Text;
        EXPECT_EQ(salvage.IsBrokenOff, each.IsBrokenOff) << each.Text;
    }
    Json::Salvage salvage;
    // Dump writes an infinity as null, so its sign has to be checked on the value itself.
    const Json read = Json::ParseSalvaging(R"([1e400,-1e999,1e308])", salvage);
    EXPECT_EQ(read.Items()[0].DoubleOr(0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read.Items()[1].DoubleOr(0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(read.Items()[2].DoubleOr(0), 1e308);
}

TEST(Json, WhateverIsWrittenParsesAgain) {
    // Half a UTF-8 sequence becomes U+FFFD and NaN becomes null, as JSON can hold neither.
    EXPECT_EQ(Json::Parse(Json::Array({"a\xC3", std::nan("")}).Dump()), Json::Array({"a\uFFFD", nullptr}));
}

TEST(JsonFields, OneListReadsAndWrites) {
    // Integer keys travel as strings and keep their insertion order, 9 before 2; the enum travels
    // as its number.
    const std::string text =
        R"({"kittens":[{"name":"Bo","fur":5}],"weights":{"9":0.1,"2":3.0},"rank":null,"born":"2026-03-09T14:05:00.5Z"})";
    EXPECT_EQ(ToJsonText(FromJsonText<Litter>(text)), text);
}

TEST(JsonFields, ToleratesOtherWritersAndNamesWhatItCannotRead) {
    // Another writer may quote numbers, add unknown members or write null: the null kitten is
    // dropped, and the null name keeps its default.
    const auto litter = FromJsonText<Litter>(R"({"count":"4","new":1,"kittens":[null,{"name":null}],"weights":null})");
    EXPECT_EQ(litter.OldCount, 4);
    EXPECT_EQ(litter.Rank, 3);
    ASSERT_EQ(litter.Kittens.size(), 1u);
    EXPECT_EQ(litter.Kittens[0]->Name, "Mochi");

    try {
        // 2^32 cut to 32 bits would be 0 and pass for Tabby. The message names the path from the
        // outermost field inwards.
        FromJsonText<Litter>(R"({"kittens":[{"fur":4294967296}]})");
        FAIL();
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), "kittens: fur: 4294967296 is out of range.");
    }
}

/// As a salvaging parse reads a number beyond a double's range, no field takes it, whatever kind it is of.
TEST(JsonFields, NoFieldReadsAnInfinity) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    EXPECT_THROW(FromJson<int>(Json(infinity)), FormatError);
    EXPECT_THROW(FromJson<std::int64_t>(Json(infinity)), FormatError);
    EXPECT_THROW(FromJson<double>(Json(-infinity)), FormatError);
    EXPECT_THROW(FromJson<float>(Json(infinity)), FormatError);
    EXPECT_THROW(FromJson<bool>(Json(infinity)), FormatError);
    EXPECT_THROW(FromJson<std::string>(Json(infinity)), FormatError);
    EXPECT_THROW(FromJson<std::optional<int>>(Json(infinity)), FormatError);
    EXPECT_THROW(FromJson<Coat>(Json(infinity)), FormatError);
    EXPECT_THROW(FromJson<double>(Json("inf")), FormatError);
    // A finite number may become a string, so the refusal above is about the infinity, not the
    // kind.
    EXPECT_EQ(FromJson<std::string>(Json(1e308)), "1e+308");
}

}  // namespace
}  // namespace qm
