/*
 * Keeps the state of the town map panel: where the picture and its two corner buttons sit, which
 * places are open and whether the December picture is on. The view reports its size through
 * SetPanelSize, UpdateFit turns that into a scale and an offset, and PlaceCornerButtons builds on
 * the scale. Opening places and closing other panels is handed to the navigator, whose registry
 * changes come back as placesChanged.
 */
#include "world/MapPanel.h"

#include <algorithm>

#include <QDateTime>
#include <QJSEngine>
#include <QVariantMap>

#include "core/Config.h"
#include "core/GameManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "ui/common/Navigator.h"
#include "ui/common/Tutorial.h"
#include "world/MapPicture.h"

namespace qm {

MapPanel::MapPanel()
{
    // No size has been reported yet and a default QSizeF is negative, so this picks the neutral
    // layout: scale 1, offset 0.
    UpdateFit();
    // A place opens as soon as the panel behind it registers.
    connect(Navigator::instance(), &Navigator::registryChanged, this, &MapPanel::placesChanged);
}

void MapPanel::Register(Navigator *nav)
{
    MapPanel *m = instance();
    nav->registerPanel(QStringLiteral("MapPanel"), m, [m](const NavArgs &) { m->Init(); });
}

bool MapPanel::IsPlaceOpen(const QString &key)
{
    return Navigator::instance()->isPlaceOpen(key);
}

QString MapPanel::WikiURL()
{
    return Config::baseURL + QStringLiteral("wiki/");
}

void MapPanel::ResetForTests()
{
    if (current) {
        current->hide();
        current->m_xmas = false;
        current->m_panelSize = {};
        current->UpdateFit();
        emit current->xmasChanged();
        emit current->placesChanged();
    }
}

double MapPanel::pictureWidth() const
{
    return MapPicture::PictureSize().width();
}

double MapPanel::pictureHeight() const
{
    return MapPicture::PictureSize().height();
}

void MapPanel::CheckDecember()
{
    if (m_xmas)
        return; // never switched back within the run
    // The month is read in local time, so the switch follows the player's calendar and not UTC.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::nowMs()).toLocalTime();
    if (now.toString(QStringLiteral("MM")) == QLatin1String("12")) {
        qCDebug(lcWorld) << "map: December picture";
        m_xmas = true;
        emit xmasChanged();
    }
}

void MapPanel::Init()
{
    qCDebug(lcWorld) << "map: init";
    CheckDecember();
    Navigator::instance()->close(QStringLiteral("Stables"));
    ShowMap();
    // Comes last, so the tutorial looks for its step with the map already shown.
    Tutorial::instance()->CheckForStep();
}

void MapPanel::ShowMap()
{
    CheckDecember();
    PlaceCornerButtons();
    show();
    MoveToTop();
}

void MapPanel::Close()
{
    hide();
}

void MapPanel::CloseAllPanels()
{
    qCDebug(lcWorld) << "map: close all panels";
    Navigator::instance()->closeAll();
    ShowMap();
}

void MapPanel::Back()
{
    // The main scene goes away with the map; a new one starts with it hidden.
    hide();
    GameManager::instance()->LoadScene(QStringLiteral("Auth"));
}

void MapPanel::VisitWiki()
{
    const QString url = WikiURL();
    qCDebug(lcWorld).noquote() << "map: wiki" << url;
    if (auto urls = Platform::get().urls)
        urls->open(url);
}

void MapPanel::OpenPlace(const QString &key)
{
    qCDebug(lcWorld).noquote() << "map: open" << key;
    // A place nobody built yet says so instead of doing nothing.
    Navigator::instance()->openPlace(key);
}

void MapPanel::SetPanelSize(double width, double height)
{
    const QSizeF s(std::max(0.0, width), std::max(0.0, height));
    if (s == m_panelSize)
        return;
    m_panelSize = s;
    // The fit goes first because the corner positions are computed from the new m_scale.
    UpdateFit();
    PlaceCornerButtons();
}

void MapPanel::UpdateFit()
{
    const QSizeF pic = MapPicture::PictureSize();
    const double W = m_panelSize.width(), H = m_panelSize.height();
    if (W <= 0 || H <= 0) {
        m_scale = 1;
        m_pictureX = m_pictureY = 0;
    } else {
        // Contain: the whole town stays visible, bands fill the rest.
        m_scale = std::min(W / pic.width(), H / pic.height());
        // Half of the left-over space goes on each side. A picture of 2000 by 1000 in a panel of
        // 1000 by 800 gets scale 0.5, x 0 and y 150.
        m_pictureX = (W - pic.width() * m_scale) / 2;
        m_pictureY = (H - pic.height() * m_scale) / 2;
    }
    emit layoutChanged();
}

// Adds the band beside or above the shown picture to the inset, so the buttons follow its corners.
// Where the picture fills or overflows the panel, the inset counts from the panel's edge. A 2000
// by 1000 picture at scale 0.5 in a 1000 by 800 panel gives help (30, 180) and back (970, 180).
MapPanel::CornerPositions MapPanel::CornerButtonPositions(QSizeF panel, QSizeF picture, double sx, double sy)
{
    const double W = panel.width(), H = panel.height();
    const double shownW = picture.width() * sx, shownH = picture.height() * sy;
    const double hInset = W > shownW ? (W - shownW) / 2 + cornerInset : cornerInset;
    const double vInset = H > shownH ? (H - shownH) / 2 + cornerInset : cornerInset;
    return {QPointF(hInset, vInset), QPointF(W - hInset, vInset)};
}

void MapPanel::PlaceCornerButtons()
{
    m_corners = CornerButtonPositions(m_panelSize, MapPicture::PictureSize(), m_scale, m_scale);
    emit layoutChanged();
}

// Positions stay in picture units, so the view has to apply pictureScale and the offsets. The open
// flag is looked up on each read, which is why a registry change must emit placesChanged.
QVariantList MapPanel::places() const
{
    QVariantList out;
    for (const MapPicture::Place &p : MapPicture::Places()) {
        QVariantMap m;
        m["key"] = p.key;
        m["label"] = p.label;
        m["x"] = p.area.x();
        m["y"] = p.area.y();
        m["width"] = p.area.width();
        m["height"] = p.area.height();
        m["signX"] = p.sign.x();
        m["signY"] = p.sign.y();
        m["open"] = IsPlaceOpen(p.key);
        out.append(m);
    }
    return out;
}

QStringList MapPanel::openPlaces() const
{
    QStringList out;
    for (const MapPicture::Place &p : MapPicture::Places())
        if (IsPlaceOpen(p.key))
            out.append(p.key);
    return out;
}

} // namespace qm
