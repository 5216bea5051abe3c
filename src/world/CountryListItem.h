/*
 * Describes one airport row as a thin layer over a shared country: the texts are read from it on
 * demand, and the row adds its position and two marks.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/CountryData.h"

namespace qm {

// One country row of the airport: name, requirements, player count; its information button
// shows the country, its go button travels there.
class CountryListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AirportNew")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString countryName READ countryName CONSTANT)
    Q_PROPERTY(QString countryDesc READ countryDesc CONSTANT)
    Q_PROPERTY(QString playerCount READ playerCount CONSTANT)
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool current READ isCurrent CONSTANT)
public:
    // The country must not be null, since the getters use it unchecked.
    CountryListItem(int index, CountryPtr country, bool current, QObject *parent = nullptr);

    Q_INVOKABLE void ClickInfo();
    Q_INVOKABLE void ClickGo();

    int index() const { return m_index; }
    const CountryPtr &countryData() const { return m_country; }
    QString countryName() const { return m_country->countryName; }
    QString countryDesc() const { return m_country->OutputExtendedRequirements(); }
    QString playerCount() const { return QString::number(m_country->numUsers); }
    bool selected() const { return m_selected; }
    void setSelected(bool s);
    bool isCurrent() const { return m_current; }

signals:
    void selectedChanged();

private:
    int m_index;
    CountryPtr m_country;
    // Marks the player's own country, fixed when the row is made; ShowCountries makes new rows to
    // update it.
    bool m_current;
    // Follows the country on show, so it changes during the row's life.
    bool m_selected = false;
};

} // namespace qm
