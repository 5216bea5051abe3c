#include "world/MapPanel.h"

#include <algorithm>
#include <map>

#include <QDateTime>
#include <QJSEngine>
#include <QVariantMap>

#include "core/Config.h"
#include "core/GameManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "world/MapPicture.h"

namespace qm {

namespace {

struct Closer
{
    std::function<void()> close;
    std::function<bool()> isOpen;
};

std::map<QString, Closer> &closers()
{
    static std::map<QString, Closer> m;
    return m;
}

std::map<QString, std::function<void()>> &openers()
{
    static std::map<QString, std::function<void()>> m;
    return m;
}

bool isPlaceKey(const QString &key)
{
    const auto &ps = MapPicture::Places();
    return std::any_of(ps.begin(), ps.end(), [&](const MapPicture::Place &p) { return p.key == key; });
}

} // namespace

MapPanel::MapPanel()
{
    UpdateFit();
}

const QStringList &MapPanel::ClosableNames()
{
    // Both airport views: the tabbed one and the compact dialog.
    // clang-format off
    static const QStringList names = {
        "AirportNew",       "Airport",         "Stables",         "SaddleDesigner", "RandomColorSelector",
        "StudFarmPanel",    "MarketPanel",     "HorseList",       "RaceList",       "TeamDetailPanel",
        "TeamAdminPanel",   "Haystack",        "BettingPanel",    "RaceResults",    "CityHall",
        "ShopPanel",        "BlacksmithPanel", "ScienceLabPanel", "ScienceNag",     "Achievement",
        "TrainerSelection", "HorseDesigner",   "FriendList",      "HallOfFlamePanel", "PlayerProfile",
        "RunnerDetail",     "Races",
    };
    // clang-format on
    return names;
}

bool MapPanel::RegisterClosable(
    const QString &name, std::function<void()> close, std::function<bool()> isOpen)
{
    if (!ClosableNames().contains(name) || !close) {
        qCWarning(lcWorld).noquote() << "map: not a closable panel:" << name;
        return false;
    }
    // The last registration wins; say so, since two owners for one name is usually a slip.
    if (closers().count(name))
        qCDebug(lcWorld).noquote() << "map: closer replaced:" << name;
    closers()[name] = Closer {std::move(close), std::move(isOpen)};
    return true;
}

bool MapPanel::RegisterPlace(const QString &key, std::function<void()> open)
{
    if (!isPlaceKey(key)) {
        qCWarning(lcWorld).noquote() << "map: no such place:" << key;
        return false;
    }
    if (open) {
        if (openers().count(key))
            qCDebug(lcWorld).noquote() << "map: place action replaced:" << key;
        openers()[key] = std::move(open);
    } else {
        openers().erase(key);
    }
    if (current)
        emit current->placesChanged();
    return true;
}

bool MapPanel::IsPlaceOpen(const QString &key)
{
    return openers().count(key) > 0;
}

bool MapPanel::CloseIfOpen(const QString &name)
{
    auto it = closers().find(name);
    if (it == closers().end())
        return false;
    // Copy: a close action may register or replace closers while it runs.
    Closer c = it->second;
    if (c.isOpen && !c.isOpen())
        return false;
    c.close();
    return true;
}

QString MapPanel::WikiURL()
{
    return Config::baseURL + QStringLiteral("wiki/");
}

void MapPanel::ResetForTests()
{
    closers().clear();
    openers().clear();
    checkTutorial = {};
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
    CloseIfOpen(QStringLiteral("Stables"));
    ShowMap();
    if (checkTutorial)
        checkTutorial();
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
    for (const QString &name : ClosableNames())
        CloseIfOpen(name);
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
    auto it = openers().find(key);
    if (it == openers().end()) {
        qCDebug(lcWorld).noquote() << "map: place not open yet:" << key;
        return;
    }
    qCDebug(lcWorld).noquote() << "map: open" << key;
    auto open = it->second;
    open();
}

void MapPanel::SetPanelSize(double width, double height)
{
    const QSizeF s(std::max(0.0, width), std::max(0.0, height));
    if (s == m_panelSize)
        return;
    m_panelSize = s;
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
        m_pictureX = (W - pic.width() * m_scale) / 2;
        m_pictureY = (H - pic.height() * m_scale) / 2;
    }
    emit layoutChanged();
}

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
    for (const auto &[key, open] : openers())
        out.append(key);
    return out;
}

} // namespace qm
