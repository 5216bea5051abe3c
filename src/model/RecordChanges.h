#pragma once

#include <QObject>

namespace qm {

// Records announce their changes here, by id: every view that holds a record listens and
// redraws the rows showing it, so no panel has to be told by hand. Cached records are updated
// in place, so an id names the same object for the whole run.
class RecordChanges : public QObject
{
    Q_OBJECT
public:
    static RecordChanges *instance();

    void RunnerChanged(qint64 id) { emit runnerChanged(id); }

signals:
    // An answer (or a confirmed action) changed the horse with this id.
    void runnerChanged(qint64 id);

private:
    RecordChanges() = default;
};

} // namespace qm
