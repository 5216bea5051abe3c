#pragma once

#include <cstdint>
#include <functional>

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/RunnerData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/CashDisplay.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

// One treatment row of the lab (the city hall's services use the same row).
class ScienceListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its panel")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(int icon READ icon CONSTANT)
    Q_PROPERTY(QString iconGlyph READ iconGlyph CONSTANT)
    Q_PROPERTY(QString iconBG READ iconBG CONSTANT)
    Q_PROPERTY(QString descriptionText READ descriptionText CONSTANT)
    Q_PROPERTY(QString callToActionText READ callToActionText CONSTANT)
public:
    using QObject::QObject;

    std::function<void(int)> callback;

    void Init(int index, int icon, const QString &description, const QString &callToAction,
              std::function<void(int)> callback, const QString &bgColor);
    Q_INVOKABLE void ClickButton();

    int index() const { return m_index; }
    int icon() const { return m_icon; }
    QString iconGlyph() const;
    QString iconBG() const { return m_iconBG; }
    QString descriptionText() const { return m_description; }
    QString callToActionText() const { return m_cta; }

private:
    int m_index = 0;
    int m_icon = 0;
    QString m_iconBG, m_description, m_cta;
};

// The science lab, VIP players only: eleven treatments for one of the player's horses. Boosters
// and steroids are priced here; the other seven are quoted by the server and the quote is sent
// back unchanged. Horses rated above 30 pay in Zelcoins; freezing, unfreezing and the DNA test
// can be paid with a token instead.
class ScienceLabPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(ScienceLabPanel)
    Q_PROPERTY(qm::RowListModel *rows READ rows CONSTANT)
    Q_PROPERTY(qm::CashDisplay *cashDisplay READ cashDisplay CONSTANT)
    Q_PROPERTY(QString speech READ speech NOTIFY speechChanged)
public:
    enum Treatment {
        Boosters = 1,
        BalanceSteroids,
        StrengthSteroids,
        EnduranceSteroids,
        MarePills,
        StallionPills,
        LegRotation,
        LegBalance,
        CryoFreeze,
        CryoUnfreeze,
        DnaTest,
    };
    static constexpr int kTreatments = 11;
    static inline const QString kRowColor = QStringLiteral("F49B61");

    int currentSelectionID = 0;
    QString currentSelectionName;
    RunnerPtr selectedRunner;
    QString currentQuote;
    int useToken = 0;

    static void Register(Navigator *nav);

    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    void Populate();
    Q_INVOKABLE void ClickCTA(int index);
    void HorseSelected(const RunnerPtr &runner);
    void ObtainedQuote(const Json &j);
    void NoTokenPayment();
    void PurchaseConfirmed();
    void PurchaseConfirmedReturned(const Json &j);

    static QString Name(int treatment);
    static QString RowText(int treatment);
    static QString QuoteDescription(int treatment);
    // Prices for one horse: per booster, per course of steroids (Zelcoins above rating 30).
    static int64_t BoosterPrice(const RunnerData &r);
    static int64_t SteroidPrice(const RunnerData &r);
    static bool PaysZelcoins(const RunnerData &r);
    static QString DeathNote(const RunnerData &r);

    RowListModel *rows() { return &m_model; }
    CashDisplay *cashDisplay() { return &m_cash; }
    QString speech() const { return m_speech; }

    static void ResetForTests();

signals:
    void speechChanged();

private:
    ScienceLabPanel();
    void clearRows();
    bool evo() const;
    void showCash() const;
    void sendPurchase(int amount);

    QString m_speech;
    QList<QObject *> m_rows;
    RowListModel m_model;
    CashDisplay m_cash;
};

// What a player who is not VIP sees instead of the lab.
class ScienceNag : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(ScienceNag)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString body READ body CONSTANT)
public:
    static void Register(Navigator *nav);
    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    // Where VIP is had: the city hall.
    Q_INVOKABLE void ClickVip();

    static QString title() { return QStringLiteral("VIP Only"); }
    static QString body();

private:
    ScienceNag() { hide(); }
};

} // namespace qm
