#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

namespace qm {

// A decoded server answer: ordered members, repeated keys allowed (a lookup finds the first).
// Scalars keep their text; numbers keep the text they were written with where the parser allows.
class Json
{
public:
    enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };
    struct Member;

    Json() = default;
    Json(const char *s);
    Json(std::string s);
    Json(const QString &s);
    static Json object();
    static Json array();
    static Json number(std::string text);
    static Json number(long long v);
    static Json boolean(bool b);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isObject() const { return m_type == Type::Object; }
    bool isArray() const { return m_type == Type::Array; }
    bool isString() const { return m_type == Type::String; }
    bool isScalar() const { return m_type != Type::Array && m_type != Type::Object; }

    // Object access. A missing key yields a shared null value.
    bool has(std::string_view key) const;
    const Json &operator[](std::string_view key) const;
    const Json *find(std::string_view key) const;
    QString str(std::string_view key) const { return (*this)[key].str(); }

    // Array (or object, by position) access.
    size_t size() const;
    const Json &at(size_t i) const;
    const std::vector<Member> &members() const;

    // Scalar text: a string's value, a number's text, "true"/"false"; empty for null and containers.
    QString str() const;
    const std::string &text() const { return m_text; }
    bool toBool() const { return m_type == Type::Bool ? m_text == "true" : m_text == "1"; }

    // Building.
    Json &add(std::string key, Json value);          // appends, keeps repeats
    Json &set(std::string_view key, Json value);     // replaces the first, or appends
    Json &push(Json value);
    void reserve(size_t n);

    // Writer: compact JSON text in member order.
    std::string dump() const;
    QByteArray toBytes() const;

    // Parser: ok is false (and the result an empty object) when the text is not valid JSON.
    static Json parse(std::string_view text, bool *ok = nullptr);

private:
    void dumpTo(std::string &out) const;

    // Large objects ("myh0name" … "myh99tpos") get a key index on first lookup, so reading every
    // field of an answer stays linear. Positions of first occurrences; dropped on any change.
    // Open addressing over positions in m_kids: one allocation, keys compared in place.
    struct KeyIndex
    {
        std::vector<uint32_t> cells; // position + 1; 0 is empty
        size_t mask = 0;
    };
    static size_t hashKey(std::string_view key);
    static constexpr size_t kIndexFrom = 24;
    mutable std::shared_ptr<const KeyIndex> m_index;

    std::string m_text;
    std::vector<Member> m_kids;
    Type m_type = Type::Null;
};

struct Json::Member
{
    std::string key;
    Json value;
};

inline size_t Json::size() const { return m_kids.size(); }
inline const std::vector<Json::Member> &Json::members() const { return m_kids; }
inline void Json::reserve(size_t n) { m_kids.reserve(n); }

} // namespace qm
