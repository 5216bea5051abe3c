#pragma once

#include <functional>

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/Panel.h"

namespace qm {

// The town map: the hub from which every place is opened. It only shows and hides itself,
// lays out its two corner buttons, switches to the winter picture in December and can close
// every other panel at once.
//
// Other panels plug in through two registries, filled when they are created:
//  - RegisterClosable(name, close, isOpen): what CloseAllPanels (and Init, for "Stables") may
//    close. Names are those of ClosableNames(); "Races" is the race view. `close` should just
//    hide the panel: a Close that does more (reopens another panel, steps back a page) breaks the
//    sweep. With `isOpen` the panel is closed only while it is open.
//  - RegisterPlace(key, open): the action behind a place on the map (keys in MapPicture::Places).
//    A place without one is drawn closed and opens as soon as it is registered.
class MapPanel : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(MapPanel)
    Q_PROPERTY(bool xmas READ xmas NOTIFY xmasChanged)
    Q_PROPERTY(double pictureWidth READ pictureWidth CONSTANT)
    Q_PROPERTY(double pictureHeight READ pictureHeight CONSTANT)
    Q_PROPERTY(double pictureScale READ pictureScale NOTIFY layoutChanged)
    Q_PROPERTY(double pictureX READ pictureX NOTIFY layoutChanged)
    Q_PROPERTY(double pictureY READ pictureY NOTIFY layoutChanged)
    Q_PROPERTY(QPointF helpButtonPos READ helpButtonPos NOTIFY layoutChanged)
    Q_PROPERTY(QPointF backButtonPos READ backButtonPos NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList places READ places NOTIFY placesChanged)
    Q_PROPERTY(QStringList openPlaces READ openPlaces NOTIFY placesChanged)
public:
    // Gap between a corner button and the visible picture's top corner, in panel units.
    static constexpr double cornerInset = 30;

    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void CloseAllPanels();
    Q_INVOKABLE void Back();
    Q_INVOKABLE void VisitWiki();
    Q_INVOKABLE void OpenPlace(const QString &key);

    // The view reports its size; the picture is fitted inside it (contain) and centred.
    Q_INVOKABLE void SetPanelSize(double width, double height);
    void PlaceCornerButtons();

    // Corner button anchors, from the panel's top-left corner with y growing downwards: the help
    // button's top-left and the back button's top-right corner.
    struct CornerPositions
    {
        QPointF help;
        QPointF back;
    };
    static CornerPositions CornerButtonPositions(QSizeF panel, QSizeF picture, double sx, double sy);

    static bool RegisterClosable(
        const QString &name, std::function<void()> close, std::function<bool()> isOpen = {});
    static bool RegisterPlace(const QString &key, std::function<void()> open);
    static bool IsPlaceOpen(const QString &key);
    // Every panel CloseAllPanels closes, in its order; "Races" goes last.
    static const QStringList &ClosableNames();
    static QString WikiURL();

    // The tutorial's step check, run each time the map opens; set once the tutorial exists.
    static inline std::function<void()> checkTutorial;

    // Tests: forget registrations, the winter switch and the layout.
    static void ResetForTests();

    bool xmas() const { return m_xmas; }
    double pictureWidth() const;
    double pictureHeight() const;
    double pictureScale() const { return m_scale; }
    double pictureX() const { return m_pictureX; }
    double pictureY() const { return m_pictureY; }
    QPointF helpButtonPos() const { return m_corners.help; }
    QPointF backButtonPos() const { return m_corners.back; }
    QVariantList places() const;
    QStringList openPlaces() const;

signals:
    void xmasChanged();
    void layoutChanged();
    void placesChanged();

private:
    MapPanel();
    void ShowMap();
    void CheckDecember();
    void UpdateFit();
    static bool CloseIfOpen(const QString &name);

    bool m_xmas = false;
    QSizeF m_panelSize;
    double m_scale = 1;
    double m_pictureX = 0;
    double m_pictureY = 0;
    CornerPositions m_corners;
};

} // namespace qm
