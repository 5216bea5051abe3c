#pragma once

#include <QObject>

namespace qm {

// The tutorial's entry points, called by many panels. Until the tutorial's steps exist the calls
// only announce themselves (tests and the coming tutorial listen to the signals).
class Tutorial : public QObject
{
    Q_OBJECT
public:
    static Tutorial *instance();
    static inline Tutorial *current = nullptr;

    // A new player: start from the first step.
    void Start() { emit started(); }
    // A panel opened: show the step that belongs to it, if any.
    void CheckForStep() { emit stepChecked(); }

signals:
    void started();
    void stepChecked();

private:
    Tutorial() = default;
};

} // namespace qm
