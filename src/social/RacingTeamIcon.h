#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/TeamData.h"

namespace qm {

// A racing team's badge: the tag on a tinted banner, or a no-team marker, or an invite control.
// Panels own one each; the view (RacingTeamIconView) only draws what this says.
class RacingTeamIcon : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the panel that shows a team")
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)
    Q_PROPERTY(bool noTeamShown READ noTeamShown NOTIFY changed)
    Q_PROPERTY(bool inviteShown READ inviteShown NOTIFY changed)
    Q_PROPERTY(QString teamText READ teamText NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY changed)
    Q_PROPERTY(QColor bannerColor READ bannerColor NOTIFY changed)
    // True: the tag is bright and is drawn with a dark outline (the light-text look).
    Q_PROPERTY(bool lightText READ lightText NOTIFY changed)
public:
    using QObject::QObject;

    void Init(const TeamPtr &team);
    void Init(const QString &tag, const QColor &textCol, const QColor &bannerCol);
    void InitNoTeam();
    void InitInvite();
    void Hide();
    // The invite control: the owner decides what inviting means.
    Q_INVOKABLE void Invite() { emit inviteClicked(); }

    bool bannerShown() const { return m_banner; }
    bool noTeamShown() const { return m_noTeam; }
    bool inviteShown() const { return m_invite; }
    QString teamText() const { return m_text; }
    QColor textColor() const { return m_textCol; }
    QColor bannerColor() const { return m_bannerCol; }
    bool lightText() const { return m_light; }

signals:
    void changed();
    void inviteClicked();

private:
    void set(bool banner, bool noTeam, bool invite);
    bool m_banner = false, m_noTeam = false, m_invite = false, m_light = false;
    QString m_text;
    QColor m_textCol = Qt::white;
    QColor m_bannerCol = Qt::gray;
};

} // namespace qm
