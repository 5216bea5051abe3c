#pragma once

#include <cstdint>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"

namespace qm {

// The horse panel's form page: the horse's last runs from our server, as a chart of places
// (most recent at the right, each bar against its field) and a compact table of the runs.
class RunnerDetailForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of RunnerDetail")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QVariantList points READ points NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int slots READ slotCount CONSTANT)
    Q_PROPERTY(int selected READ selected NOTIFY changed)
    Q_PROPERTY(QString detailText READ detailText NOTIFY changed)
public:
    struct Run
    {
        int64_t raceId = 0;
        int place = 0;
        int field = 0;
        int length = 0;
        int going = 0;
        int weather = 0;
        double time = 0;
        int64_t prize = 0;
        int64_t date = 0;
    };

    explicit RunnerDetailForm(QObject *parent = nullptr)
        : QObject(parent)
    { }

    // Forgets the runs shown and waits for this horse's answer.
    void Begin(int64_t horseId);
    // The form answer; one for another horse than the one awaited is ignored.
    void GotForm(const Json &j);
    void Clear();

    Q_INVOKABLE void Select(int point);

    // Oldest first, as the chart draws them.
    const std::vector<Run> &runs() const { return m_runs; }
    bool loading() const { return m_loading; }
    QString emptyText() const;
    QVariantList points() const;
    QVariantList rows() const;
    int slotCount() const;
    int selected() const { return m_selected; }
    QString detailText() const;

    static QString TimeText(double seconds);
    static QString WeatherName(int weather);

signals:
    void changed();

private:
    int64_t m_horse = 0;
    bool m_loading = false;
    bool m_loaded = false;
    std::vector<Run> m_runs;
    int m_selected = -1;
};

} // namespace qm
