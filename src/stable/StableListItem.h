/*
 * Holds the state of one stall for QML to read through properties, while Stables drives it from
 * C++. Two signals split the properties: changed() covers what Init works out from the horse, and
 * paintChanged() covers the door and banner. Index and horse are fixed at construction, so putting
 * another horse in a stall takes a new object. Stables constructs the stall, calls PaintBanner if
 * this is the stall that sets the shared colours, then Init and PaintStable.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/RunnerData.h"

namespace qm {

// One stall of the stables: a horse or an empty stall, its door paint and its status line.
// Made by Stables::Populate for every redraw; the view shows whatever these properties say.
class StableListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by Stables")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(double runnerId READ runnerIdValue CONSTANT)
    Q_PROPERTY(bool hasHorse READ hasHorse CONSTANT)
    Q_PROPERTY(QString horseName READ horseName NOTIFY changed)
    Q_PROPERTY(bool nameShown READ nameShown NOTIFY changed)
    Q_PROPERTY(QString stableNumber READ stableNumber NOTIFY changed)
    Q_PROPERTY(QString textOverlay READ textOverlay NOTIFY changed)
    Q_PROPERTY(bool portraitShown READ portraitShown NOTIFY changed)
    Q_PROPERTY(bool birthdayHat READ birthdayHat NOTIFY changed)
    Q_PROPERTY(bool bucketReady READ bucketReady NOTIFY changed)
    Q_PROPERTY(bool hatReady READ hatReady NOTIFY changed)
    Q_PROPERTY(bool iconsShown READ iconsShown NOTIFY changed)
    Q_PROPERTY(bool paintsShown READ paintsShown NOTIFY paintChanged)
    Q_PROPERTY(QColor doorColor READ doorColor NOTIFY paintChanged)
    Q_PROPERTY(QColor crossColor READ crossColor NOTIFY paintChanged)
    Q_PROPERTY(int bannerSprite READ bannerSprite NOTIFY paintChanged)
    Q_PROPERTY(QColor bannerColor1 READ bannerColor1 NOTIFY paintChanged)
    Q_PROPERTY(QColor bannerColor2 READ bannerColor2 NOTIFY paintChanged)
    Q_PROPERTY(bool festive READ festive CONSTANT)
public:
    // Number of banner sprites; pattern p >= 2 shows sprite p when p is below this.
    static constexpr int kBannerSprites = 8;

    // A null runner makes an empty stall. The texts stay blank until Init is called.
    StableListItem(int index, RunnerPtr runner, bool festive, QObject *parent = nullptr);

    // Can be called again: it rebuilds the texts and flags from the record as it is now, which is
    // how a changed horse reaches the view.
    void Init();
    Q_INVOKABLE void ClickStable();
    void PaintStable(int pattern, int col3, int col4);
    void PaintBanner(int col1, int col2);
    void HideBanner();

    int index() const { return m_index; }
    const RunnerPtr &runner() const { return m_runner; }
    // 0 stands for an empty stall.
    qint64 runnerId() const { return m_runner ? m_runner->id : 0; }
    // QML numbers are doubles, which hold whole ids exactly up to 2^53.
    double runnerIdValue() const { return double(runnerId()); }
    bool hasHorse() const { return bool(m_runner); }
    QString horseName() const { return m_horseName; }
    bool nameShown() const { return m_nameShown; }
    QString stableNumber() const { return m_stableNumber; }
    QString textOverlay() const { return m_textOverlay; }
    bool portraitShown() const { return m_portraitShown; }
    bool birthdayHat() const { return m_birthdayHat; }
    bool bucketReady() const { return m_bucketReady; }
    bool hatReady() const { return m_hatReady; }
    // Depends on the horse alone, so the icons stay while a race or stud text hides the portrait.
    bool iconsShown() const { return bool(m_runner); }
    bool paintsShown() const { return m_paintsShown; }
    QColor doorColor() const { return m_doorColor; }
    QColor crossColor() const { return m_crossColor; }
    // 0 tells the view to draw no banner. m_bannerSprite may still hold a number at that time, so
    // read the sprite through this getter.
    int bannerSprite() const { return m_bannerShown ? m_bannerSprite : 0; }
    QColor bannerColor1() const { return m_bannerColor1; }
    QColor bannerColor2() const { return m_bannerColor2; }
    bool festive() const { return m_festive; }

    // The banner's palette strip as PaintBanner builds it: pixels 1-3 colour 1 at 70/80/90 %,
    // 4 colour 1, 5-7 colour 2 at 70/80/90 %, 8 colour 2 (pixel 0 keeps the template's value).
    static QImage BannerPalette(const QColor &c1, const QColor &c2);
    // The shared banner palette (the last PaintBanner's).
    static inline QImage bannerMaterial;
    // One pair for all stalls. It outlives them, so stalls made by a later redraw start from the
    // last colours set; these values apply until the first PaintBanner.
    static inline QColor s_bannerColor1{0xc0, 0x30, 0x30}, s_bannerColor2{0xf4, 0xb7, 0x31};

signals:
    void changed();
    void paintChanged();

private:
    int m_index = 0;
    // The record Stables::Populate took from the player's list, or null for an empty stall.
    RunnerPtr m_runner;
    bool m_festive = false;
    QString m_horseName;
    bool m_nameShown = false;
    QString m_stableNumber;
    QString m_textOverlay;
    bool m_portraitShown = false;
    bool m_birthdayHat = false;
    bool m_bucketReady = true;
    bool m_hatReady = true;
    // Stays false until PaintStable is called with a pattern other than 0.
    bool m_paintsShown = false;
    QColor m_doorColor, m_crossColor;
    // False for pattern 1 and for patterns of kBannerSprites or more, which have no sprite.
    bool m_bannerShown = false;
    int m_bannerSprite = 0;
    QColor m_bannerColor1, m_bannerColor2;
};

} // namespace qm
