#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/CashDisplay.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

// The town's administration office: renaming a horse for a token, renovating the stables, and
// the passport (an e-mail address registered with the account). Closing it returns to the map.
class CityHall : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(CityHall)
    Q_PROPERTY(QString speech READ speech CONSTANT)
    Q_PROPERTY(qm::RowListModel *rows READ rowModel CONSTANT)
    Q_PROPERTY(qm::CashDisplay *cashDisplay READ cashDisplay CONSTANT)
    Q_PROPERTY(bool passportShown READ passportShown NOTIFY passportChanged)
    Q_PROPERTY(QString emailAddress READ emailAddress WRITE setEmailAddress NOTIFY passportChanged)
public:
    enum Row { Passport = 1, Rename = 2, Renovate = 3 };

    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void ClickCTA(int index);
    Q_INVOKABLE void OpenPassport();
    Q_INVOKABLE void ClosePassport();
    Q_INVOKABLE void SendPassport();
    Q_INVOKABLE void ClickPrivacyPolicy();

    // The passport request for an address, escaped so that "+" and "&" arrive as typed.
    static QString PassportRequest(const QString &email);
    static QString PrivacyURL();

    static void Register(Navigator *nav);
    static void ResetForTests();

    QString speech() const;
    RowListModel *rowModel() { return &m_rowModel; }
    QList<QObject *> rowObjects() const { return m_rows; }
    CashDisplay *cashDisplay() { return &m_cash; }
    bool passportShown() const { return m_passport; }
    QString emailAddress() const { return m_email; }
    void setEmailAddress(const QString &e);
    int currentSelectionID() const { return m_selection; }
    bool reloadStables() const { return m_reloadStables; }

signals:
    void passportChanged();

private:
    CityHall();
    void StartRenaming();
    void ClearRows();

    QList<QObject *> m_rows;
    RowListModel m_rowModel;
    CashDisplay m_cash;
    bool m_passport = false;
    QString m_email;
    int m_selection = 0;
    bool m_reloadStables = false;
};

} // namespace qm
