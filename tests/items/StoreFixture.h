#pragma once

#include "ItemsFixture.h"

#include "items/MarketPanel.h"
#include "items/ScienceLabPanel.h"
#include "items/ShopPanel.h"
#include "support/NavRecorder.h"
#include "ui/common/PriceSlider.h"

// The item fixture with the shop, the market and the lab reset.
class StoreFixture : public ItemsFixture
{
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        qm::ShopPanel::ResetForTests();
        qm::MarketPanel::ResetForTests();
        qm::ScienceLabPanel::ResetForTests();
        shop = qm::ShopPanel::instance();
        market = qm::MarketPanel::instance();
        lab = qm::ScienceLabPanel::instance();
    }
    void TearDown() override
    {
        qm::ShopPanel::ResetForTests();
        qm::MarketPanel::ResetForTests();
        qm::ScienceLabPanel::ResetForTests();
        ItemsFixture::TearDown();
    }
    // The last request as the panel wrote it: no server address, no envelope.
    QString sentScript()
    {
        QString u = lastUrl();
        if (u.startsWith(qm::Config::appURL))
            u = u.mid(qm::Config::appURL.size());
        const int tok = u.indexOf(QStringLiteral("tok="));
        return tok > 0 ? u.left(tok - 1) : u;
    }
    // The text of a shown dialog with the no-orphan space turned back into a plain one.
    static QString shownBody() { return QString(qm::GameMessage::instance()->body()).replace(QChar(0x00A0), ' '); }

    qm::ShopPanel *shop = nullptr;
    qm::MarketPanel *market = nullptr;
    qm::ScienceLabPanel *lab = nullptr;
};
