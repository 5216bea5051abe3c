#pragma once

#include <vector>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "model/RunnerData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/CashDisplay.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

// One horse of a market search: its texts, background by gender and the row's button.
class MarketListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the market")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)
    Q_PROPERTY(bool dnaShown READ dnaShown CONSTANT)
    Q_PROPERTY(QString bg READ bg CONSTANT)
    Q_PROPERTY(qint64 horseId READ horseId CONSTANT)
    Q_PROPERTY(bool newHorse READ newHorse CONSTANT)
    Q_PROPERTY(QColor coat READ coat CONSTANT)
    Q_PROPERTY(QColor mane READ mane CONSTANT)
public:
    using QObject::QObject;

    RunnerPtr runner;

    void Init(int index, const RunnerPtr &runner);
    Q_INVOKABLE void Click();

    int index() const { return m_index; }
    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    QString buttonText() const { return m_button; }
    bool dnaShown() const { return m_dna; }
    QString bg() const { return m_bg; }
    qint64 horseId() const { return runner ? runner->id : 0; }
    bool newHorse() const { return runner && runner->age <= 0; }
    // New horses are not in the runner cache: the picture takes its colours from the row.
    QColor coat() const { return runner ? runner->col1 : QColor(); }
    QColor mane() const { return runner ? runner->col2 : QColor(); }

private:
    int m_index = 0;
    QString m_title, m_detail, m_button, m_bg;
    bool m_dna = false;
};

// The horse market: a search by horse type and price range. New horses are bought straight
// from the list; other players' horses open in the horse panel, which sells them.
class MarketPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(MarketPanel)
    Q_PROPERTY(qm::RowListModel *rows READ rows CONSTANT)
    Q_PROPERTY(qm::CashDisplay *cashDisplay READ cashDisplay CONSTANT)
    Q_PROPERTY(QStringList horseTypes READ horseTypes CONSTANT)
    Q_PROPERTY(QStringList priceRanges READ priceRanges CONSTANT)
    Q_PROPERTY(int horseType READ horseType WRITE setHorseType NOTIFY searchChanged)
    Q_PROPERTY(int priceRange READ priceRange WRITE setPriceRange NOTIFY searchChanged)
    Q_PROPERTY(bool priceRangeShown READ priceRangeShown NOTIFY searchChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY listChanged)
public:
    // Type index 0 is read outside the runner cache; index 5 is priced in Zelcoins.
    static constexpr int kNewHorses = 0;
    static constexpr int kEvoHorses = 5;

    std::vector<RunnerPtr> listItemData;
    RunnerPtr runner;

    static void Register(Navigator *nav);

    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void ClickSearch();
    void GotHorses(const Json &j);
    void Populate();
    Q_INVOKABLE void ClickItem(int index);
    void ClickMoreInfo();
    void BoughtHorse(const Json &j);
    Q_INVOKABLE void SearchAgain();

    static QString SearchUrl(int priceRangeIndex, int horseTypeIndex);

    RowListModel *rows() { return &m_model; }
    CashDisplay *cashDisplay() { return &m_cash; }
    static QStringList horseTypes();
    static QStringList priceRanges();
    int horseType() const { return m_type; }
    void setHorseType(int t);
    int priceRange() const { return m_range; }
    void setPriceRange(int r);
    bool priceRangeShown() const { return m_type != kEvoHorses; }
    QString hint() const { return m_hint; }

    static void ResetForTests();

signals:
    void searchChanged();
    void listChanged();

private:
    MarketPanel();
    void clearRows();
    void setHint(const QString &h);

    int m_type = 0;
    int m_range = 0;
    // The type of the search whose answer is on show.
    int m_searchedType = 0;
    QString m_hint;
    QList<QObject *> m_rows;
    RowListModel m_model;
    CashDisplay m_cash;
};

} // namespace qm
