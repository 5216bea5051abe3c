#include <gtest/gtest.h>

#include "platform/Json.h"

using qm::Json;

TEST(Json, KeepsOrderAndRepeatedKeysFirstWins)
{
    bool ok = false;
    const Json j = Json::parse(R"({"b":"1","a":"2","b":"3","n":12,"f":1.5,"t":true,"z":null,"l":["x",{"k":"v"}]})", &ok);
    ASSERT_TRUE(ok);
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
    EXPECT_TRUE(j["missing"]["deeper"].isNull());
    EXPECT_EQ(j.dump(), R"({"b":"1","a":"2","b":"3","n":12,"f":1.5,"t":true,"z":null,"l":["x",{"k":"v"}]})");
}

TEST(Json, InvalidTextGivesEmptyObject)
{
    for (const char *bad : {"{", "{\"a\":}", "", "{\"a\":\"1\"} trailing"}) {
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
}
