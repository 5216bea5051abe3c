/*
 * Paints a horse picture as a Qt Quick item and alternates it between open and shut eyes. Changes
 * to the look or the eyes emit signals that the constructor ties to update(), and the next paint()
 * asks currentImage() for the frame that matches the current state. Init() announces the look and
 * starts the blink cycle, in which blinkOpen() and blinkClosed() schedule each other under one
 * timer key per item. componentComplete() calls Init(), so the cycle starts after QML has assigned
 * the initial properties.
 */
#include "art/HorseStanding.h"

#include <QPainter>
#include <QPointer>

#include "art/ArtInternal.h"
#include "art/RunnerLookData.h"
#include "model/RunnerData.h"
#include "platform/Random.h"
#include "platform/Tweens.h"

namespace qm {

namespace {

uint64_t nextSerial()
{
    // Numbers start at 1 and are not handed out again when a picture is destroyed, so a timer
    // still pending for an old picture never shares its key with a new one.
    static uint64_t serial = 0;
    return ++serial;
}

float uniform(float lo, float hi)
{
    return lo + float(randomUnit()) * (hi - lo);
}

} // namespace

HorseStanding::HorseStanding(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_serial(nextSerial())
{
    setImplicitSize(art::kFrameWidth, art::kFrameHeight);
    connect(this, &HorseStanding::lookChanged, this, [this] { update(); });
    connect(this, &HorseStanding::eyesChanged, this, [this] { update(); });
}

void HorseStanding::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    Init();
}

void HorseStanding::setRunnerId(qint64 id)
{
    m_id = id;
    // An id that is not cached keeps the previous look and changes only m_id. When it is found,
    // the whole look is replaced, which is why the current number is passed in.
    const auto it = RunnerData::cached.find(id);
    if (it != RunnerData::cached.end() && it->second)
        m_look = art::lookOf(*it->second, m_look.number);
    emit lookChanged();
}

void HorseStanding::Init(const RunnerData &runner)
{
    m_id = runner.id;
    m_look = art::lookOf(runner, m_look.number);
    Init();
}

void HorseStanding::Init()
{
    emit lookChanged();
    if (m_blinks)
        blinkOpen();
    else
        OpenEyes();
}

void HorseStanding::OpenEyes()
{
    setEyes(true);
}

void HorseStanding::CloseEyes()
{
    setEyes(false);
}

void HorseStanding::setEyes(bool open)
{
    if (m_eyesOpen == open)
        return;
    m_eyesOpen = open;
    emit eyesChanged();
}

bool HorseStanding::active() const
{
    return isVisible();
}

// One timer per picture: with a single shared key, a list of rows would leave every horse but
// the last with its eyes shut.
std::string HorseStanding::blinkKey() const
{
    return "blinking#" + std::to_string(m_serial);
}

void HorseStanding::blinkOpen()
{
    OpenEyes();
    // The delay can outlast the item. QPointer becomes null when the item is destroyed, so the
    // callback does nothing instead of touching a dead object.
    QPointer<HorseStanding> self(this);
    Tweens::instance().delay(blinkKey(), uniform(3.f, 7.f), [self] {
        if (self && self->active())
            self->blinkClosed();
    });
}

void HorseStanding::blinkClosed()
{
    CloseEyes();
    QPointer<HorseStanding> self(this);
    Tweens::instance().delay(blinkKey(), uniform(0.2f, 0.8f), [self] {
        if (!self)
            return;
        if (self->active())
            self->blinkOpen();
        else
            self->OpenEyes(); // hidden: the cycle ends, with the eyes open for the next showing
    });
}

QImage HorseStanding::currentImage() const
{
    const art::Pose pose = m_eyesOpen ? art::Pose::Standing : art::Pose::Blinking;
    if (m_hasSaddle)
        return art::runnerFrame(m_look, pose);
    // The key holds both inputs that vary here, the look and the eye state, so the open and shut
    // frames are stored separately.
    return art::detail::cached(QStringLiteral("standing/bare/%1/%2").arg(m_look.key()).arg(int(m_eyesOpen)),
        [&] { return art::detail::horseLayer(m_look, pose, 0); });
}

void HorseStanding::paint(QPainter *painter)
{
    const QImage img = currentImage();
    const QRectF bounds = boundingRect();
    QSizeF s = img.size();
    // A 200 by 100 image in a 100 by 100 item becomes 100 by 50 and fills the lower half.
    s.scale(bounds.size(), Qt::KeepAspectRatio);
    // Hooves on the bottom edge, centred across.
    const QRectF target(
        bounds.center().x() - s.width() / 2, bounds.bottom() - s.height(), s.width(), s.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, img);
}

} // namespace qm
