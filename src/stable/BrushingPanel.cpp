/*
 * Runs the brushing game from pointer drag to server reply. BrushHandler measures a drag and hands
 * its midpoint, length and duration to EndStroke, which raises or lowers happy, while a repeating
 * half-second delay drains it. Once happy reaches kWin the delay stops, Win sends the request and
 * BrushReturnSilent writes the answer into the horse. Init must come first, as it sets the horse,
 * the gain per stroke and the timer.
 */
#include "stable/BrushingPanel.h"

#include <cmath>

#include <QLineF>

#include "core/GameManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Tweens.h"
#include "stable/RunnerDetail.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

namespace {
constexpr const char *kDrainKey = "brush.decreaseHappyOverTime";
} // namespace

BrushHandler::BrushHandler(BrushingPanel *panel) : QObject(panel), m_panel(panel) {}

double BrushHandler::Now()
{
    return double(Clock::nowMs()) / 1000.0;
}

void BrushHandler::OnBeginDrag(double x, double y)
{
    const QPointF p(x, y);
    // A refused drag leaves startTime at 0, which makes OnDrag and OnEndDrag ignore the rest of
    // the gesture.
    if (!m_panel->CheckOverHorse(p)) {
        startTime = 0;
        return;
    }
    if (!dragEnabled)
        return;
    startPosition = p;
    m_pos = p;
    m_brushShown = true;
    emit brushChanged();
    SoundEffectPlayer::instance()->PlayBrushing();
    startTime = Now();
    m_panel->setEyesOpen(false);
}

void BrushHandler::OnDrag(double x, double y)
{
    if (startTime == 0)
        return;
    m_pos = QPointF(x, y);
    emit brushChanged();
}

void BrushHandler::OnEndDrag(double x, double y)
{
    if (startTime == 0)
        return;
    const QPointF end(x, y);
    m_brushShown = false;
    emit brushChanged();
    const double elapsed = Now() - startTime;
    startTime = 0;
    // Just the two end points count, not the path between them: a drag from (100,100) to (160,180)
    // has length 100 and midpoint (130,140), and a circle back to its start has length 0.
    m_panel->EndStroke((startPosition + end) / 2, QLineF(startPosition, end).length(), elapsed);
}

BrushingPanel::BrushingPanel() : m_handler(new BrushHandler(this))
{
    hide();
}

void BrushingPanel::Register(Navigator *nav)
{
    BrushingPanel *p = instance();
    nav->registerPanel(QStringLiteral("BrushingPanel"), p, [p](const NavArgs &a) {
        if (a.horse)
            p->Init(a.horse, a.mode);
    });
}

float BrushingPanel::HappyIncrease(int brushType, int breeding)
{
    static constexpr float byType[] = {200, 275, 350, 350};
    const float base = byType[qBound(0, brushType, 3)];
    // Each point of breeding costs 3, down to a floor of 100: type 0 with breeding 20 gives 140,
    // with breeding 40 the 80 is raised to 100.
    return std::max(100.0f, base - 3.0f * float(breeding));
}

float BrushingPanel::Drain() const
{
    // This is the loss per tick, not per second: breeding 20 gives 7 each half second.
    return 2.0f + 0.25f * float(runner ? runner->breeding : 0);
}

void BrushingPanel::anim(const char *key, float from, float to, double *target, QEasingCurve::Type easing,
                         std::function<void()> done)
{
    *target = from;
    // The tween writes through target after this call returns, so target must outlive it; the
    // callers pass members of this singleton.
    Tweens::instance().start(std::string("brush.") + key, from, to, 0.5f, [this, target](float v) {
        *target = v;
        emit animChanged();
    }, std::move(done), easing);
}

void BrushingPanel::Init(const RunnerPtr &r, int brushType)
{
    runner = r;
    m_brushType = qBound(0, brushType, 3);
    m_feedback.clear();
    happy = 0;
    m_slider = 0;
    m_title = QStringLiteral("Start Brushing");
    m_titleHidden = false;
    m_hearts = m_closeOverlay = m_earningsShown = false;
    m_earnings.clear();
    m_instructions = true;
    m_eyesOpen = true;
    zones.fill(0);
    avg = 0;
    happyIncrease = HappyIncrease(m_brushType, r ? r->breeding : 0);
    emit contentChanged();
    emit sliderChanged();
    emit eyesChanged();
    MoveToTop();
    show();
    // Has to follow show() and the reset of happy, since StartTimer does nothing while the panel
    // is hidden or the game is won.
    StartTimer();
    anim("titleShow", 0, 1, &m_titleScale, QEasingCurve::OutBack);
    anim("horseSlide", -0.5f, 0, &m_horseX, QEasingCurve::OutQuad);
}

void BrushingPanel::SetHorseRect(double width, double height)
{
    if (width > 0 && height > 0)
        m_rect = QRectF(0, 0, width, height);
}

bool BrushingPanel::CheckOverHorse(QPointF) const
{
    return !won();
}

int BrushingPanel::GetZone(QPointF pos) const
{
    // Fractions make the zones independent of the picture's size: (160,90) in a 400 by 300 picture
    // is (0.4,0.3), which lies in zone 2. Where zones overlap, the lower index wins.
    const QPointF f(pos.x() / m_rect.width(), pos.y() / m_rect.height());
    for (size_t i = 0; i < zoneRects.size(); ++i)
        if (zoneRects[i].contains(f))
            return int(i);
    return -1;
}

void BrushingPanel::Reset()
{
    happy = 0;
    zones.fill(0);
}

void BrushingPanel::setEyesOpen(bool open)
{
    if (m_eyesOpen == open)
        return;
    m_eyesOpen = open;
    emit eyesChanged();
}

