/*
 * Parses JSON text into a tree of values that owns its data, and writes such a tree back as
 * compact text. parse() has simdjson check and decode the input, then build() copies the result
 * into Json nodes. Arrays and objects both keep their children in m_kids; array members have empty
 * keys. Key lookups end in find(), which scans small objects and builds a hash index for larger
 * ones, and appending a member drops that index. Writing takes a size estimate from dumpSize(),
 * then dumpTo() walks the tree recursively.
 */
#include "platform/Json.h"

#include <simdjson.h>

#include <charconv>

namespace qm {

namespace {
// Lets operator[] and at() return a reference even when nothing is found, so a chain such as
// j["a"]["b"] ends in null when "a" is missing.
const Json &nullJson()
{
    static const Json n;
    return n;
}

// Characters that need an escape: quote, backslash and controls.
inline bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void escapeTo(std::string &out, std::string_view s)
{
    out.push_back('"');
    // Plain runs are copied whole; answers are mostly plain text.
    size_t run = 0;
    // run is the first byte not yet written. For a"b the quote at index 1 flushes a, run becomes
    // 2, and the append after the loop writes b.
    for (size_t i = 0; i < s.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for controls;
        // they are copied unchanged.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!needsEscape(c))
            continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(u, 6);
        }
        }
    }
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

// About the written length (exact without escapes), so the writer allocates once.
size_t dumpSize(const Json &j)
{
    switch (j.type()) {
    case Json::Type::Null: return 4;
    case Json::Type::Bool:
    case Json::Type::Number: return j.text().size();
    case Json::Type::String: return j.text().size() + 2;
    case Json::Type::Array:
    case Json::Type::Object: {
        const bool obj = j.isObject();
        // Starts with the two brackets. Each member adds a comma, and in an object two quotes and
        // a colon as well, so {"a":1} counts 8 for 7 characters written.
        size_t n = 2;
        for (const Json::Member &m : j.members())
            n += 1 + (obj ? m.key.size() + 3 : 0) + dumpSize(m.value);
        return n;
    }
    }
    return 0;
}

// Walks the parsed document in order and builds our tree, sizing each container exactly.
void build(simdjson::dom::element e, Json &out)
{
    using simdjson::dom::element_type;
    switch (e.type()) {
    case element_type::OBJECT: {
        out = Json::object();
        simdjson::dom::object obj = e.get_object().value_unsafe();
        out.reserve(obj.size());
        for (auto field : obj) {
            // The child is stored as null and then filled in place. The nested build() grows only
            // the child's own members, so the reference holds until the next add().
            Json &child = out.add(std::string(field.key), Json());
            build(field.value, child);
        }
        break;
    }
    case element_type::ARRAY: {
        out = Json::array();
        simdjson::dom::array arr = e.get_array().value_unsafe();
        out.reserve(arr.size());
        for (auto v : arr) {
            Json &child = out.push(Json());
            build(v, child);
        }
        break;
    }
    case element_type::STRING:
        out = Json(std::string(e.get_string().value_unsafe()));
        break;
    case element_type::INT64:
        out = Json::number(static_cast<long long>(e.get_int64().value_unsafe()));
        break;
    case element_type::UINT64:
        // simdjson reports this type only for integers above the signed 64-bit range, so they go
        // in as text and not through long long.
        out = Json::number(std::to_string(e.get_uint64().value_unsafe()));
        break;
    case element_type::DOUBLE: {
        // to_chars writes the shortest text that reads back as the same double, so 1.50 is kept as
        // 1.5.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, e.get_double().value_unsafe());
        out = Json::number(std::string(buf, r.ptr));
        break;
    }
    case element_type::BOOL:
        out = Json::boolean(e.get_bool().value_unsafe());
        break;
    case element_type::NULL_VALUE:
        out = Json();
        break;
    }
}
} // namespace

// A null pointer becomes an empty string value, not a JSON null.
Json::Json(const char *s) : m_text(s ? s : ""), m_type(Type::String) {}
Json::Json(std::string s) : m_text(std::move(s)), m_type(Type::String) {}
Json::Json(const QString &s) : m_text(s.toStdString()), m_type(Type::String) {}

Json Json::object()
{
    Json j;
    j.m_type = Type::Object;
    return j;
}

Json Json::array()
{
    Json j;
    j.m_type = Type::Array;
    return j;
}

// The text is not checked and dumpTo() writes it without quotes, so it must already be a valid
// JSON number.
Json Json::number(std::string text)
{
    Json j;
    j.m_type = Type::Number;
    j.m_text = std::move(text);
    return j;
}

Json Json::number(long long v)
{
    return number(std::to_string(v));
}

Json Json::boolean(bool b)
{
    Json j;
    j.m_type = Type::Bool;
    // toBool() compares with this spelling and dumpTo() writes it out as it is.
    j.m_text = b ? "true" : "false";
    return j;
}

