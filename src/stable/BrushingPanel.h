/*
 * Declares the brushing panel that QML binds to and the handler that feeds it drags. QML reports
 * the picture's size through SetHorseRect and calls the handler's three drag methods; the panel
 * keeps score in happy and zones and shows results through read-only properties. The changing ones
 * are grouped under four signals, so the animated values and the slider can update often without
 * re-evaluating titles and texts. The handler holds a plain pointer to the panel, which is also
 * its QObject parent.
 */
#pragma once

#include <array>
#include <functional>

#include <QEasingCurve>

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/RunnerData.h"
#include "platform/Json.h"
#include "ui/Panel.h"

namespace qm {

class Navigator;
class BrushingPanel;

// Turns pointer drags on the brushing surface into strokes. Positions are in the horse
// picture's own pixels.
class BrushHandler : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of BrushingPanel")
    Q_PROPERTY(bool brushShown READ brushShown NOTIFY brushChanged)
    Q_PROPERTY(double brushX READ brushX NOTIFY brushChanged)
    Q_PROPERTY(double brushY READ brushY NOTIFY brushChanged)
public:
    explicit BrushHandler(BrushingPanel *panel);

    QPointF startPosition;
    double startTime = 0; // seconds; 0: no stroke in progress
    bool dragEnabled = true;

    Q_INVOKABLE void OnBeginDrag(double x, double y);
    Q_INVOKABLE void OnDrag(double x, double y);
    Q_INVOKABLE void OnEndDrag(double x, double y);

    bool brushShown() const { return m_brushShown; }
    double brushX() const { return m_pos.x(); }
    double brushY() const { return m_pos.y(); }
    static double Now();

signals:
    void brushChanged();

private:
    BrushingPanel *m_panel;
    // Follows the pointer during a stroke and keeps the last dragged point after it, while
    // startPosition stays fixed.
    QPointF m_pos;
    bool m_brushShown = false;
};

