#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QColor>
#include <QString>

#include "platform/Json.h"

namespace qm {

// Reads one record's keys (prefix + name) from a server answer. Every getter stores into its
// field only when the key is present and well formed; a malformed value is logged and skipped,
// so a bad answer never stops a reader and never clobbers what a record already knows.
class FieldReader
{
public:
    FieldReader(const Json &j, const QString &pre);
    FieldReader(const Json &j, std::string pre);

    const Json &json() const { return m_j; }
    const std::string &prefix() const { return m_pre; }
    std::string key(std::string_view name) const;

    bool has(std::string_view name) const;
    QString text(std::string_view name) const;

    bool get(std::string_view name, QString &out) const;
    bool get(std::string_view name, int &out) const;
    bool get(std::string_view name, int64_t &out) const;
    bool get(std::string_view name, float &out) const;
    // Flags: true exactly when the text is "1".
    bool getFlag(std::string_view name, bool &out) const;
    // Money text: the fractional part is dropped.
    bool getMoney(std::string_view name, int64_t &out) const;
    // Colour as an unsigned 0xRRGGBB integer in decimal.
    bool getColor(std::string_view name, QColor &out) const;
    // The same, but an empty text leaves the field alone without a complaint.
    bool getIfNotEmpty(std::string_view name, int64_t &out) const;

    // Text to number, invariant culture; ok false (and 0) for anything else.
    static int64_t ParseInt64(const QString &s, bool *ok);
    static int ParseInt(const QString &s, bool *ok);
    static float ParseFloat(const QString &s, bool *ok);

private:
    void complain(std::string_view name, const QString &value, const char *want) const;

    const Json &m_j;
    std::string m_pre;
};

} // namespace qm
