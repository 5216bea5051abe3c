/*
 * Draws a horse's head as a Qt Quick item and keeps it blinking. Setters store raw values,
 * updateLook folds them into m_look, and lookChanged triggers a repaint in which paint asks
 * art::portrait for the matching picture. Init comes after the horse's data is stored, because it
 * settles the hat from gender and id and starts the blink cycle; componentComplete runs it if
 * nothing else has. The cycle is two methods that re-arm each other through Tweens under the
 * item's own key.
 */
#include "art/RunnerPortrait.h"

#include <QPainter>
#include <QPointer>

#include "art/RunnerLookData.h"
#include "model/RunnerData.h"
#include "platform/Random.h"
#include "platform/Tweens.h"

namespace qm {

namespace {

uint64_t nextSerial()
{
    static uint64_t serial = 0;
    return ++serial;
}

float uniform(float lo, float hi)
{
    return lo + float(randomUnit()) * (hi - lo);
}

// The symbol is sized from the shorter side of r and sits in its lower right corner. For a 100 by
// 100 rectangle at the origin s is 16, so the circle's centre lands at (74.4, 69.6).
void drawGenderSymbol(QPainter &p, bool mare, const QRectF &r)
{
    const double s = std::min(r.width(), r.height()) * 0.16;
    const QPointF c(r.right() - s * 1.6, r.bottom() - s * 1.9);
    const QColor col = mare ? QColor(235, 90, 150) : QColor(60, 120, 220);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255), s * 0.55, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The first pass uses the wide white pen and the second the narrower coloured one set at the
    // loop's end, which leaves a white rim around the strokes.
    for (int pass = 0; pass < 2; ++pass) {
        p.drawEllipse(c, s * 0.6, s * 0.6);
        if (mare) {
            p.drawLine(c + QPointF(0, s * 0.6), c + QPointF(0, s * 1.3));
            p.drawLine(c + QPointF(-s * 0.35, s * 1.0), c + QPointF(s * 0.35, s * 1.0));
        } else {
            p.drawLine(c + QPointF(s * 0.42, -s * 0.42), c + QPointF(s * 1.0, -s * 1.0));
            p.drawLine(c + QPointF(s * 0.5, -s * 1.0), c + QPointF(s * 1.0, -s * 1.0));
            p.drawLine(c + QPointF(s * 1.0, -s * 1.0), c + QPointF(s * 1.0, -s * 0.5));
        }
        p.setPen(QPen(col, s * 0.28, Qt::SolidLine, Qt::RoundCap));
    }
    p.restore();
}

} // namespace

RunnerPortrait::RunnerPortrait(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_serial(nextSerial())
{
    setImplicitSize(art::kPortraitSize.width(), art::kPortraitSize.height());
    connect(this, &RunnerPortrait::lookChanged, this, [this] { update(); });
    connect(this, &RunnerPortrait::eyesChanged, this, [this] { update(); });
}

bool RunnerPortrait::IsBirthday(const QDate &d)
{
    return d.month() == 12 && d.day() == 16;
}

void RunnerPortrait::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    if (!m_initialised)
        Init(true, false);
}

void RunnerPortrait::setBirthday(bool b)
{
    m_birthday = b;
    // A full Init is needed because taking the birthday hat off means going back to the mare's hat
    // or a bare head, which ShowHat decides.
    if (m_initialised)
        Init(m_uniqueMaterial, m_showGender);
    else
        emit lookChanged();
}

void RunnerPortrait::setRunnerId(qint64 id)
{
    m_id = id;
    // When the id is not in the cache, the colours, group and state stay as they are and just the
    // id changes.
    const auto it = RunnerData::cached.find(id);
    if (it != RunnerData::cached.end() && it->second) {
        const art::PortraitLook l = art::portraitLookOf(*it->second);
        m_look.col1 = l.col1;
        m_look.col2 = l.col2;
        m_look.group = l.group;
        m_gender = it->second->gender;
        m_alive = it->second->alive;
        m_boosters = it->second->boosters;
    }
    // Another horse: initialised again, as the views do when their horse changes.
    if (m_initialised)
        Init(m_uniqueMaterial, m_showGender);
    else
        updateLook();
}

void RunnerPortrait::setCol1(const QColor &c)
{
    m_look.col1 = c;
    updateLook();
}

void RunnerPortrait::setCol2(const QColor &c)
{
    m_look.col2 = c;
    updateLook();
}

void RunnerPortrait::setGender(int g)
{
    m_gender = g;
    updateLook();
}