// The brushing game on a friend's horse: strokes of the right length and pace fill the happiness
// bar, spread over the horse's zones; bad strokes and time drain it; at 1000 the brushing is
// reported and paid.
class BrushingPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(BrushingPanel)
    Q_PROPERTY(qm::BrushHandler *handler READ handler CONSTANT)
    Q_PROPERTY(double runnerId READ runnerIdNumber NOTIFY contentChanged)
    Q_PROPERTY(QString horseName READ horseName NOTIFY contentChanged)
    Q_PROPERTY(int brushType READ brushType NOTIFY contentChanged)
    Q_PROPERTY(double slider READ slider NOTIFY sliderChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(double titleScale READ titleScale NOTIFY animChanged)
    Q_PROPERTY(double horseX READ horseX NOTIFY animChanged) // a fraction of the panel width
    Q_PROPERTY(QString feedbackText READ feedbackText NOTIFY contentChanged)
    Q_PROPERTY(double feedbackX READ feedbackX NOTIFY animChanged)
    Q_PROPERTY(bool heartsShown READ heartsShown NOTIFY contentChanged)
    Q_PROPERTY(bool instructionsShown READ instructionsShown NOTIFY contentChanged)
    Q_PROPERTY(bool closeOverlayShown READ closeOverlayShown NOTIFY contentChanged)
    Q_PROPERTY(QString earnings READ earnings NOTIFY contentChanged)
    Q_PROPERTY(bool earningsShown READ earningsShown NOTIFY contentChanged)
    Q_PROPERTY(double earningsScale READ earningsScale NOTIFY animChanged)
    Q_PROPERTY(bool eyesOpen READ eyesOpen NOTIFY eyesChanged)
public:
    // With a gain of 200, five strokes on five different zones add up to this, leaving drain
    // aside.
    static constexpr float kWin = 1000;
    // Drain() is the loss for one tick of this length, so changing it also changes the loss per
    // second.
    static constexpr float kDrainSeconds = 0.5f;
    // Stroke lengths are judged at the picture's reference width.
    static constexpr double kReferenceWidth = 400;

    static void Register(Navigator *nav);

    RunnerPtr runner;
    // The game's current score, which can run past kWin on the last stroke. It is separate from
    // runner->happy, which BrushReturnSilent updates from the server's reply.
    float happy = 0;
    // Good strokes counted per zone since the score was last reset; bad strokes add nothing.
    std::array<float, 5> zones {};
    float avg = 0;
    // Full gain of one good stroke; Init replaces this starting value with the result of
    // HappyIncrease.
    float happyIncrease = 200;
    // Head, neck and mane, back, hindquarters, legs, as fractions of the picture.
    std::array<QRectF, 5> zoneRects {QRectF(0.72, 0.02, 0.28, 0.36), QRectF(0.55, 0.08, 0.2, 0.4),
                                     QRectF(0.3, 0.22, 0.27, 0.28), QRectF(0.02, 0.2, 0.3, 0.38),
                                     QRectF(0.08, 0.6, 0.84, 0.4)};

    void Init(const RunnerPtr &runner, int brushType);
    Q_INVOKABLE void Close();
    // The view tells the size of the horse picture (its pixels) on screen.
    Q_INVOKABLE void SetHorseRect(double width, double height);
    // Ignores pos and answers only whether the game is still open.
    bool CheckOverHorse(QPointF pos) const;
    // Takes distance in picture pixels and brushTime in seconds. The accepted ranges, ends
    // included, are 30 to 120 at the reference width and 0.5 to 2 seconds.
    void EndStroke(QPointF midpoint, double distance, double brushTime);
    int GetZone(QPointF pos) const;
    static float HappyIncrease(int brushType, int breeding);
    float Drain() const;
    bool won() const { return happy >= kWin; }
    // Does nothing without a "success" key or a horse; otherwise it clears the horse's brush flag
    // and restarts its wait, with or without earnings.
    void BrushReturnSilent(const Json &json);

    BrushHandler *handler() const { return m_handler; }
    double runnerIdNumber() const { return runner ? double(runner->id) : 0; }
    QString horseName() const { return runner ? runner->name : QString(); }
    int brushType() const { return m_brushType; }
    double slider() const { return m_slider; }
    QString title() const { return m_title; }
    double titleScale() const { return m_titleScale; }
    double horseX() const { return m_horseX; }
    QString feedbackText() const { return m_feedback; }
    double feedbackX() const { return m_feedbackX; }
    bool heartsShown() const { return m_hearts; }
    bool instructionsShown() const { return m_instructions; }
    bool closeOverlayShown() const { return m_closeOverlay; }
    QString earnings() const { return m_earnings; }
    bool earningsShown() const { return m_earningsShown; }
    double earningsScale() const { return m_earningsScale; }
    bool eyesOpen() const { return m_eyesOpen; }
    void setEyesOpen(bool open);
    // Picture pixels per reference pixel: a picture 800 wide gives 2.
    double scale() const { return m_rect.width() > 0 ? m_rect.width() / kReferenceWidth : 1.0; }

    void ResetForTests();

signals:
    void contentChanged();
    void sliderChanged();
    void animChanged();
    void eyesChanged();

private:
    BrushingPanel();
    void StartTimer();
    void StopTimer();
    void Reset();
    void TweenSlider();
    void Win();
    // Pass key without the "brush." prefix: the method adds it, and ResetForTests cancels by that
    // prefix.
    void anim(const char *key, float from, float to, double *target, QEasingCurve::Type easing, std::function<void()> done = {});

    BrushHandler *m_handler;
    int m_brushType = 0;
    double m_slider = 0;
    QString m_title;
    // True from the first stroke on, so the start title shrinks away only once per Init.
    bool m_titleHidden = false;
    double m_titleScale = 1, m_horseX = 0, m_feedbackX = 0, m_earningsScale = 0;
    QString m_feedback;
    bool m_hearts = false, m_instructions = true, m_closeOverlay = false, m_earningsShown = false;
    QString m_earnings;
    bool m_eyesOpen = true;
    // Neither side is ever zero: SetHorseRect ignores sizes that are not above zero, and GetZone
    // relies on this when it divides.
    QRectF m_rect {0, 0, kReferenceWidth, 300};
};

} // namespace qm
