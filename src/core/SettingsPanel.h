#pragma once

#include <functional>

#include <QtQml/qqmlregistration.h>

#include "ui/Panel.h"

namespace qm {

// The in-game settings: profile management and privacy pages, and the account deletion request.
class SettingsPanel : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(SettingsPanel)
    Q_PROPERTY(bool deletionShown READ deletionShown NOTIFY deletionShownChanged)
public:
    // The colour picker empties itself when the panel closes (set once the picker exists).

    Q_INVOKABLE void Init();
    Q_INVOKABLE void Close();
    Q_INVOKABLE void ClickProfileManagement();
    Q_INVOKABLE void ClickPrivacyPolicy();
    Q_INVOKABLE void ClickRequestDeletion();
    void ConfirmAccountDeletion();

    bool deletionShown() const { return m_deletionShown; }

signals:
    void deletionShownChanged();
    void closed();

private:
    SettingsPanel() = default;
    bool m_deletionShown = false;
};

} // namespace qm
