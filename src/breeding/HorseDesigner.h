#pragma once

#include <memory>

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/widgets/ColorInput.h"

namespace qm {

class Navigator;
class RunnerData;

// Names and colours a horse: a newborn from its detail panel, or any horse from the city hall
// for one token. The standing picture follows every swatch change; one favourite set of four
// colours is kept on the device.
class HorseDesigner : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(HorseDesigner)
    Q_PROPERTY(QString horseName READ horseName WRITE setHorseName NOTIFY horseNameChanged)
    Q_PROPERTY(int maxNameLength READ maxNameLength CONSTANT)
    Q_PROPERTY(qm::ColorInput *bodyColor READ bodyColor CONSTANT)
    Q_PROPERTY(qm::ColorInput *hairColor READ hairColor CONSTANT)
    Q_PROPERTY(qm::ColorInput *saddleColor READ saddleColor CONSTANT)
    Q_PROPERTY(qm::ColorInput *numberColor READ numberColor CONSTANT)
    // The working record's look, for the standing picture.
    Q_PROPERTY(QColor col1 READ col1 NOTIFY lookChanged)
    Q_PROPERTY(QColor col2 READ col2 NOTIFY lookChanged)
    Q_PROPERTY(QColor col3 READ col3 NOTIFY lookChanged)
    Q_PROPERTY(QColor col4 READ col4 NOTIFY lookChanged)
    Q_PROPERTY(QColor col5 READ col5 NOTIFY lookChanged)
    Q_PROPERTY(int saddle READ saddle NOTIFY lookChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY lookChanged)
    Q_PROPERTY(bool renamingShown READ renamingShown NOTIFY modeChanged)
    Q_PROPERTY(QString renamingDesc READ renamingDesc CONSTANT)
    Q_PROPERTY(bool loadFavouriteShown READ loadFavouriteShown NOTIFY favouriteChanged)
public:
    static constexpr int kMaxNameLength = 35;

    void Init(const std::shared_ptr<RunnerData> &runner, int mode);
    // The swatches changed: the working record and the picture take their colours.
    Q_INVOKABLE void UpdateColors();
    void SetSwatches();
    Q_INVOKABLE void ClickRandomName();
    Q_INVOKABLE void ClickOK();
    void ConfirmToken();
    Q_INVOKABLE void clickSaveColours();
    Q_INVOKABLE void loadSavedColours();
    Q_INVOKABLE void Close();
    void NamingComplete(const Json &j);

    // The request's query: the horse and, in mode 0, its four colours as unsigned decimals.
    QString NamingQuery() const;
    // The favourite set as stored: "#RRGGBB #RRGGBB #RRGGBB #RRGGBB".
    QString SavedColoursText() const;

    // Registers "HorseDesigner" with the navigator (opened with a horse and a mode).
    static void Register(Navigator *nav);
    static void ResetForTests();

    const std::shared_ptr<RunnerData> &runner() const { return m_runner; }
    int mode() const { return m_mode; }
    QString horseName() const { return m_name; }
    void setHorseName(const QString &n);
    int maxNameLength() const { return kMaxNameLength; }
    ColorInput *bodyColor() { return &m_body; }
    ColorInput *hairColor() { return &m_hair; }
    ColorInput *saddleColor() { return &m_saddle; }
    ColorInput *numberColor() { return &m_number; }
    QColor col1() const;
    QColor col2() const;
    QColor col3() const;
    QColor col4() const;
    QColor col5() const;
    int saddle() const;
    QString currentName() const;
    bool renamingShown() const { return m_renaming; }
    QString renamingDesc() const;
    bool loadFavouriteShown() const { return m_loadFavourite; }

signals:
    void horseNameChanged();
    void lookChanged();
    void modeChanged();
    void favouriteChanged();
    // A name was accepted: the stables reload.
    void horseNamed();

private:
    HorseDesigner();
    void SendNaming(bool rename);

    std::shared_ptr<RunnerData> m_runner; // the designer's own working record
    std::shared_ptr<RunnerData> m_source; // the horse being designed
    int m_mode = 0;
    QString m_name;
    ColorInput m_body, m_hair, m_saddle, m_number;
    bool m_renaming = false;
    bool m_loadFavourite = false;
};

} // namespace qm
