/*
 * Declares the singleton panel whose properties describe one frame of the haystack's reveal to
 * QML. The view reads state, texts and animation values and calls back through Tap and Close,
 * while the private steps move the reveal forward. Three signals split the updates: state, texts
 * with the item's look, and the values that change during a tween.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "items/ItemIcon.h"
#include "model/ItemData.h"
#include "ui/Panel.h"

namespace qm {

class Navigator;

// The golden haystack's reveal: a pulsing haystack waits for a tap, shakes, fades and shows the
// item the server found; the next tap closes it. The item is in storage already.
class Haystack : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(Haystack)
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY textChanged)
    Q_PROPERTY(QString itemTitle READ itemTitle NOTIFY textChanged)
    Q_PROPERTY(bool itemShown READ itemShown NOTIFY textChanged)
    Q_PROPERTY(QColor itemGlowColor READ itemGlowColor NOTIFY textChanged)
    Q_PROPERTY(qm::ItemIcon *itemIcon READ itemIcon CONSTANT)
    Q_PROPERTY(double haystackOffset READ haystackOffset NOTIFY animChanged)
    Q_PROPERTY(double haystackScale READ haystackScale NOTIFY animChanged)
    Q_PROPERTY(double haystackAlpha READ haystackAlpha NOTIFY animChanged)
    Q_PROPERTY(double glowAlpha READ glowAlpha NOTIFY animChanged)
    Q_PROPERTY(double frontTint READ frontTint NOTIFY animChanged)
    Q_PROPERTY(double textAlpha READ textAlpha NOTIFY animChanged)
public:
    // QML gets this as a plain int, so the numbers are part of the contract with the view.
    enum State { Animating = 0, Waiting = 1, Finished = 2 };
    // Tweens are started and cancelled by these names. The pulse and the shake share this one, so
    // a single cancel in Close covers both.
    static constexpr const char *kPulseKey = "pulsating";
    static constexpr const char *kFadeHaystackKey = "fadeHaystack";
    static constexpr const char *kFadeItemKey = "fadeItem";
    static constexpr const char *kFadeItemDelayKey = "fadeItemDelay";
    static void Register(Navigator *nav);

    ItemPtr itemData;

    void Init(const ItemPtr &item);
    Q_INVOKABLE void Tap();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void FinishedAnim();

    int state() const { return m_state; }
    QString titleText() const { return m_title; }
    QString itemTitle() const { return m_itemTitle; }
    bool itemShown() const { return m_itemShown; }
    QColor itemGlowColor() const { return m_itemGlow; }
    ItemIcon *itemIcon() const { return m_icon; }
    double haystackOffset() const { return m_offset; }
    double haystackScale() const { return m_scale; }
    double haystackAlpha() const { return m_alpha; }
    double glowAlpha() const { return m_glow; }
    double frontTint() const { return m_tint; }
    double textAlpha() const { return m_textAlpha; }

    void ResetForTests();

signals:
    void stateChanged();
    // Covers title, item title, itemShown and glow colour, so set all four before emitting it.
    void textChanged();
    void animChanged();

private:
    Haystack();
    void Shake();
    void Fade();
    void setState(int s);
    // Starts as Finished because setState ignores an unchanged value: the first Init must be seen
    // as a change to Waiting.
    int m_state = Finished;
    QString m_title, m_itemTitle;
    bool m_itemShown = false;
    QColor m_itemGlow = QColor(0xBB, 0xBB, 0xBB);
    // Made once in the constructor as a child of the panel and not replaced, which is what lets
    // itemIcon be a CONSTANT property.
    ItemIcon *m_icon;
    double m_offset = 0, m_scale = 1, m_alpha = 1, m_glow = 0, m_tint = 0, m_textAlpha = 1;
};

} // namespace qm
