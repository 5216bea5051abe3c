/*
 * Declares the list rows that QML reads but cannot create. Whoever makes a row gives it a horse
 * and calls Init, which emits changed() so that the text properties are read again. A
 * HorseSelectorItem has a writable index, announced by the same signal; a RunnerSelectListItem
 * keeps its index and portrait flag from construction, which is why those two properties are
 * constant.
 */
#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/RunnerData.h"

namespace qm {

// The picker's row: portrait, name and four lines of career, ratings and effects.
class HorseSelectorItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by HorseList")
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(double runnerId READ runnerIdNumber NOTIFY changed)
    Q_PROPERTY(QString line1 READ line1 NOTIFY changed)
    Q_PROPERTY(QString line2 READ line2 NOTIFY changed)
    Q_PROPERTY(QString line3 READ line3 NOTIFY changed)
    Q_PROPERTY(QString line4 READ line4 NOTIFY changed)
    Q_PROPERTY(QString line5 READ line5 NOTIFY changed)
public:
    using QObject::QObject;

    // Set this and rowIndex before Init(), which reads the horse and then emits the signal.
    RunnerPtr runner;
    int rowIndex = 0;

    void Init();
    Q_INVOKABLE void Click();

    int index() const { return rowIndex; }
    // QML numbers are doubles, which hold whole numbers exactly up to 2^53; a row without a horse
    // reports 0.
    double runnerIdNumber() const { return runner ? double(runner->id) : 0; }
    QString line1() const { return m_lines[0]; }
    QString line2() const { return m_lines[1]; }
    QString line3() const { return m_lines[2]; }
    QString line4() const { return m_lines[3]; }
    QString line5() const { return m_lines[4]; }

signals:
    void changed();

private:
    // Filled by Init in the order name, info, race record, ratings, effects; the last may itself
    // span several lines.
    QString m_lines[5];
};

// A compact row with a name and one extra line (prize money in mode 1, else the status); the
// standing picture is the view's choice (RunnerSelectListItem shows one, the no-avatar row not).
class RunnerSelectListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel that lists horses")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(double runnerId READ runnerIdNumber NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString extraText READ extraText NOTIFY changed)
    Q_PROPERTY(bool hasPortrait READ hasPortrait CONSTANT)
public:
    explicit RunnerSelectListItem(int index, bool withPortrait = true, QObject *parent = nullptr)
        : QObject(parent), m_index(index), m_portrait(withPortrait)
    {
    }

    RunnerPtr runner;
    // May be left empty; Click then just plays the tap sound.
    std::function<void(const RunnerPtr &)> onSelect;

    void Init(const RunnerPtr &runner, int mode);
    Q_INVOKABLE void Click();

    int index() const { return m_index; }
    double runnerIdNumber() const { return runner ? double(runner->id) : 0; }
    QString name() const { return m_name; }
    QString extraText() const { return m_extra; }
    bool hasPortrait() const { return m_portrait; }

signals:
    void changed();

private:
    int m_index;
    bool m_portrait;
    QString m_name, m_extra;
};

// The text-only row of the progeny list.
class RunnerSelectNoAvatarListItem : public RunnerSelectListItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel that lists horses")
public:
    // Passing false for the portrait is the only way this row differs in behaviour from its base.
    explicit RunnerSelectNoAvatarListItem(int index, QObject *parent = nullptr)
        : RunnerSelectListItem(index, false, parent)
    {
    }
};

} // namespace qm
