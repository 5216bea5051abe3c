/*
 * Turns one horse's form answer into what the form page draws: chart bars, table rows and a
 * sentence about the selected run. Begin sets the horse awaited and empties the state, GotForm
 * parses the numbered fields into m_runs, and Select moves the highlight. Each signals changed()
 * when it alters something, and points(), rows() and detailText() then build their results afresh
 * from m_runs. m_selected is an index into m_runs, which is kept oldest first, or -1 when nothing
 * is selected.
 */
#include "stable/RunnerDetailForm.h"

#include <algorithm>
#include <cmath>

#include <QVariantMap>

#include "model/FieldReader.h"
#include "model/RaceData.h"
#include "util/Utils.h"
#include "protocol/FormKeys.h"

namespace qm {

namespace fkey = proto::form;

void RunnerDetailForm::Begin(int64_t horseId)
{
    m_horse = horseId;
    m_runs.clear();
    m_selected = -1;
    // An id of zero or less means no horse is awaited. Clear relies on this: neither loading nor
    // the empty text shows afterwards.
    m_loading = horseId > 0;
    m_loaded = false;
    emit changed();
}

void RunnerDetailForm::Clear()
{
    Begin(0);
}

void RunnerDetailForm::GotForm(const Json &j)
{
    int64_t horse = 0;
    // Only an id that was read and differs rejects the answer. After Clear m_horse is 0, so an
    // answer carrying a real id is dropped here too.
    if (FieldReader(j, QString()).get("horseid", horse) && horse != m_horse)
        return; // a late answer for a horse no longer shown
    std::vector<Run> runs;
    // Runs are numbered from 0 and the first one without a race id ends the list. A run that fails
    // the checks below is only skipped, and later ones still count.
    for (int i = 0; i < fkey::kRunsKept; ++i) {
        const FieldReader r(j, QString::fromLatin1(fkey::Run) + QString::number(i));
        Run run;
        if (!r.get(fkey::RaceId, run.raceId))
            break;
        r.get(fkey::Place, run.place);
        r.get(fkey::Field, run.field);
        r.get(fkey::Length, run.length);
        r.get(fkey::Going, run.going);
        r.get(fkey::Weather, run.weather);
        float time = 0;
        r.get(fkey::Time, time);
        run.time = time;
        r.getMoney(fkey::Prize, run.prize);
        r.get(fkey::Date, run.date);
        // A run whose place cannot be drawn against its field is left out, not guessed at.
        if (run.raceId <= 0 || run.place < 1 || run.field < 1 || run.place > run.field
            || !std::isfinite(run.time))
            continue;
        // Here 1 <= place <= field holds, so the height in points() cannot divide by zero and
        // stays above 0 and at most 1.
        runs.push_back(run);
    }
    std::reverse(runs.begin(), runs.end()); // the answer is newest first; the chart reads left to right
    m_runs = std::move(runs);
    m_loading = false;
    m_loaded = true;
    // The newest run is last after the reversal and starts selected. With no runs this gives 0 - 1
    // = -1, the same "none" that Begin sets.
    m_selected = int(m_runs.size()) - 1;
    emit changed();
}

void RunnerDetailForm::Select(int point)
{
    if (point < 0 || point >= int(m_runs.size()) || point == m_selected)
        return;
    m_selected = point;
    emit changed();
}

QString RunnerDetailForm::emptyText() const
{
    // Waits for m_loaded, so a page still loading does not claim that the horse has no races.
    return m_loaded && m_runs.empty() ? QStringLiteral("No races yet.") : QString();
}

int RunnerDetailForm::slotCount() const
{
    return fkey::kRunsKept;
}

// Place 3 of 8 gives a height of (8 - 3 + 1) / 8 = 0.75 and kind 1; place 8 of 8 gives 0.125 and
// kind 2.
QVariantList RunnerDetailForm::points() const
{
    QVariantList out;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const Run &r = m_runs[i];
        QVariantMap m;
        m[QStringLiteral("index")] = int(i);
        m[QStringLiteral("place")] = r.place;
        m[QStringLiteral("field")] = r.field;
        // The bar's share of the column: a win fills it, last of the field is one step high.
        m[QStringLiteral("height")] = double(r.field - r.place + 1) / double(r.field);
        m[QStringLiteral("label")] = Utils::Placing(r.place);
        m[QStringLiteral("fieldText")] = QStringLiteral("of %1").arg(r.field);
        // 0 won, 1 second or third, 2 out of the places: the bar's colour.
        m[QStringLiteral("kind")] = r.place == 1 ? 0 : r.place <= 3 ? 1 : 2;
        out << m;
    }
    return out;
}

// 42.1 becomes "42.10 s". 65.25 has one whole minute and 5.25 left, which is padded to "1:05.25".
QString RunnerDetailForm::TimeText(double seconds)
{
    // Written as a negated test so that NaN gets the dash as well as zero and negative times.
    if (!(seconds > 0))
        return QStringLiteral("-");
    const int whole = int(seconds);
    const int minutes = whole / 60;
    const QString rest = QString::number(seconds - minutes * 60, 'f', 2);
    if (minutes == 0)
        return rest + QStringLiteral(" s");
    return QString::number(minutes) + QLatin1Char(':')
        + (seconds - minutes * 60 < 10 ? QStringLiteral("0") : QString()) + rest;
}

QString RunnerDetailForm::WeatherName(int weather)
{
    static const char *const names[] = {"Clear", "Rain", "Fog", "Snow", "Night", "Dusk"};
    // An unknown number gives an empty string, which rows() takes as a sign to leave the weather
    // out.
    return weather >= 0 && weather < int(std::size(names)) ? QString::fromLatin1(names[weather]) : QString();
}

QVariantList RunnerDetailForm::rows() const
{
    QVariantList out;
    // The table lists the newest run first, as a form guide reads.
    for (size_t k = m_runs.size(); k-- > 0;) {
        const Run &r = m_runs[k];
        QVariantMap m;
        // The position in m_runs, not the table row, so it matches points() and Select() although
        // the table runs the other way.
        m[QStringLiteral("index")] = int(k);
        m[QStringLiteral("race")] = QStringLiteral("#%1").arg(RaceData::DisplayShortRace(r.raceId));
        m[QStringLiteral("place")] = Utils::Placing(r.place) + QStringLiteral("/") + QString::number(r.field);
        m[QStringLiteral("distance")] = Utils::NiceNumber(r.length) + QStringLiteral(" m");
        const QString weather = WeatherName(r.weather);
        m[QStringLiteral("going")] = RaceData::TrackConditionName(r.going)
            + (weather.isEmpty() ? QString() : QStringLiteral(", ") + weather);
        m[QStringLiteral("time")] = TimeText(r.time);
        m[QStringLiteral("prize")] = r.prize > 0 ? Utils::FormatAsDollars(r.prize) : QStringLiteral("-");
        out << m;
    }
    return out;
}

QString RunnerDetailForm::detailText() const
{
    if (m_selected < 0 || m_selected >= int(m_runs.size()))
        return {};
    const Run &r = m_runs[size_t(m_selected)];
    return QStringLiteral("Race #%1: %2 of %3, %4 m, %5, %6")
        .arg(RaceData::DisplayShortRace(r.raceId))
        .arg(Utils::Placing(r.place))
        .arg(r.field)
        .arg(Utils::NiceNumber(r.length), RaceData::TrackConditionName(r.going), TimeText(r.time));
}

} // namespace qm
