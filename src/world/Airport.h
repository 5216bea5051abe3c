#pragma once

#include <vector>

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "model/CountryData.h"
#include "platform/Json.h"
#include "ui/Panel.h"

namespace qm {

class Navigator;

// The compact airport: a level drop-down and the countries of that level, in the server's order.
class Airport : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(Airport)
    Q_PROPERTY(QStringList levels READ levels CONSTANT)
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(QStringList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(int choice READ choice WRITE setChoice NOTIFY choiceChanged)
public:
    // The requirement codes each level position lists; positions past the table list nothing.
    static const std::vector<std::vector<int>> &LevelCodes();

    Q_INVOKABLE void Init();
    void GetCountriesReturn(const Json &j);
    void FillCountries();
    Q_INVOKABLE void ClickChangeCountry();
    Q_INVOKABLE void Close();

    static void Register(Navigator *nav);
    static void ResetForTests();

    QStringList levels() const;
    int level() const { return m_level; }
    void setLevel(int l);
    QStringList options() const { return m_options; }
    const std::vector<int> &ids() const { return m_ids; }
    int choice() const { return m_choice; }
    void setChoice(int c);

signals:
    void levelChanged();
    void optionsChanged();
    void choiceChanged();

private:
    Airport() = default;

    std::vector<CountryPtr> m_countries;
    int m_level = 0;
    QStringList m_options;
    std::vector<int> m_ids;
    int m_choice = 0;
};

} // namespace qm
