#pragma once

#include <functional>

#include <QtQml/qqmlregistration.h>

#include "ui/Panel.h"

namespace qm {

// Which trainer works with the horse: strength or endurance. The choice sends the training
// request of the horse panel; a successful answer closes this panel.
class TrainerSelection : public qm::Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(TrainerSelection)
public:
    // Played when a trainer is chosen, when set.
    // The clip played on a choice; none by default.
    QString sound;

    Q_INVOKABLE void Init();
    Q_INVOKABLE void SelectStrength();
    Q_INVOKABLE void SelectEndurance();
    Q_INVOKABLE void Close();

private:
    TrainerSelection() { hide(); }
};

} // namespace qm
