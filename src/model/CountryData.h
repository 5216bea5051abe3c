#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QString>

#include "platform/Json.h"

namespace qm {

class CountryData;
using CountryPtr = std::shared_ptr<CountryData>;

// A country as the airport lists it. Not cached: every airport answer makes new records.
class CountryData
{
public:
    int countryID = 0;
    QString countryName;
    int requirements = 0;   // race class 0..21
    QString players;        // one name per line, each ended by a line break
    int numUsers = 0;
    int tab = 0;

    // Returns nullptr when "cid" is missing or not a number.
    static CountryPtr Create(const QString &pre, const Json &j);
    // Lines in a players text: pieces after splitting at line breaks, minus one.
    // Reads the list stem + N (N from 0) while stem + N + "cid" exists; broken entries skipped.
    static std::vector<CountryPtr> CreateList(const QString &stem, const Json &j);
    static int CountUsers(const QString &players);

    QString OutputRequirements() const;
    QString OutputExtendedRequirements() const;

    // A 200 x 200 map picture drawn from the name alone (red channel; pivot at the centre), so
    // equal names give equal maps everywhere.
    QImage createMap() const;
    static constexpr int MapSize = 200;
};

} // namespace qm
