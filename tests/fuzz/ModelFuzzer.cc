// Arbitrary bytes through the JSON and query-text decoders, then through every record reader
// with the prefixes the answers use. A fault in the caches aborts, like a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QLoggingCategory>
#include <QString>

#include "model/ReadEverything.h"
#include "util/Utils.h"

namespace {

void ResetCaches()
{
    qm::TeamData::ResetCacheForTests();
    qm::PlayerData::ResetCacheForTests();
    qm::RaceData::ResetCacheForTests();
    qm::RunnerData::ResetCacheForTests();
    qm::ItemData::ResetCacheForTests();
}

void Check()
{
    const std::string fault = qm::fuzz::CacheFault();
    if (!fault.empty()) {
        std::fprintf(stderr, "cache fault: %s\n", fault.c_str());
        std::abort();
    }
}

void ReadTwice(const qm::Json &j)
{
    ResetCaches();
    qm::fuzz::ReadEverything(j);
    qm::fuzz::ReadEverything(j);   // a second read updates in place
    Check();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false\n*.info=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    bool ok = false;
    const qm::Json j = qm::Json::parse(bytes, &ok);
    if (ok)
        ReadTwice(j);
    // The query-text answers of a few scripts take the same readers.
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    ReadTwice(qm::Utils::ParseQueryString(text, false));
    ReadTwice(qm::Utils::ParseQueryString(text, true));
    (void)qm::Utils::ParseQueryStringDictionary(text);
    return 0;
}
