#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QColor>
#include <QString>

#include "platform/Json.h"

namespace qm {

// A key index over one answer, live while this object lives. Answers arrive flat ("myh" + N +
// field), so a stables answer of 100 horses has thousands of keys and a linear lookup per field
// grows with the square of the list. Readers that walk a list open one of these first; lookups
// on that answer (and only that one) then take constant time. Small answers are not indexed.
class AnswerIndex
{
public:
    explicit AnswerIndex(const Json &j);
    ~AnswerIndex();
    AnswerIndex(const AnswerIndex &) = delete;
    AnswerIndex &operator=(const AnswerIndex &) = delete;

    // The first member named key, through the innermost index of j when there is one.
    static const Json *Find(const Json &j, std::string_view key);
    static bool Has(const Json &j, std::string_view key) { return Find(j, key) != nullptr; }
    static bool IsIndexed(const Json &j);

    static constexpr size_t MinMembers = 64;

private:
    const Json &m_j;
    std::unordered_map<std::string_view, const Json *> m_map;
    AnswerIndex *m_outer = nullptr;
    bool m_indexed = false;
    bool m_alias = false;   // an outer index of the same answer serves
    static inline AnswerIndex *s_top = nullptr;
};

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
