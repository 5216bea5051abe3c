#pragma once

#include <functional>

#include <QObject>

namespace qm {

// The rewarded advert offer. No advert network exists on desktop yet: nothing is ever ready, and
// a check only announces itself. Tests make an advert ready and hand out its reward.
class AdOffer : public QObject
{
    Q_OBJECT
public:
    static AdOffer *instance();
    static inline AdOffer *current = nullptr;

    bool IsReady() const { return m_ready; }
    void SetReady(bool ready) { m_ready = ready; }
    // Shows the advert; `reward` runs when it was watched to the end.
    void Show(std::function<void()> reward);
    // The advert was watched: pays the reward once.
    void Complete();
    // The stables opened: offer an advert if the player may watch one.
    void CheckAdEligable() { emit eligibilityChecked(); }

    void ResetForTests();

signals:
    void shown();
    void eligibilityChecked();

private:
    AdOffer() = default;
    bool m_ready = false;
    std::function<void()> m_reward;
};

} // namespace qm
