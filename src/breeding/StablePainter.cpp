/*
 * Previews a stable paint on the stalls and sends it to the server once the player confirms. Init
 * loads the stored paint into the controls; a colour or pattern change then runs UpdateColors,
 * which emits the whole paint for preview. ClickOK asks, ConfirmToken sends the request and
 * paintReturned emits what was kept. Throughout, m_pattern is a list index one below the stored
 * pattern number, so -1 stands for unpainted. Close reverts the preview, while Hide leaves it in
 * place.
 */
#include "breeding/StablePainter.h"

#include "core/GameManager.h"
#include "platform/Log.h"
#include "protocol/BreedingScripts.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "ui/widgets/RandomColorSelector.h"
#include "util/Utils.h"

namespace qm {

namespace {

int colorValue(const ColorInput &c)
{
    return int(Utils::ColorToUInt(c.color()));
}

} // namespace

StablePainter::StablePainter()
    : m_col1(this, QStringLiteral("Door"))
    , m_col2(this, QStringLiteral("Door Cross"))
    , m_col3(this, QStringLiteral("Banner"))
    , m_col4(this, QStringLiteral("Banner Trim"))
{
    // Like every designer: a swatch changed by the picker or a random roll previews at once.
    connect(RandomColorSelector::instance(), &RandomColorSelector::colorsEdited, this, [this] {
        // The selector also serves other designers; without this test their edits would repaint
        // the stalls.
        if (!isVisible())
            return;
        // A colour picked on unpainted stables means paint: plain paint until a pattern is chosen.
        if (m_pattern < 0)
            setPattern(0);
        UpdateColors();
    });
}

void StablePainter::Register(Navigator *nav)
{
    StablePainter *p = instance();
    // The route closes through Close rather than a plain hide, so a navigator close also undoes
    // the preview.
    nav->registerPanel(QStringLiteral("StablePainter"),
        PanelRoute {
            [p](const NavArgs &) { p->Init(); }, [p] { p->Close(); }, [p] { return p->isVisible(); }});
}

QStringList StablePainter::patterns() const
{
    // The order is fixed: a name's position plus one is the pattern number sent, so Chevron at
    // index 3 goes out as 4. The count must match kPatternCount, which bounds setPattern.
    return {QStringLiteral("Plain Paint"), QStringLiteral("Two Bands"), QStringLiteral("Halves"),
        QStringLiteral("Chevron"), QStringLiteral("Diamond"), QStringLiteral("Star"),
        QStringLiteral("Checks")};
}

void StablePainter::Init()
{
    Navigator *nav = Navigator::instance();
    const bool stables = nav->isOpen(QStringLiteral("Stables"));
    Utils::Log(
        QStringLiteral("stables active ") + (stables ? QStringLiteral("true") : QStringLiteral("false")));
    // The preview is on the stalls: the stables show under the painter, the map does not.
    nav->close(QStringLiteral("MapPanel"));
    if (!stables)
        nav->open(QStringLiteral("Stables"));
    show();
    MoveToTop();
    SetUiValues();
}

void StablePainter::SetUiValues()
{
    // With no storedPaint set this falls back to pattern 0 and colours of 0, which gives index -1.
    const StablePaint s = storedPaint ? storedPaint() : StablePaint {};
    // Set without previewing: the stalls already wear the stored paint.
    m_pattern = s.pattern - 1;
    emit patternChanged();
    m_col1.setColor(Utils::IntToColor(uint32_t(s.col1)));
    m_col2.setColor(Utils::IntToColor(uint32_t(s.col2)));
    m_col3.setColor(Utils::IntToColor(uint32_t(s.col3)));
    m_col4.setColor(Utils::IntToColor(uint32_t(s.col4)));
}

void StablePainter::setPattern(int index)
{
    // -1 is accepted as unpainted; an index outside -1..6 leaves the current pattern as it is.
    if (index < -1 || index >= kPatternCount)
        return;
    m_pattern = index;
    emit patternChanged();
}

void StablePainter::SelectPattern(int index)
{
    setPattern(index);
    UpdateColors();
}

StablePaint StablePainter::chosenPaint() const
{
    return {m_pattern + 1, colorValue(m_col1), colorValue(m_col2), colorValue(m_col3), colorValue(m_col4)};
}

void StablePainter::UpdateColors()
{
    const StablePaint p = chosenPaint();
    emit repaintRequested(p.pattern, p.col1, p.col2, p.col3, p.col4);
}

void StablePainter::ClickOK()
{
    SoundEffectPlayer::instance()->PlayTap();
    GameMessage::AddConfirmMessage(
        QStringLiteral("Use 1 token to renovate your stables?"), QStringLiteral("Use Token?"), QString(),
        [] { StablePainter::instance()->ConfirmToken(); }, {}, [] { GameMessage::ShowCashDisplay(2); });
}

void StablePainter::ConfirmToken()
{
    const StablePaint p = chosenPaint();
    // Colours are held as int but printed as unsigned, so a value with the top bit set is sent as
    // a positive decimal: -1 would go out as 4294967295.
    const QString url = QString::fromLatin1(proto::breeding::PaintStables) + QStringLiteral("?p=")
        + QString::number(p.pattern) + QStringLiteral("&c1=") + QString::number(uint32_t(p.col1))
        + QStringLiteral("&c2=") + QString::number(uint32_t(p.col2)) + QStringLiteral("&c3=")
        + QString::number(uint32_t(p.col3)) + QStringLiteral("&c4=") + QString::number(uint32_t(p.col4));
    GameManager::instance()->RequestAPI(
        url, [](const Json &j) { StablePainter::instance()->paintReturned(j); }, {}, true);
}

void StablePainter::paintReturned(const Json &j)
{
    // Without success the painter stays open with the preview on the stalls, so the player can try
    // again.
    if (!j.has("success"))
        return;
    // The stalls keep the preview; the stables keep what the server stored.
    StablePaint p = chosenPaint();
    // Overwrites a value only when the reply's text parses as an unsigned decimal; otherwise the
    // chosen value stays.
    auto read = [&j](const char *key, int &out) {
        bool ok = false;
        const int v = int(j.str(key).toUInt(&ok));
        if (ok)
            out = v;
    };
    read("pattern", p.pattern);
    read("scol1", p.col1);
    read("scol2", p.col2);
    read("scol3", p.col3);
    read("scol4", p.col4);
    emit paintStored(p.pattern, p.col1, p.col2, p.col3, p.col4);
    SoundEffectPlayer::instance()->PlayCashRegister();
    // Hide, not Close, since Close would reload the controls and emit another repaint.
    Hide();
}

void StablePainter::Close()
{
    // After Hide a later Close stops here, so an accepted paint is not put through the undo.
    if (!isVisible())
        return;
    hide();
    // Cancel undoes the preview: controls and stalls back to the stored paint.
    SetUiValues();
    UpdateColors();
    RandomColorSelector::instance()->DestroyContent();
    RandomColorSelector::instance()->Close();
}

void StablePainter::Hide()
{
    hide();
}

void StablePainter::ResetForTests()
{
    hide();
    m_pattern = -1;
    storedPaint = {};
    for (ColorInput *c : {&m_col1, &m_col2, &m_col3, &m_col4})
        c->setColor(Qt::black);
}

} // namespace qm
