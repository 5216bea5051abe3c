/*
 * Plays one round of the rewarded advert, from offer to card to skip, in a landscape and then a
 * portrait window. The test drives the panel singletons directly and reads the result from the QML
 * items by object name. load() builds a new window for each shape, while the tweens, the player
 * and the panels are shared by both rounds, so each round has to put them back before the next.
 */
#include "support/CoreFixture.h"

#include <memory>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "art/ArtLibrary.h"
#include "core/AdOfferPanel.h"
#include "model/PlayerData.h"
#include "platform/Tweens.h"
#include "ui/common/KvAdWrapper.h"

using namespace qm;

// The advert card and the offer as the player sees them (screenshots go to the temp folder).
class AdvertViewsTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Tweens::instance().clear();
        gm->Start();
    }
    void TearDown() override
    {
        // The window goes first, so no view is left watching while the panel closes and the tweens
        // are cleared.
        view.reset();
        AdOfferPanel::instance()->Close();
        Tweens::instance().clear();
        CoreFixture::TearDown();
    }
    void load(QSize size)
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->engine()->setOutputWarningsToStandardError(false);
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &ws) {
            for (const QQmlError &w : ws)
                warnings << w.toString();
        });
        art::installArtImageProvider(view->engine());
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\n"
                           "  AdOfferView {}\n  AdCardView {}\n}",
                           QUrl("qrc:/AdvertHost.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        view->setContent(component->url(), component, component->create());
        view->resize(size);
        view->rootObject()->setSize(QSizeF(size));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void advance(double seconds)
    {
        // Small steps let a tween that starts when another ends still get its share of the time. A
        // quarter is exact in binary, so advance(1.5) makes six steps; a time between steps rounds
        // up, 0.3 giving two.
        for (double t = 0; t < seconds; t += 0.25)
            Tweens::instance().advance(0.25);
    }
    QQuickItem *find(const char *name) { return view->rootObject()->findChild<QQuickItem *>(name); }
    void shot(const QString &name) { view->grabWindow().save(QDir::temp().filePath(name)); }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(AdvertViewsTest, OfferThenCardAtBothShapes)
{
    for (QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        load(size);
        advance(1); // the advert loads
        // Set in each round, so the portrait one starts from the same values whatever the first
        // offer left in them.
        gm->player->nextAdReward = 1;
        gm->player->rejectedAdWait = 0;
        AdOfferPanel::instance()->CheckAdEligable();
        advance(1.5);
        ASSERT_TRUE(find("adOfferView")->isVisible());
        EXPECT_TRUE(find("adOfferSpeech")->isVisible());
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        shot("quellmare-ad-offer-" + tag + ".png");

        AdOfferPanel::instance()->Confirm();
        QQuickItem *card = find("adCardView");
        ASSERT_TRUE(card->isVisible());
        advance(2);
        // Read after eight quarter-second steps on the card; a different wait above needs a
        // different number here.
        EXPECT_EQ(find("adCountdown")->property("text").toString(), "Reward in 3");
        EXPECT_EQ(find("adCardClose")->property("text").toString(), "Skip");
        shot("quellmare-ad-card-" + tag + ".png");
        KvAdWrapper::instance()->Skip();
        EXPECT_FALSE(card->isVisible());
        EXPECT_TRUE(find("adOfferView")->isVisible()); // skipped: the offer stays
        AdOfferPanel::instance()->Close();
        view.reset();
    }
    // The list is not cleared between rounds, so this one check covers both shapes.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