void RunnerPortrait::setGroup(int g)
{
    m_look.group = g;
    updateLook();
}

void RunnerPortrait::setAlive(int a)
{
    m_alive = a;
    updateLook();
}

void RunnerPortrait::setBoosters(int b)
{
    m_boosters = b;
    updateLook();
}

void RunnerPortrait::updateLook()
{
    // These flags are derived from the raw fields on each call, so a horse with alive 0 gets no
    // halo in a view that has none.
    m_look.mare = m_gender == 1;
    m_look.gone = m_hasHalo && (m_alive == 0 || m_alive == 2);
    m_look.boosted = m_boosters > 0;
    m_look.background = m_hasBackground;
    emit lookChanged();
}

void RunnerPortrait::Init(const RunnerData &runner, bool uniqueMaterial, bool showGender)
{
    m_id = runner.id;
    // The look is filled from a fresh PortraitLook, so a colour the runner lacks becomes the
    // default instead of staying that of the previous horse.
    const art::PortraitLook l = art::portraitLookOf(runner);
    m_look.col1 = l.col1;
    m_look.col2 = l.col2;
    m_look.group = runner.group;
    m_gender = runner.gender;
    m_alive = runner.alive;
    m_boosters = runner.boosters;
    Init(uniqueMaterial, showGender);
}

void RunnerPortrait::Init(bool uniqueMaterial, bool showGender)
{
    m_uniqueMaterial = uniqueMaterial;
    m_showGender = showGender;
    m_initialised = true;
    m_look.eyesOpen = true;
    updateLook();
    // ShowHat resets the hat to 0 or -1, so the birthday hat has to come after it or it would be
    // lost.
    ShowHat();
    if (m_birthday)
        ShowBirthdayHat();
    blinkOpen();
}

void RunnerPortrait::ShowHat()
{
    // Only mares have a standard hat ("hat_0"); every other horse goes bare.
    if (!m_hasHat || m_gender != 1) {
        HideHat();
        return;
    }
    m_look.hat = 0;
    emit lookChanged();
}

void RunnerPortrait::HideHat()
{
    m_look.hat = -1;
    emit lookChanged();
}

void RunnerPortrait::ShowBirthdayHat()
{
    if (!m_hasHat)
        return;
    const art::BirthdayHat b = art::birthdayHat(m_id);
    m_look.hat = b.hat;
    m_look.hatBase = b.base;
    m_look.hatSecond = b.second;
    emit lookChanged();
}

QString RunnerPortrait::hatName() const
{
    if (m_look.hat == 0)
        return QStringLiteral("hat_0");
    if (m_look.hat >= 1)
        return QStringLiteral("birthday%1").arg(m_look.hat);
    return {};
}

// Each portrait keeps its own timer, so two views of the same horse never leave one of them
// stuck with its eyes shut when the other restarts the cycle.
std::string RunnerPortrait::blinkKey() const
{
    return "blinking" + std::to_string(m_id) + "#" + std::to_string(m_serial);
}

void RunnerPortrait::setEyes(bool open)
{
    if (m_look.eyesOpen == open)
        return;
    m_look.eyesOpen = open;
    emit eyesChanged();
}

void RunnerPortrait::blinkOpen()
{
    setEyes(true);
    // The item may be destroyed while the delay is pending; the pointer is then null and the cycle
    // ends there.
    QPointer<RunnerPortrait> self(this);
    Tweens::instance().delay(blinkKey(), uniform(2.f, 5.f), [self] {
        if (self)
            self->blinkClosed();
    });
}

void RunnerPortrait::blinkClosed()
{
    setEyes(false);
    QPointer<RunnerPortrait> self(this);
    Tweens::instance().delay(blinkKey(), uniform(0.2f, 0.8f), [self] {
        if (self)
            self->blinkOpen();
    });
}

QImage RunnerPortrait::currentImage() const
{
    return art::portrait(m_look);
}

void RunnerPortrait::paint(QPainter *painter)
{
    const QImage img = currentImage();
    const QRectF bounds = boundingRect();
    QSizeF s = img.size();
    // Fits the picture into the item without distortion and centres it: a 100 by 120 picture in a
    // 200 by 180 item becomes 150 by 180, starting at x 25.
    s.scale(bounds.size(), Qt::KeepAspectRatio);
    const QRectF target(
        bounds.center().x() - s.width() / 2, bounds.center().y() - s.height() / 2, s.width(), s.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, img);
    if (m_showGender && m_gender > 0)
        drawGenderSymbol(*painter, m_gender == 1, target);
}

} // namespace qm
