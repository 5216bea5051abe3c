/*
 * Checks that Json keeps members in order, tolerates repeated keys, refuses broken text and writes
 * text that parses back. Lookups return the first of repeated keys, and this has to hold for small
 * objects as well as for large ones read through an index, before and after changes and copies.
 */
#include <gtest/gtest.h>

#include "platform/Json.h"

using qm::Json;

TEST(Json, KeepsOrderAndRepeatedKeysFirstWins)
{
    bool ok = false;
    const Json j = Json::parse(R"({"b":"1","a":"2","b":"3","n":12,"f":1.5,"t":true,"z":null,"l":["x",{"k":"v"}]})", &ok);
    ASSERT_TRUE(ok);
    // The repeated b counts as a member of its own, which makes eight.
    ASSERT_EQ(j.size(), 8u);
    EXPECT_EQ(j.members()[0].key, "b");
    EXPECT_EQ(j.members()[1].key, "a");
    EXPECT_EQ(j.str("b"), "1");
    EXPECT_EQ(j.members()[2].value.str(), "3");
    EXPECT_EQ(j.str("n"), "12");
    EXPECT_EQ(j.str("f"), "1.5");
    EXPECT_EQ(j.str("t"), "true");
    EXPECT_TRUE(j["z"].isNull());
    EXPECT_EQ(j["l"].size(), 2u);
    EXPECT_EQ(j["l"].at(1).str("k"), "v");
    // A missing key gives a null value that can be indexed again, so a deep lookup needs no check
    // at each level.
    EXPECT_TRUE(j["missing"]["deeper"].isNull());
    EXPECT_EQ(j.dump(), R"({"b":"1","a":"2","b":"3","n":12,"f":1.5,"t":true,"z":null,"l":["x",{"k":"v"}]})");
}

TEST(Json, InvalidTextGivesEmptyObject)
{
    for (const char *bad : {"{", "{\"a\":}", "", "{\"a\":\"1\"} trailing"}) {
        // Starts true so that a parse that fails without clearing it is noticed.
        bool ok = true;
        const Json j = Json::parse(bad, &ok);
        EXPECT_FALSE(ok) << bad;
        EXPECT_TRUE(j.isObject());
        EXPECT_EQ(j.size(), 0u);
    }
}

TEST(Json, WriterEscapesAndUnicodeRoundTrips)
{
    Json o = Json::object();
    o.add("q", Json("a\"b\\c\nd\x01"));
    o.add("u", Json(QString::fromUtf8("Zürich \xE2\x82\xAC")));
    bool ok = false;
    const Json back = Json::parse(o.dump(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.str("q"), QString("a\"b\\c\nd\x01"));
    EXPECT_EQ(back.str("u"), QString::fromUtf8("Zürich \xE2\x82\xAC"));

    // Exact text: plain runs copied, specials escaped wherever they fall in a run.
    Json e = Json::object();
    e.add("a", Json("\"start and end\""));
    e.add("b", Json("tab\there\r\n\x1f!"));
    e.add("k\"ey", Json::number(12));
    Json arr = Json::array();
    arr.push(Json("x"));
    e.add("arr", arr);
    EXPECT_EQ(e.dump(), R"({"a":"\"start and end\"","b":"tab\there\r\n\u001f!","k\"ey":12,"arr":["x"]})");
}

TEST(Json, LargeObjectsFindFirstOfRepeatsAndSeeLaterAdditions)
{
    qm::Json j = qm::Json::object();
    for (int i = 0; i < 100; ++i)
        j.add("k" + std::to_string(i), qm::Json(std::to_string(i)));
    j.add("k5", qm::Json("again"));
    EXPECT_EQ(j.str("k5"), "5");
    EXPECT_EQ(j.str("k99"), "99");
    EXPECT_FALSE(j.has("k100"));
    // Added after lookups have already run, so a stale index would miss it.
    j.add("k100", qm::Json("new"));
    EXPECT_EQ(j.str("k100"), "new");

    qm::Json copy = j; // shares the index until it changes
    copy.set("k200", qm::Json("x"));
    EXPECT_TRUE(copy.has("k200"));
    EXPECT_FALSE(j.has("k200"));
    EXPECT_EQ(copy.str("k5"), "5");

    // The dumped text holds both k5 members, and the first still wins after parsing.
    const qm::Json parsed = qm::Json::parse(j.dump());
    EXPECT_EQ(parsed.str("k5"), "5");
    EXPECT_EQ(parsed.str("k42"), "42");
}

// Large answers are read through the key index: the first of repeated keys wins there too, and a
// missing key is missing, whatever its hash collides with.
TEST(Json, IndexedLookupsInALargeObject)
{
    std::string text = "{";
    for (int i = 0; i < 500; ++i)
        text += "\"myh" + std::to_string(i) + "id\":\"" + std::to_string(i) + "\",";
    text += "\"myh7id\":\"repeat\",\"\":\"empty key\"}";
    bool ok = false;
    const Json j = Json::parse(text, &ok);
    ASSERT_TRUE(ok);
    // Samples the keys 0, 37, 74 and so on up to 481.
    for (int i = 0; i < 500; i += 37)
        EXPECT_EQ(j.str("myh" + std::to_string(i) + "id"), QString::number(i));
    EXPECT_EQ(j.str("myh7id"), "7");
    EXPECT_EQ(j.str(""), "empty key");
    EXPECT_FALSE(j.has("myh500id"));
    // A real key minus its last letter: the match has to cover the whole key.
    EXPECT_FALSE(j.has("myh7i"));
    Json copy = j;
    copy.add("late", Json("added")); // a change drops the index
    EXPECT_EQ(copy.str("late"), "added");
    EXPECT_EQ(copy.str("myh499id"), "499");
}
