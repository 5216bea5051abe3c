#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// A player's picture, downloaded once per Init. The download is capped in size and time; a
// missing, oversized, late or undecodable picture leaves `loaded` false and the view draws the
// default picture.
class ProfileImage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel that shows a player")
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool placeholderShown READ placeholderShown NOTIFY changed)
public:
    static constexpr qsizetype kMaxBytes = 512 * 1024;
    static constexpr float kTimeoutSeconds = 10;
    // Where avatars used to live; such addresses are read from the current site instead.
    static inline const QString kOldAvatarBase = QStringLiteral("https://img.quellmare.net/avatars/");

    explicit ProfileImage(QObject *parent = nullptr);
    ~ProfileImage() override;

    void Init(const QString &imageURL, bool bigPic, const QString &fbid, bool placeHolder);
    // The address the loader fetches ("" when there is nothing to fetch).
    static QString ResolveURL(const QString &imageURL, bool bigPic, QString fbid);

    bool loaded() const { return m_loaded; }
    bool placeholderShown() const { return m_placeholder; }
    const QImage &image() const { return m_image; }

signals:
    void changed();

private:
    void finish(unsigned generation, const QImage &img);
    std::string timeoutKey() const;
    QImage m_image;
    bool m_loaded = false;
    bool m_placeholder = false;
    unsigned m_generation = 0;
};

// Draws a ProfileImage, or the default picture while it has none.
class ProfilePicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qm::ProfileImage *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool showsDefault READ showsDefault NOTIFY sourceChanged)
public:
    explicit ProfilePicture(QQuickItem *parent = nullptr);
    ProfileImage *source() const { return m_source; }
    void setSource(ProfileImage *s);
    bool showsDefault() const { return !m_source || !m_source->loaded(); }
    void paint(QPainter *p) override;

signals:
    void sourceChanged();

private:
    QPointer<ProfileImage> m_source;
    QMetaObject::Connection m_conn;
};

} // namespace qm