const Json *Json::find(std::string_view key) const
{
    if (m_type != Type::Object)
        return nullptr;
    // Below kIndexFrom members a plain scan is used. Both ways return the first of repeated keys,
    // so the result does not depend on the object's size.
    if (m_kids.size() < kIndexFrom) {
        for (const Member &m : m_kids)
            if (m.key == key)
                return &m.value;
        return nullptr;
    }
    if (!m_index) {
        auto index = std::make_shared<KeyIndex>();
        // The capacity stays a power of two, so the mask can replace a modulo, and at least twice
        // the member count: 32 members fit 64 cells, 33 need 128. At least half the cells are
        // therefore empty, which ends every probe.
        size_t cap = 64;
        while (cap < m_kids.size() * 2)
            cap *= 2;
        index->cells.assign(cap, 0);
        index->mask = cap - 1;
        for (uint32_t i = 0; i < m_kids.size(); ++i) {
            const std::string &k = m_kids[i].key;
            for (size_t h = hashKey(k) & index->mask;; h = (h + 1) & index->mask) {
                uint32_t &slot = index->cells[h];
                if (slot == 0) {
                    slot = i + 1;
                    break;
                }
                if (m_kids[slot - 1].key == k)
                    break; // keeps the first of repeated keys
            }
        }
        // The index holds positions, not pointers, so a copied Json can share it. A later add() on
        // one copy resets only that copy's pointer.
        m_index = std::move(index);
    }
    const KeyIndex &index = *m_index;
    for (size_t h = hashKey(key) & index.mask;; h = (h + 1) & index.mask) {
        const uint32_t slot = index.cells[h];
        if (slot == 0)
            return nullptr;
        if (m_kids[slot - 1].key == key)
            return &m_kids[slot - 1].value;
    }
}

size_t Json::hashKey(std::string_view key)
{
    // FNV-1a: keys are short ("myh12name"), so a byte loop beats a block hash's set-up.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : key)
        h = (h ^ c) * 1099511628211ull;
    // The mask keeps only low bits, so the high ones are folded in first.
    return size_t(h ^ (h >> 29));
}

bool Json::has(std::string_view key) const
{
    return find(key) != nullptr;
}

const Json &Json::operator[](std::string_view key) const
{
    const Json *j = find(key);
    return j ? *j : nullJson();
}

const Json &Json::at(size_t i) const
{
    return i < m_kids.size() ? m_kids[i].value : nullJson();
}

QString Json::str() const
{
    if (m_type == Type::Array || m_type == Type::Object || m_type == Type::Null)
        return {};
    return QString::fromUtf8(m_text.data(), qsizetype(m_text.size()));
}

// On a value that is not an object this first drops any children and turns it into one. The
// returned reference lasts until the next append, which may move the members.
Json &Json::add(std::string key, Json value)
{
    if (m_type != Type::Object) {
        m_type = Type::Object;
        m_kids.clear();
    }
    m_index.reset();
    m_kids.push_back(Member{std::move(key), std::move(value)});
    return m_kids.back().value;
}

Json &Json::set(std::string_view key, Json value)
{
    // Replacing a value moves no member and changes no key, so the index stays valid here.
    if (m_type == Type::Object)
        for (Member &m : m_kids)
            if (m.key == key) {
                m.value = std::move(value);
                return m.value;
            }
    return add(std::string(key), std::move(value));
}

Json &Json::push(Json value)
{
    if (m_type != Type::Array) {
        m_type = Type::Array;
        m_kids.clear();
    }
    m_index.reset();
    m_kids.push_back(Member{std::string(), std::move(value)});
    return m_kids.back().value;
}

void Json::dumpTo(std::string &out) const
{
    switch (m_type) {
    case Type::Null: out += "null"; break;
    case Type::Bool:
    case Type::Number: out += m_text; break;
    case Type::String: escapeTo(out, m_text); break;
    case Type::Array:
    case Type::Object: {
        const bool obj = m_type == Type::Object;
        out.push_back(obj ? '{' : '[');
        bool first = true;
        for (const Member &m : m_kids) {
            if (!first)
                out.push_back(',');
            first = false;
            if (obj) {
                escapeTo(out, m.key);
                out.push_back(':');
            }
            m.value.dumpTo(out);
        }
        out.push_back(obj ? '}' : ']');
        break;
    }
    }
}

std::string Json::dump() const
{
    std::string out;
    // The extra 16 bytes leave room for a few escapes, which dumpSize() does not count.
    out.reserve(dumpSize(*this) + 16);
    dumpTo(out);
    return out;
}

QByteArray Json::toBytes() const
{
    const std::string s = dump();
    return QByteArray(s.data(), qsizetype(s.size()));
}

Json Json::parse(std::string_view text, bool *ok)
{
    // One parser per thread keeps its buffers between answers.
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    const auto err = parser.parse(text.data(), text.size()).get(root);
    if (ok)
        *ok = !err;
    // Without ok, a caller cannot tell a failed parse from an empty object.
    if (err)
        return object();
    Json out;
    // root points into the parser's buffers, which the next parse on this thread overwrites, so
    // everything is copied out before returning.
    build(root, out);
    return out;
}

} // namespace qm
