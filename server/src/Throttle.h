#pragma once

#include <QHash>
#include <QString>

namespace qms {

// Growing delays after repeated failures of one key (an account, an address): the first
// `freeFailures` cost nothing, then each further one doubles the wait, up to a ceiling. A key
// is forgotten once it has been quiet for `forgetSeconds`. Times are the server clock's seconds.
class Throttle
{
public:
    struct Rules
    {
        int freeFailures = 5;
        qint64 firstDelay = 2;
        qint64 maxDelay = 15 * 60;
        qint64 forgetSeconds = 3600;
    };
    explicit Throttle(Rules rules) : m_rules(rules) {}

    // Seconds until the key may try again; 0 now.
    qint64 wait(const QString &key, qint64 now) const;
    void fail(const QString &key, qint64 now);
    void clear(const QString &key) { m_keys.remove(key); }

private:
    struct State
    {
        int failures = 0;
        qint64 last = 0;
        qint64 until = 0;
    };
    void prune(qint64 now);

    Rules m_rules;
    QHash<QString, State> m_keys;
};

} // namespace qms
