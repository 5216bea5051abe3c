/*
 * Turns page paths into full addresses and opens them through the platform. The named methods and
 * Open(name) both end in the static open, which logs the address first. Names and AllUrls walk the
 * same table in the same order, so their entries match by position.
 */
#include "core/WebLinks.h"

#include <QJSEngine>

#include "core/Config.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "protocol/ServicesScripts.h"

namespace qm {

namespace site = proto::services::site;

namespace {
struct Link
{
    const char *name;
    const char *page;
};
// An entry here is enough for Open, Names and AllUrls; the named methods don't read the table.
constexpr Link kLinks[] = {
    {"TarrowWikiLink", site::WikiHome},      {"TrainingWiki", site::WikiTraining},
    {"WikiAirport", site::WikiAirport},      {"WikiScienceLab", site::WikiScienceLab},
    {"WikiStudFarm", site::WikiStudFarm},    {"WikiTown", site::WikiTown},
    {"KvSweblink", site::Studio},
};
} // namespace

WebLinks *WebLinks::instance()
{
    static WebLinks *s = new WebLinks();
    return s;
}

WebLinks *WebLinks::create(QQmlEngine *, QJSEngine *)
{
    WebLinks *s = instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

QString WebLinks::Url(const char *page)
{
    // Nothing is put between the two parts, so the slash has to come from one of them.
    return Config::baseURL + QString::fromLatin1(page);
}

QStringList WebLinks::Names()
{
    QStringList out;
    for (const Link &l : kLinks)
        out << QString::fromLatin1(l.name);
    return out;
}

QStringList WebLinks::AllUrls()
{
    QStringList out;
    for (const Link &l : kLinks)
        out << Url(l.page);
    return out;
}

void WebLinks::open(const char *page)
{
    const QString url = Url(page);
    qCInfo(lcCore).noquote() << "open" << url;
    // Without a URL opener the address is logged and nothing opens.
    if (auto urls = Platform::get().urls)
        urls->open(url);
}

void WebLinks::TarrowWikiLink() { open(site::WikiHome); }
void WebLinks::TrainingWiki() { open(site::WikiTraining); }
void WebLinks::WikiAirport() { open(site::WikiAirport); }
void WebLinks::WikiScienceLab() { open(site::WikiScienceLab); }
void WebLinks::WikiStudFarm() { open(site::WikiStudFarm); }
void WebLinks::WikiTown() { open(site::WikiTown); }
void WebLinks::KvSLink() { open(site::Studio); }

bool WebLinks::Open(const QString &name)
{
    // The table lists this link as KvSweblink, so the method's own name is matched here and both
    // names work.
    if (name == QLatin1String("KvSLink")) {
        KvSLink();
        return true;
    }
    for (const Link &l : kLinks) {
        // The match is exact, including case: "trainingwiki" finds nothing and returns false.
        if (name == QLatin1String(l.name)) {
            open(l.page);
            return true;
        }
    }
    return false;
}

} // namespace qm