void BrushingPanel::EndStroke(QPointF midpoint, double distance, double brushTime)
{
    if (!m_titleHidden) {
        m_titleHidden = true;
        Tweens::instance().cancel("brush.titleShow");
        Tweens::instance().start("brush.titleHide", 1, 0, 0.5f, [this](float v) {
            m_titleScale = v;
            emit animChanged();
        }, {}, QEasingCurve::OutQuad);
    }
    // In a picture 800 wide the scale is 2, so a 100 pixel stroke is judged as 50. Length is
    // tested before pace, so a stroke that is both too short and too quick reports just "Longer".
    const double d = distance / scale();
    QString feedback;
    if (d < 30)
        feedback = QStringLiteral("Longer");
    else if (d > 120)
        feedback = QStringLiteral("Shorter");
    else if (brushTime < 0.5)
        feedback = QStringLiteral("Slower");
    else if (brushTime > 2)
        feedback = QStringLiteral("Faster");

    if (!feedback.isEmpty()) {
        m_feedback = feedback;
        Tweens::instance().start("brush.shakingText", 0, 1, 1.2f, [this](float p) {
            m_feedbackX = std::sin(p * 23.55) * 10;
            emit animChanged();
        }, {}, QEasingCurve::OutQuad);
        setEyesOpen(true);
        // A bad stroke costs a third of a good one's full gain; falling to zero also clears the
        // zone counts.
        happy -= happyIncrease / 3;
        if (happy <= 0)
            Reset();
        emit contentChanged();
        TweenSlider();
        return;
    }
    int zone = GetZone(midpoint);
    // A midpoint outside every rectangle counts toward the last zone.
    if (zone < 0)
        zone = 4;
    float sum = 0;
    for (float z : zones)
        sum += z;
    avg = sum / 5;
    m_feedback.clear();
    const float c = zones[size_t(zone)];
    // Repeating a zone pays less: with one earlier stroke, in this same zone, avg is 0.2 and c is
    // 1, so a gain of 200 shrinks to 40. No division by zero can occur, because c is then above
    // avg, which is at least 0.
    happy += c > avg ? happyIncrease * (avg / c) : happyIncrease;
    zones[size_t(zone)] += 1;
    emit contentChanged();
    TweenSlider();
    Tweens::instance().delay("brush.reopenEyes", 1, [] { BrushingPanel::instance()->setEyesOpen(true); });
    if (won()) {
        StopTimer();
        Win();
    }
}

void BrushingPanel::StartTimer()
{
    if (!isVisible() || won())
        return;
    // One delay that re-arms itself through StartTimer; hiding the panel or winning ends the chain
    // at the next check.
    Tweens::instance().delay(kDrainKey, kDrainSeconds, [] {
        BrushingPanel *p = BrushingPanel::instance();
        if (p->happy > 0)
            p->happy -= p->Drain();
        if (p->happy <= 0)
            p->Reset();
        p->TweenSlider();
        p->StartTimer();
    });
}

void BrushingPanel::StopTimer()
{
    Tweens::instance().cancel(kDrainKey);
}

void BrushingPanel::TweenSlider()
{
    // The winning stroke may carry happy past kWin, so the bar's goal is clamped while happy
    // itself is not.
    Tweens::instance().start("brush.sliderTween", float(m_slider), qBound(0.0f, happy, kWin), 1.0f, [this](float v) {
        m_slider = v;
        emit sliderChanged();
    }, {}, QEasingCurve::OutQuad);
}

void BrushingPanel::Win()
{
    m_instructions = false;
    m_hearts = true;
    m_feedback.clear();
    SoundEffectPlayer::instance()->PlayAchievement();
    m_title = QStringLiteral("Brushing Complete!");
    emit contentChanged();
    if (runner)
        GameManager::instance()->RequestAPI(QStringLiteral("brush-horse2.php?pro=1&h=") + QString::number(runner->id),
                                            [](const Json &j) { BrushingPanel::instance()->BrushReturnSilent(j); });
    anim("titleShow", 0, 1, &m_titleScale, QEasingCurve::OutQuad, [] {
        BrushingPanel *p = BrushingPanel::instance();
        p->m_closeOverlay = true;
        emit p->contentChanged();
    });
}

void BrushingPanel::BrushReturnSilent(const Json &json)
{
    if (!json.has("success") || !runner)
        return;
    if (json.has("happy"))
        runner->happy = json.str("happy").toInt();
    runner->brush = false;
    runner->brushTime = RunnerDetail::kBrushWait;
    runner->Changed();
    // Hay is mentioned only alongside cash; without brushcash no earnings text appears.
    if (json.has("brushcash")) {
        m_earnings = QStringLiteral("You earned ") + Utils::FormatAsDollars(Utils::GetLongFromDecimalString(json.str("brushcash")));
        if (json.has("brushhay"))
            m_earnings += QStringLiteral(" and ") + json.str("brushhay") + QStringLiteral(" Dizaza Zov");
        m_earningsShown = true;
        m_instructions = false;
        anim("earningsShow", 0, 1, &m_earningsScale, QEasingCurve::OutQuad);
        emit contentChanged();
    }
}

void BrushingPanel::Close()
{
    StopTimer();
    hide();
    if (runner)
        RunnerDetail::instance()->Init(runner);
}

void BrushingPanel::ResetForTests()
{
    StopTimer();
    Tweens::instance().cancelPrefix("brush.");
    hide();
    runner.reset();
    Reset();
    m_slider = 0;
    m_rect = QRectF(0, 0, kReferenceWidth, 300);
}

} // namespace qm
