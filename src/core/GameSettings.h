#pragma once

#include <QObject>
#include <QString>

namespace qm {

// Device settings kept between runs in "GameSettings.dat". The password lives in the
// credential store, never in the file.
class GameSettings : public QObject
{
    Q_OBJECT
public:
    explicit GameSettings(QObject *parent = nullptr);

    static inline GameSettings *current = nullptr;

    bool gameSound = true;
    QString un;
    QString pw;
    bool isChatReversed = true;
    int lastCountryType = 0;
    qint64 lastUserID = 0;
    QString savedColors;

    void Load();
    void Save();
    void ApplyGameSettings();

    static QString FilePath();

signals:
    // The saved password arrived from the credential store (it is read asynchronously).
    void passwordLoaded();

private:
    void readSavedPassword();
};

} // namespace qm
