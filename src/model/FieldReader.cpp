/*
 * Finds prefixed keys in a flat answer and converts their text to typed fields without disturbing
 * the target on failure. Open AnswerIndex objects form a stack linked through m_outer; Find
 * searches it from the top for an index of the same Json object and otherwise asks the Json
 * itself. The FieldReader getters go through Find, so a list reader speeds them up just by keeping
 * an index in scope. Indexes must close in the reverse order of opening, as nested scopes do.
 */
#include "model/FieldReader.h"

#include <cmath>
#include <limits>

#include "platform/Log.h"
#include "util/Utils.h"

namespace qm {

AnswerIndex::AnswerIndex(const Json &j) : m_j(j), m_outer(s_top)
{
    // Must run before this object goes on the stack, or the search would find this very index and
    // mark it as its own alias.
    m_alias = IsIndexed(j);
    s_top = this;
    if (m_alias || !j.isObject() || j.size() < MinMembers)
        return;
    // The map holds views of the keys and pointers to the values inside j, so j must stay alive
    // and unchanged while the index lives.
    m_map.reserve(j.size());
    for (const Json::Member &m : j.members())
        m_map.emplace(std::string_view(m.key), &m.value);   // repeated keys: the first one counts
    m_indexed = true;
}

AnswerIndex::~AnswerIndex() { s_top = m_outer; }

const Json *AnswerIndex::Find(const Json &j, std::string_view key)
{
    for (const AnswerIndex *i = s_top; i; i = i->m_outer) {
        // Answers are matched by address, so a copy of an indexed Json gets no help from its
        // index. An alias has no map and passes the search on to the outer one.
        if (&i->m_j != &j || i->m_alias)
            continue;
        if (!i->m_indexed)
            break;   // too small to index: the plain lookup is as quick
        const auto it = i->m_map.find(key);
        // The map holds every key of j, so a miss is final and needs no linear search.
        return it == i->m_map.end() ? nullptr : it->second;
    }
    return j.find(key);
}

bool AnswerIndex::IsIndexed(const Json &j)
{
    for (const AnswerIndex *i = s_top; i; i = i->m_outer)
        if (&i->m_j == &j)
            return true;
    return false;
}

FieldReader::FieldReader(const Json &j, const QString &pre) : m_j(j), m_pre(pre.toStdString()) {}

FieldReader::FieldReader(const Json &j, std::string pre) : m_j(j), m_pre(std::move(pre)) {}

std::string FieldReader::key(std::string_view name) const
{
    std::string k;
    k.reserve(m_pre.size() + name.size());
    k.append(m_pre).append(name);
    return k;
}

bool FieldReader::has(std::string_view name) const { return AnswerIndex::Has(m_j, key(name)); }

QString FieldReader::text(std::string_view name) const
{
    const Json *v = AnswerIndex::Find(m_j, key(name));
    return v ? v->str() : QString();
}

// The three values go into one arg call, so a percent sign in the answer's text is not taken for a
// placeholder.
void FieldReader::complain(std::string_view name, const QString &value, const char *want) const
{
    // Values from a hostile answer can be long: keep the log line short.
    qCWarning(lcModel).noquote() << QStringLiteral("skipped %1 = \"%2\" (not %3)")
                                        .arg(QString::fromStdString(key(name)), value.left(40), QLatin1String(want));
}

int64_t FieldReader::ParseInt64(const QString &s, bool *ok)
{
    bool good = false;
    // Surrounding blanks are allowed; an empty text, "12.5" or a number beyond 64 bits fails.
    const qlonglong v = s.trimmed().toLongLong(&good, 10);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

int FieldReader::ParseInt(const QString &s, bool *ok)
{
    bool good = false;
    const int64_t v = ParseInt64(s, &good);
    // 3000000000 fits in 64 bits but not in int, so it fails here instead of wrapping.
    good = good && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    if (ok)
        *ok = good;
    return good ? int(v) : 0;
}

float FieldReader::ParseFloat(const QString &s, bool *ok)
{
    bool good = false;
    const double v = s.trimmed().toDouble(&good);
    // NaN and infinities would poison odds and race times downstream.
    good = good && std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
    if (ok)
        *ok = good;
    return good ? float(v) : 0.0f;
}

bool FieldReader::get(std::string_view name, QString &out) const
{
    const Json *v = AnswerIndex::Find(m_j, key(name));
    if (!v)
        return false;
    // An object or array has no single text to store. An empty text is valid and does overwrite
    // the field.
    if (!v->isScalar()) {
        complain(name, QString(), "text");
        return false;
    }
    out = v->str();
    return true;
}

bool FieldReader::get(std::string_view name, int &out) const
{
    const Json *v = AnswerIndex::Find(m_j, key(name));
    if (!v)
        return false;
    bool ok = false;
    // Parsed into a local first, so out keeps its old value when the text is bad.
    const int n = ParseInt(v->str(), &ok);
    if (!ok) {
        complain(name, v->str(), "an integer");
        return false;
    }
    out = n;
    return true;
}

bool FieldReader::get(std::string_view name, int64_t &out) const
{
    const Json *v = AnswerIndex::Find(m_j, key(name));
    if (!v)
        return false;
    bool ok = false;
    const int64_t n = ParseInt64(v->str(), &ok);
    if (!ok) {
        complain(name, v->str(), "an integer");
        return false;
    }
    out = n;
    return true;
}

bool FieldReader::get(std::string_view name, float &out) const
{
    const Json *v = AnswerIndex::Find(m_j, key(name));
    if (!v)
        return false;
    bool ok = false;
    const float f = ParseFloat(v->str(), &ok);
    if (!ok) {
        complain(name, v->str(), "a number");
        return false;
    }
    out = f;
    return true;
}

bool FieldReader::getFlag(std::string_view name, bool &out) const
{
    const Json *v = AnswerIndex::Find(m_j, key(name));
    if (!v)
        return false;
    // A present key always stores: "0", "true" or an empty text all give false, without a log
    // line.
    out = v->str() == QLatin1String("1");
    return true;
}

bool FieldReader::getMoney(std::string_view name, int64_t &out) const
{
    const Json *v = AnswerIndex::Find(m_j, key(name));
    if (!v)
        return false;
    bool ok = false;
    const int64_t n = Utils::GetLongFromDecimalString(v->str().trimmed(), &ok);
    if (!ok) {
        complain(name, v->str(), "money");
        return false;
    }
    out = n;
    return true;
}

bool FieldReader::getColor(std::string_view name, QColor &out) const
{
    const Json *v = AnswerIndex::Find(m_j, key(name));
    if (!v)
        return false;
    bool ok = false;
    const int64_t n = ParseInt64(v->str(), &ok);
    // Unsigned 32-bit on the wire; a signed rendering of the same bits is accepted too.
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > int64_t(std::numeric_limits<uint32_t>::max())) {
        complain(name, v->str(), "a colour");
        return false;
    }
    // The cast keeps the low 32 bits, so -65536 and 4294901760 both become 0xFFFF0000.
    out = Utils::IntToColor(uint32_t(n));
    return true;
}

bool FieldReader::getIfNotEmpty(std::string_view name, int64_t &out) const
{
    const Json *v = AnswerIndex::Find(m_j, key(name));
    // Just the empty text is let off quietly; a lone blank goes on to get and is logged as
    // malformed.
    if (!v || v->str().isEmpty())
        return false;
    return get(name, out);
}

} // namespace qm
