#pragma once

#include <QColor>
#include <QDate>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "art/ArtLibrary.h"

namespace qm {

class RunnerData;

// The head portrait of a horse: its colours, a backdrop tinted by its race group, a halo when it
// is gone, the mare's bow or a birthday hat, and blinking eyes. QML sets the horse by runnerId
// (read from the runner cache) or by the look properties, then calls Init.
class RunnerPortrait : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A number, not qint64: QML cannot assign 64-bit integers (ids stay exact up to 2^53).
    Q_PROPERTY(double runnerId READ runnerIdNumber WRITE setRunnerIdNumber NOTIFY lookChanged)
    Q_PROPERTY(QColor col1 READ col1 WRITE setCol1 NOTIFY lookChanged)
    Q_PROPERTY(QColor col2 READ col2 WRITE setCol2 NOTIFY lookChanged)
    Q_PROPERTY(int gender READ gender WRITE setGender NOTIFY lookChanged)
    Q_PROPERTY(int group READ group WRITE setGroup NOTIFY lookChanged)
    Q_PROPERTY(int alive READ alive WRITE setAlive NOTIFY lookChanged)
    Q_PROPERTY(int boosters READ boosters WRITE setBoosters NOTIFY lookChanged)
    // Which optional parts this view has (a stall slot has all three).
    Q_PROPERTY(bool hasBackground MEMBER m_hasBackground NOTIFY lookChanged)
    Q_PROPERTY(bool hasHalo MEMBER m_hasHalo NOTIFY lookChanged)
    Q_PROPERTY(bool hasHat MEMBER m_hasHat NOTIFY lookChanged)
    Q_PROPERTY(bool eyesOpen READ eyesOpen NOTIFY eyesChanged)
    Q_PROPERTY(QString hatName READ hatName NOTIFY lookChanged)
    Q_PROPERTY(bool genderShown READ genderShown NOTIFY lookChanged)
    Q_PROPERTY(bool haloShown READ haloShown NOTIFY lookChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY lookChanged)
    // Put the birthday hat on after every Init (the stall slots and the detail panel on 16 December).
    Q_PROPERTY(bool birthday READ birthday WRITE setBirthday NOTIFY lookChanged)
public:
    explicit RunnerPortrait(QQuickItem *parent = nullptr);

    // Store the horse, then Init(uniqueMaterial, showGender).
    void Init(const RunnerData &runner, bool uniqueMaterial, bool showGender);
    Q_INVOKABLE void Init(bool uniqueMaterial, bool showGender);
    Q_INVOKABLE void ShowBirthdayHat();
    Q_INVOKABLE void ShowHat();
    Q_INVOKABLE void HideHat();
    // True on 16 December (the stall slots and the detail panel put the birthday hat on then).
    static bool IsBirthday(const QDate &localDate);

    qint64 runnerId() const { return m_id; }
    void setRunnerId(qint64 id);
    double runnerIdNumber() const { return double(m_id); }
    void setRunnerIdNumber(double id) { setRunnerId(qint64(id)); }
    QColor col1() const { return m_look.col1; }
    void setCol1(const QColor &c);
    QColor col2() const { return m_look.col2; }
    void setCol2(const QColor &c);
    int gender() const { return m_gender; }
    void setGender(int g);
    int group() const { return m_look.group; }
    void setGroup(int g);
    int alive() const { return m_alive; }
    void setAlive(int a);
    int boosters() const { return m_boosters; }
    void setBoosters(int b);
    bool eyesOpen() const { return m_look.eyesOpen; }
    QString hatName() const;
    bool genderShown() const { return m_showGender; }
    bool haloShown() const { return m_look.gone; }
    QColor backgroundColor() const { return art::groupColor(m_look.group); }

    // The picture as painted now (tests and screenshots).
    QImage currentImage() const;
    void paint(QPainter *painter) override;
    bool birthday() const { return m_birthday; }
    void setBirthday(bool b);

protected:
    // A portrait made in QML starts as every user starts it: Init(true, false).
    void componentComplete() override;

signals:
    void lookChanged();
    void eyesChanged();

private:
    void updateLook();
    void setEyes(bool open);
    void blinkOpen();
    void blinkClosed();
    std::string blinkKey() const;

    art::PortraitLook m_look;
    qint64 m_id = 0;
    int m_gender = 0, m_alive = 1, m_boosters = 0;
    bool m_hasBackground = true, m_hasHalo = true, m_hasHat = true;
    bool m_uniqueMaterial = false, m_showGender = true;
    bool m_initialised = false;
    bool m_birthday = false;
    uint64_t m_serial = 0;
};

} // namespace qm
