/*
 * Exposes the horse picture to QML as a set of properties over one art::RunnerLook value, plus the
 * eye state. A runner id or a RunnerData fills the look in one go, while the single setters adjust
 * parts of it, so the order of assignment matters: a cached runner assigned later replaces colours
 * set earlier. lookChanged and eyesChanged serve both as property notifications and as the
 * triggers for repainting.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "art/ArtLibrary.h"

namespace qm {

class RunnerData;

// The whole standing horse with its saddle and saddle number, the same picture the track uses.
// It blinks while shown; the brushing game opens and closes the eyes itself.
class HorseStanding : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A number, not qint64: QML cannot assign 64-bit integers (ids stay exact up to 2^53).
    Q_PROPERTY(double runnerId READ runnerIdNumber WRITE setRunnerIdNumber NOTIFY lookChanged)
    Q_PROPERTY(QColor col1 READ col1 WRITE setCol1 NOTIFY lookChanged)
    Q_PROPERTY(QColor col2 READ col2 WRITE setCol2 NOTIFY lookChanged)
    Q_PROPERTY(QColor col3 READ col3 WRITE setCol3 NOTIFY lookChanged)
    Q_PROPERTY(QColor col4 READ col4 WRITE setCol4 NOTIFY lookChanged)
    Q_PROPERTY(QColor col5 READ col5 WRITE setCol5 NOTIFY lookChanged)
    Q_PROPERTY(int saddle READ saddle WRITE setSaddle NOTIFY lookChanged)
    Q_PROPERTY(int number READ number WRITE setNumber NOTIFY lookChanged)
    Q_PROPERTY(int boosters READ boosters WRITE setBoosters NOTIFY lookChanged)
    Q_PROPERTY(bool hasSaddle MEMBER m_hasSaddle NOTIFY lookChanged)
    Q_PROPERTY(bool blinks MEMBER m_blinks NOTIFY lookChanged)
    Q_PROPERTY(bool eyesOpen READ eyesOpen NOTIFY eyesChanged)
public:
    explicit HorseStanding(QQuickItem *parent = nullptr);

    void Init(const RunnerData &runner);
    // Run by componentComplete() and open to QML as well; it also restarts the eye handling after
    // a cycle that ended while the item was hidden.
    Q_INVOKABLE void Init();
    Q_INVOKABLE void OpenEyes();
    Q_INVOKABLE void CloseEyes();

    qint64 runnerId() const { return m_id; }
    void setRunnerId(qint64 id);
    double runnerIdNumber() const { return double(m_id); }
    // The cast drops any fraction, so 12.9 selects runner 12.
    void setRunnerIdNumber(double id) { setRunnerId(qint64(id)); }
    QColor col1() const { return m_look.col1; }
    void setCol1(const QColor &c)
    {
        // This setter and the similar ones below emit without comparing values, so assigning an
        // equal value still requests a repaint. A binding that reads and writes the same property
        // would therefore keep being notified.
        m_look.col1 = c;
        emit lookChanged();
    }
    QColor col2() const { return m_look.col2; }
    void setCol2(const QColor &c)
    {
        m_look.col2 = c;
        emit lookChanged();
    }
    QColor col3() const { return m_look.col3; }
    void setCol3(const QColor &c)
    {
        m_look.col3 = c;
        emit lookChanged();
    }
    QColor col4() const { return m_look.col4; }
    void setCol4(const QColor &c)
    {
        m_look.col4 = c;
        emit lookChanged();
    }
    QColor col5() const { return m_look.col5; }
    void setCol5(const QColor &c)
    {
        m_look.col5 = c;
        emit lookChanged();
    }
    int saddle() const { return m_look.saddle; }
    void setSaddle(int s)
    {
        m_look.saddle = s;
        emit lookChanged();
    }
    int number() const { return m_look.number; }
    void setNumber(int n)
    {
        m_look.number = n;
        emit lookChanged();
    }
    int boosters() const { return m_look.boosters; }
    void setBoosters(int b)
    {
        m_look.boosters = b;
        emit lookChanged();
    }
    bool eyesOpen() const { return m_eyesOpen; }
    const art::RunnerLook &look() const { return m_look; }

    QImage currentImage() const;
    void paint(QPainter *painter) override;

protected:
    void componentComplete() override;

signals:
    void lookChanged();
    void eyesChanged();

private:
    void setEyes(bool open);
    void blinkOpen();
    void blinkClosed();
    bool active() const;
    std::string blinkKey() const;

    // The single store behind the colour, saddle, number and booster properties; currentImage()
    // draws from it, so a change must be followed by lookChanged to become visible.
    art::RunnerLook m_look;
    qint64 m_id = 0;
    // Written only through setEyes(), which emits eyesChanged on a real change and stays silent
    // otherwise.
    bool m_eyesOpen = true;
    // m_hasSaddle picks between the two image sources in currentImage(). m_blinks is read by
    // Init(), which chooses between the blink cycle and simply opening the eyes.
    bool m_hasSaddle = true, m_blinks = true;
    uint64_t m_serial = 0;
};

} // namespace qm
