#pragma once

#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "ui/Panel.h"

namespace qm {

// The small animated offer over the stables to watch an advert for a reward, shown when the
// server says one is due. The entrance is three tweens in a row: the panel fades in, the
// character slides down, the speech bubble pops.
class AdOfferPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(AdOfferPanel)
    Q_PROPERTY(double opacity READ opacity NOTIFY animated)
    Q_PROPERTY(bool avatarShown READ avatarShown NOTIFY animated)
    Q_PROPERTY(double avatarY READ avatarY NOTIFY animated)
    Q_PROPERTY(bool speechShown READ speechShown NOTIFY animated)
    Q_PROPERTY(double speechScale READ speechScale NOTIFY animated)
    Q_PROPERTY(QString offerText READ offerText CONSTANT)
public:
    // The offer stays away this long after a refusal.
    static constexpr int kRejectWait = 600;
    static constexpr float kStepSeconds = 0.5f;

    // The stables answer arrived: offer an advert when one is due and ready.
    void CheckAdEligable();
    Q_INVOKABLE void Init();
    Q_INVOKABLE void Confirm();
    Q_INVOKABLE void Cancel();
    void RewardPlayer();
    void RewardedPlayer(const Json &j);
    Q_INVOKABLE void Close();

    // The number the server recognises a genuine reward request by.
    static int CheckNumber(qint64 nextAdReward);

    double opacity() const { return m_opacity; }
    bool avatarShown() const { return m_avatarShown; }
    double avatarY() const { return m_avatarY; }
    bool speechShown() const { return m_speechShown; }
    double speechScale() const { return m_speechScale; }
    QString offerText() const;

signals:
    void animated();

private:
    AdOfferPanel() { hide(); }
    void fadeOut();

    double m_opacity = 0, m_avatarY = -350, m_speechScale = 0.1;
    bool m_avatarShown = false, m_speechShown = false;
};

} // namespace qm
