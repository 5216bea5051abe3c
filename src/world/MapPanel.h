#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/Panel.h"

namespace qm {

class Navigator;

// The town map: the hub from which every place is opened. It only shows and hides itself,
// lays out its two corner buttons, switches to the winter picture in December and can close
// every other panel at once.
//
// Places open the panels registered with the navigator (Navigator::Places names the panel behind
// each); a place whose panel nobody registered is drawn closed and says "coming soon" when tapped.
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

    // Registers the map itself ("MapPanel") with the navigator.
    static void Register(Navigator *nav);
    static bool IsPlaceOpen(const QString &key);
    static QString WikiURL();

    // Tests: forget the winter switch and the layout.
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

    bool m_xmas = false;
    QSizeF m_panelSize;
    double m_scale = 1;
    double m_pictureX = 0;
    double m_pictureY = 0;
    CornerPositions m_corners;
};

} // namespace qm
