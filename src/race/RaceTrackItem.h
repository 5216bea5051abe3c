#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "art/ArtLibrary.h"

namespace qm {

class Races;
class GallopLoop;
class TrackRunner;

// One picture of the race view for this frame, in item pixels.
struct TrackSprite
{
    TrackSprite() = default;
    TrackSprite(QString k, std::function<QImage()> m, QRectF r, bool mi, std::function<QImage()> p = {})
        : key(std::move(k)), make(std::move(m)), rect(r), mirror(mi), peek(std::move(p))
    {
    }
    QString key;                   // texture cache key
    std::function<QImage()> make;  // draws the picture the first time the key is seen
    QRectF rect;
    bool mirror = false;
    std::function<QImage()> peek;  // the picture only if it is ready without drawing (else null)
};

// Draws the race view: landscape, scenery, fences, signs, billboard, gates, finish post,
// runners and the weather, moved as the camera says. One scene-graph image node per picture,
// the textures made once from our own art and kept for the run.
class RaceTrackItem : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RaceTrack)
    Q_PROPERTY(QRectF billboardRect READ billboardRect NOTIFY framed)
    Q_PROPERTY(QRectF photoTarget READ photoTarget NOTIFY photoTargetChanged)
public:
    explicit RaceTrackItem(QQuickItem *parent = nullptr);
    // While the field waits, a runner whose pictures are still being drawn in the background is
    // left out of the frame rather than have the frame wait (tests may want every frame complete).
    static inline bool deferUnreadyRunners = true;
    static constexpr int kRunnerTexturesPerFrame = 4;
    // While the pictures that changed cover less than this share of the view, a frame repaints
    // only where they are.
    static constexpr double kPartialRepaintShare = 0.25;
    ~RaceTrackItem() override;

    // Scene layout: where the runner layer and the scenery holder stand (world y, up).
    static constexpr float runnerLayerY = 84;
    static constexpr float sceneryY = 118;
    static constexpr float backFenceFootY = 112;
    static constexpr float horseScale = 0.8f;
    static constexpr float billboardX = 700; // in the free stretch after the start
    static constexpr float billboardScale = 0.75f;
    // The runner layer stands this far ahead of the race view's origin, so the finish line at
    // raceLength x 1.6 + 139 is where a runner at raceLength x 1.6 - 1 arrives.
    static constexpr float runnerLayerX = 140;
    // A runner's position is its nose: frame pixels from the picture's anchor to the nose tip.
    static float noseOffset();

    // The sprites of the current frame, back to front (public for the benchmark and tests).
    std::vector<TrackSprite> BuildFrame(const Races &races, QSizeF size, double timeSeconds) const;
    QRectF billboardRect() const { return m_billboardRect; }
    // Where a runner's horse is on screen, hooves to the top of its head, in item pixels.
    static QRectF RunnerBox(const Races &races, const TrackRunner &runner, QSizeF size);
    // Where the own-horse tag of a runner points: the top of its saddle in the frame shown.
    static QPointF MarkPoint(const Races &races, const TrackRunner &runner, QSizeF size);
    // The box of the runner the photo caption names (empty outside the photo pause).
    QRectF photoTarget() const { return m_photoTarget; }

    // A runner picture made ready on a worker: cut, at its size on screen.
    struct ReadyPicture
    {
        QImage image;
        QRect at;
    };
    struct ReadyPictures
    {
        QMutex mutex;
        QHash<QString, ReadyPicture> pictures;
        bool done = false; // the worker is through
    };
    static QString runnerTextureKey(const QString &artKey, art::Pose pose, int frame, QSize px);
    // The part of a standing runner's picture that a blink changes, eyes open and shut, where
    // both are opaque (else at is empty): drawn over the open picture it shows either exactly.
    struct BlinkPatches
    {
        QImage open, shut;
        QRect at;
    };
    static BlinkPatches MakeBlinkPatches(const QImage &open, const QImage &shut);
    // Tests: false draws a blink as the whole eyes-shut picture.
    static inline bool useBlinkPatches = true;

signals:
    void framed();
    void photoTargetChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static void AppendBackLayer(std::vector<TrackSprite> &out, const Races &races, QSizeF size, double originX,
                                double left, double right, bool world);
    static void AppendFrontLayer(std::vector<TrackSprite> &out, const Races &races, QSizeF size, double time);
    // A tag in its saddle colour over each of the player's own runners, above the weather.
    static void AppendOwnMarks(std::vector<TrackSprite> &out, const Races &races, QSizeF size);
    void onFrame();
    void syncWeatherHold();
    void prepareField();
    std::shared_ptr<ReadyPictures> m_ready;
    int m_readyFor = -1; // the race m_ready is for
    static bool weatherFalls();
    static constexpr double kWeatherFrameSeconds = 1.0 / 12;
    double m_time = 0;
    GallopLoop *m_gallop = nullptr;
    int m_raceSerial = 0;
    QRectF m_billboardRect;
    QRectF m_photoTarget;
};

} // namespace qm
