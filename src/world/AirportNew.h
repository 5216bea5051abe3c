/*
 * Declares the airport panel as the view sees it: read-only properties for the tabs, rows and
 * chosen country, a writable strip position, and the clicks that change them. The properties read
 * cached members, or texts computed from them and the signed-in player, and the signals tell the
 * view when to read again. Several properties share one signal, so a change to any of them must
 * send it.
 */
#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "model/CountryData.h"
#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

// The airport: countries grouped into eight tabs by who may race there, the chosen country's
// map and players, and travel. It opens by itself when the player is in no country.
class AirportNew : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(AirportNew)
    Q_PROPERTY(QStringList tabNames READ tabNames CONSTANT)
    Q_PROPERTY(int currentType READ currentType NOTIFY typeChanged)
    Q_PROPERTY(QString typeInfoText READ typeInfoText NOTIFY typeChanged)
    Q_PROPERTY(qm::RowListModel *rows READ rowModel CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY rowsChanged)
    Q_PROPERTY(bool countryShown READ countryShown NOTIFY countryChanged)
    Q_PROPERTY(QString countryName READ countryName NOTIFY countryChanged)
    Q_PROPERTY(int countryID READ countryID NOTIFY countryChanged)
    Q_PROPERTY(QString playerCount READ playerCount NOTIFY countryChanged)
    Q_PROPERTY(QString playerNames READ playerNames NOTIFY countryChanged)
    Q_PROPERTY(QString hereText READ hereText NOTIFY hereChanged)
    Q_PROPERTY(double stripPosition READ stripPosition WRITE setStripPosition NOTIFY stripChanged)
    Q_PROPERTY(bool leftArrowShown READ leftArrowShown NOTIFY stripChanged)
    Q_PROPERTY(bool rightArrowShown READ rightArrowShown NOTIFY stripChanged)
public:
    // One tab: its name, which is also the key ClickTypeToggle looks for, the requirement codes it
    // lists and its explanation. The texts are plain pointers and must outlive the table, as
    // string literals do.
    struct CountryType
    {
        const char *toggle;
        std::vector<int> codes;
        const char *description;
    };
    static const std::vector<CountryType> &Types();
    // The tab a requirement code is listed under; -1 for none (code 6, codes above 21).
    static int TypeOf(int requirementCode);

    Q_INVOKABLE void Init();
    void GetCountriesReturn(const Json &j);
    // A tab toggle turned on (by its name).
    Q_INVOKABLE void ClickTypeToggle(const QString &toggleName);
    // Takes a position in Types(); one outside the table is ignored.
    void ShowCountries(int type);
    // Null is ignored and leaves the current selection alone.
    void ShowCountry(const CountryPtr &country);
    void ClickChangeCountry(const CountryPtr &country);
    Q_INVOKABLE void clickLeftArrow();
    Q_INVOKABLE void clickRightArrow();
    void updateArrows();
    // The view reports the tab strip's visible and content widths.
    Q_INVOKABLE void SetStripSize(double visibleWidth, double contentWidth);
    Q_INVOKABLE void Close();

    static void Register(Navigator *nav);
    static void ResetForTests();

    // In the server's order until ShowCountries sorts them by player count.
    const std::vector<CountryPtr> &countries() const { return m_countries; }
    QStringList tabNames() const;
    int currentType() const { return m_type; }
    QString typeInfoText() const { return m_typeInfo; }
    RowListModel *rowModel() { return &m_rowModel; }
    // The list is a copy but the rows are not: they are deleted at the next ClearRows, so don't
    // keep the pointers across a tab change.
    QList<QObject *> rowObjects() const { return m_rows; }
    QString emptyText() const;
    bool countryShown() const { return bool(m_shown); }
    QString countryName() const { return m_shown ? m_shown->countryName : QString(); }
    // 0 when no country is shown.
    int countryID() const { return m_shown ? m_shown->countryID : 0; }
    QString playerCount() const;
    QString playerNames() const { return m_shown ? m_shown->players.trimmed() : QString(); }
    QString hereText() const;
    double stripPosition() const { return m_strip; }
    void setStripPosition(double p);
    bool leftArrowShown() const { return m_left; }
    bool rightArrowShown() const { return m_right; }

signals:
    void typeChanged();
    void rowsChanged();
    void countryChanged();
    void hereChanged();
    // Covers the position and both arrows, so one move can send it twice.
    void stripChanged();

private:
    AirportNew() = default;
    void ClearRows();

    std::vector<CountryPtr> m_countries;
    // Tells "no answer yet" from "an answer without countries"; emptyText and ShowCountries depend
    // on it.
    bool m_fetched = false;
    int m_type = 0;
    QString m_typeInfo;
    // The rows of the current tab, children of this panel, deleted and rebuilt by ShowCountries.
    QList<QObject *> m_rows;
    RowListModel m_rowModel;
    // Shares the country with m_countries, so it outlives a rebuild of the rows.
    CountryPtr m_shown;
    // 0 is the left end of the strip, 1 the right end.
    double m_strip = 0;
    double m_visibleWidth = 0, m_contentWidth = 0;
    // Last result of updateArrows, kept to detect a change.
    bool m_left = false, m_right = false;
};

} // namespace qm
