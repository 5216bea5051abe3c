/*
 * Lets a price be picked in whole units, from single ones up to trillions. SetupSlider comes
 * first: it chooses the unit from the starting value and scales the range to it. setValue then
 * keeps moves on whole steps, and GetValue multiplies back.
 */
#include "ui/common/PriceSlider.h"

#include "util/Utils.h"

#include <algorithm>
#include <cmath>

namespace qm {

PriceSlider::PriceSlider(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void PriceSlider::SetupSlider(int64_t value, int64_t min, int64_t max, const QString &prefix)
{
    m_prefix = prefix;
    struct Unit
    {
        int64_t above;
        int64_t multiplier;
        const char *suffix;
    };
    static constexpr Unit units[] = {
        {100'000'000'000'000LL, 1'000'000'000'000LL, "T"},
        {100'000'000'000LL, 1'000'000'000LL, "B"},
        {100'000'000LL, 1'000'000LL, "M"},
        {100'000LL, 1'000LL, "K"},
    };
    m_multiplier = 1;
    m_suffix.clear();
    for (const Unit &u : units) {
        // Units run from largest to smallest and the first match wins. Each starts above 100 times
        // its multiplier: 250,000 becomes 250 K, while exactly 100,000 stays unscaled.
        if (value > u.above) {
            m_multiplier = u.multiplier;
            m_suffix = QLatin1String(u.suffix);
            break;
        }
    }
    // Integer division drops the remainder: 250,999 in K is held as 250, and GetValue returns
    // 250,000.
    m_min = double(min / m_multiplier);
    m_max = double(max / m_multiplier);
    m_value = double(value / m_multiplier);
    emit rangeChanged();
    emit valueChanged();
    PriceChanged();
}

void PriceSlider::setValue(double v)
{
    if (std::isnan(v))
        return;
    // The view may report any float; the slider only holds whole steps inside its range.
    v = std::trunc(v);
    // std::clamp is undefined when the low bound exceeds the high one, so a reversed range leaves
    // the value unclamped.
    if (m_min <= m_max)
        v = std::clamp(v, m_min, m_max);
    if (v == m_value)
        return;
    m_value = v;
    emit valueChanged();
    PriceChanged();
}

void PriceSlider::PriceChanged()
{
    m_priceText = m_prefix + Utils::NiceNumber(int64_t(m_value)) + m_suffix;
    emit priceTextChanged();
}

int64_t PriceSlider::GetValue() const
{
    return int64_t(m_value) * m_multiplier;
}

} // namespace qm
