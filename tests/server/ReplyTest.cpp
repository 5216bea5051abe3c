// Setting keys on a long answer: each key appears once and the last value wins, whether the key
// came through set() or was appended to the JSON directly.
#include <gtest/gtest.h>

#include <string>

#include "Router.h"

namespace {

size_t count(const qms::Reply &r, const std::string &key)
{
    size_t n = 0;
    for (const auto &m : r.json.members())
        n += m.key == key;
    return n;
}

TEST(Reply, SetOnLongAnswersReplacesOrAppendsOnce)
{
    qms::Reply r;
    for (int i = 0; i < 2000; ++i) // far more keys than the filter has bits: many false alarms
        r.set("k" + std::to_string(i), qint64(i));
    r.json.add("direct", qm::Json("a")); // appended around set()
    for (int i = 0; i < 2000; i += 7)
        r.set("k" + std::to_string(i), "again");
    r.set("direct", "b");
    r.set("fresh", "c");

    EXPECT_EQ(r.json.size(), size_t(2002));
    for (const char *k : {"k0", "k7", "k1999", "direct", "fresh"})
        EXPECT_EQ(count(r, k), size_t(1)) << k;
    EXPECT_EQ(r.json.str("k7"), QStringLiteral("again"));
    EXPECT_EQ(r.json.str("k8"), QStringLiteral("8"));
    EXPECT_EQ(r.json.str("direct"), QStringLiteral("b"));

    r = qms::Reply(); // a fresh answer forgets the old keys
    r.set("k7", "new");
    EXPECT_EQ(r.json.size(), size_t(1));
}

} // namespace
