/*
 * Checks that RedactSecrets blanks the values of secret keys while keeping the keys, and that the
 * filter set up by InstallLogRedaction does so for lines written through the logging categories.
 */
#include <gtest/gtest.h>

#include <QLoggingCategory>

#include "platform/Log.h"
#include "support/LogCapture.h"

using qm::RedactSecrets;

TEST(LogTest, SecretValuesAreBlankedInQueryTextAndJson)
{
    struct Case
    {
        const char *in, *out;
    };
    // A key must match as a whole, in upper or lower case. The value runs to the next & or blank,
    // or to its closing quote, skipping an escaped quote as in abc\"d.
    const Case cases[] = {
        {"success=1&token=abc123&pid=7", "success=1&token=&pid=7"},
        {"http://g.test/get-races.php?tok=Zz9&ver=5.01", "http://g.test/get-races.php?tok=&ver=5.01"},
        {"un=meadow&pw=p%3D1 sent", "un=meadow&pw= sent"},
        {"password=hunter2", "password="},
        {R"({"success":"1","token":"abc\"d","pid":"7"})", R"({"success":"1","token":"","pid":"7"})"},
        {R"("auth_token" : "xyz")", R"("auth_token" : "")"},
        {"TOKEN=Up", "TOKEN="},
        // Keys that only look alike keep their values.
        {"tokens=5&cash2=3&mytok=9", "tokens=5&cash2=3&mytok=9"},
        {"no secrets here", "no secrets here"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RedactSecrets(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
}

TEST(LogTest, TheInstalledFilterBlanksWhateverPathWrites)
{
    QStringList seen;
    {
        LogCapture log;
        qm::InstallLogRedaction();
        qCWarning(lcNet).noquote() << "Error transferring http://g.test/a.php?tok=SECRET&ver=5.01";
        qCDebug(lcUi) << "token=SECRET";
        seen = log.taken();
    }
    // Both lines must arrive: with an empty list the loop would pass without checking anything.
    ASSERT_EQ(seen.size(), 2);
    for (const QString &line : seen)
        EXPECT_FALSE(line.contains("SECRET")) << line.toStdString();
}
