/*
 * Keeps one pending reward between Show and Complete; another Show replaces it unpaid.
 */
#include "ui/common/AdOffer.h"

namespace qm {

AdOffer *AdOffer::instance()
{
    static AdOffer *s = new AdOffer();
    current = s;
    return s;
}

void AdOffer::Show(std::function<void()> reward)
{
    m_reward = std::move(reward);
    emit shown();
}

void AdOffer::Complete()
{
    // Emptied before the call, so a reward may call Show again.
    auto reward = std::move(m_reward);
    m_reward = {};
    if (reward)
        reward();
}

void AdOffer::ResetForTests()
{
    m_ready = false;
    m_reward = {};
}

} // namespace qm
