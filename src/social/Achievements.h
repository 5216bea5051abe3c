#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "platform/Json.h"
#include "ui/Panel.h"
#include "ui/common/MessageData.h"
#include "ui/common/RowListModel.h"

namespace qm {

class Navigator;

namespace achievements {
// Level 1 Amateur, 2 Pro, 3 Expert: name and medal colour ("" / white for others).
QString LevelName(int level);
QString LevelColor(int level);
// "Monday, January 5, 2026" in UTC.
QString LongDate(qint64 unixSeconds);

// The twelve level achievements of the profile, in their order on the tab.
struct LevelRow
{
    int type;      // 1 wins, 2 trainings, 3 breedings, 4 brushings
    int level;     // 1..3
    int threshold; // what unlocks it
    int code;      // the award code the server sends
};
const LevelRow (&LevelRows())[12];
// The trophy type of an award code, 0 when the code is no trophy.
int TrophyType(int code);
} // namespace achievements

// One level achievement on the profile: lock mark and level in the title; what is still needed,
// or when it was unlocked, in the detail.
class AchieveLevelListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PlayerProfile")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    // The title without its lock mark, which the view draws itself.
    Q_PROPERTY(QString levelText READ levelText NOTIFY changed)
    Q_PROPERTY(QString kindText READ kindText NOTIFY changed)
    Q_PROPERTY(int medal READ medal NOTIFY changed)
    Q_PROPERTY(QColor medalColor READ medalColor NOTIFY changed)
public:
    using QObject::QObject;
    void init(bool isLocked, int level, int type, int required, qint64 dateUnlocked);

    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    bool locked() const { return m_locked; }
    QString levelText() const { return m_level; }
    QString kindText() const { return m_kind; }
    int medal() const { return m_medal; }
    QColor medalColor() const { return m_color; }

signals:
    void changed();

private:
    QString m_title, m_detail, m_level, m_kind;
    bool m_locked = true;
    int m_medal = 0;
    QColor m_color;
};

// A trophy on the profile: its cup in the trophy's colour and the text with the date.
class TrophyListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PlayerProfile")
    Q_PROPERTY(int icon READ icon CONSTANT)
    Q_PROPERTY(QColor iconColor READ iconColor CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
public:
    using QObject::QObject;
    void Init(int type, const QString &detailtxt);
    int icon() const { return m_icon; }
    QColor iconColor() const { return m_color; }
    QString detail() const { return m_detail; }

private:
    int m_icon = 0;
    QColor m_color;
    QString m_detail;
};

// The full-screen award card: heading, the medal in the level's colour with a moving shine, the
// award's name. While it shows the message queue waits; closing it shows the next message.
class Achievement : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(Achievement)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY contentChanged)
    Q_PROPERTY(int medal READ medal NOTIFY contentChanged)
    Q_PROPERTY(QColor medalColor READ medalColor NOTIFY contentChanged)
    Q_PROPERTY(double shineLocation READ shineLocation NOTIFY shineChanged)
public:
    static constexpr const char *kShineKey = "achievementShine";
    static void Register(Navigator *nav);

    void Init(const MessageData &msg);
    Q_INVOKABLE void Close();

    QString title() const { return m_title; }
    QString footer() const { return m_footer; }
    int medal() const { return m_medal; }
    QColor medalColor() const { return m_color; }
    double shineLocation() const { return m_shine; }
    // Tests: the duration the next shine step runs.
    float shineSeconds() const { return m_shineSeconds; }
    bool shineGoingDown() const { return m_down; }

    void ResetForTests();

signals:
    void contentChanged();
    void shineChanged();

private:
    Achievement() { hide(); }
    void Shine(bool down);
    QString m_title, m_footer;
    int m_medal = 2;
    QColor m_color = QColor(0xCF, 0x9A, 0x3A);
    double m_shine = 0;
    float m_shineSeconds = 0;
    bool m_down = true;
};

} // namespace qm
