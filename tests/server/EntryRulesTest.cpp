// The race list carries what the client needs to tell a player which races a horse cannot enter.
#include "ServerFixture.h"
#include "race/RacePlan.h"

namespace {

using EntryRules = ServerFixture;

TEST_F(EntryRules, RaceSummariesCarryFieldSizeBandAndEntryClose)
{
    const QString token = signInDemo();
    ASSERT_FALSE(token.isEmpty());
    const Answer list = post(QStringLiteral("get-races.php"), {}, token);
    ASSERT_TRUE(list.has("r0raceid")) << list.body.constData();
    int checked = 0;
    for (int i = 0; list.has("r" + std::to_string(i) + "raceid"); ++i) {
        const std::string r = "r" + std::to_string(i);
        const qint64 id = list.str(r + "raceid").toLongLong();
        EXPECT_EQ(list.str(r + "fieldsize").toLongLong(), dbValue("SELECT field_size FROM races WHERE id=?", id));
        EXPECT_EQ(list.str(r + "minped").toLongLong(), dbValue("SELECT min_ped FROM races WHERE id=?", id));
        EXPECT_EQ(list.str(r + "maxped").toLongLong(), dbValue("SELECT max_ped FROM races WHERE id=?", id));
        // At the fixture's time scale of 20 the 90 s lead is 4.5 s of real time.
        EXPECT_DOUBLE_EQ(list.str(r + "entryclose").toDouble(), qms::race::Timing::EntriesClose / 20);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
