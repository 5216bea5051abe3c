#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// The balance shown inside the dialog: game dollars, Zelcoins or tokens of the signed-in player.
class CashDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the message dialog")
    Q_PROPERTY(QString value READ value NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(int mode READ mode NOTIFY changed)
public:
    enum Mode { Dollars = 0, Zelcoins = 1, Tokens = 2 };

    // Icon names, drawn by the art library.
    static inline const QString coin = QStringLiteral("coin");
    static inline const QString hcCoin = QStringLiteral("hcCoin");
    static inline const QString tokens = QStringLiteral("tokens");

    using QObject::QObject;

    QString value() const { return m_value; }
    QString icon() const { return m_icon; }
    int mode() const { return m_mode; }
    void setMode(int mode);

    // Rereads the balance of the current mode; other modes leave text and icon as they are.
    void UpdateValue();

signals:
    void changed();

private:
    QString m_value;
    QString m_icon = coin;
    int m_mode = Dollars;
};

} // namespace qm
