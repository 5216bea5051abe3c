#pragma once

#include <cstdint>

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// The price slider a dialog can carry. The slider counts in units (thousands, millions, ...) so
// that very large prices stay easy to pick; GetValue turns its position back into dollars.
class PriceSlider : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString priceText READ priceText NOTIFY priceTextChanged)
    Q_PROPERTY(double minimum READ minimum NOTIFY rangeChanged)
    Q_PROPERTY(double maximum READ maximum NOTIFY rangeChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString prefix READ prefix NOTIFY priceTextChanged)
    Q_PROPERTY(QString suffix READ suffix NOTIFY priceTextChanged)
public:
    explicit PriceSlider(QQuickItem *parent = nullptr);

    void SetupSlider(int64_t value, int64_t min, int64_t max, const QString &prefix);
    Q_INVOKABLE void PriceChanged();
    int64_t GetValue() const;

    QString priceText() const { return m_priceText; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    double value() const { return m_value; }
    void setValue(double v);
    QString prefix() const { return m_prefix; }
    QString suffix() const { return m_suffix; }
    int64_t multiplier() const { return m_multiplier; }

signals:
    void priceTextChanged();
    void rangeChanged();
    void valueChanged();

private:
    QString m_priceText;
    QString m_prefix;
    QString m_suffix;
    int64_t m_multiplier = 1;
    double m_min = 0;
    double m_max = 0;
    double m_value = 0;
};

} // namespace qm
