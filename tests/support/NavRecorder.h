/*
 * Each added name gets an open, a close and an is-shown callback in the shared navigator, and all
 * of them work on this one object. They hold its address, so it must neither move nor go away
 * while the navigator can still call them.
 */
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "ui/common/Navigator.h"

// Stands in for panels: registers each name with the navigator and records what it was opened with.
struct NavRecorder
{
    struct Call
    {
        QString panel;
        qm::NavArgs args;
    };
    std::vector<Call> calls;
    int closes = 0;
    // One flag for every added name: opening one makes them all report as shown.
    bool shown = false;

    void add(const QString &name)
    {
        qm::Navigator::instance()->registerPanel(
            name, qm::PanelRoute {[this, name](const qm::NavArgs &a) { calls.push_back({name, a}), shown = true; },
                                  [this] { ++closes, shown = false; }, [this] { return shown; }});
    }
    void add(const QStringList &names)
    {
        for (const QString &n : names)
            add(n);
    }
    int count(const QString &name) const
    {
        int n = 0;
        for (const Call &c : calls)
            n += c.panel == name;
        return n;
    }
    const Call *last(const QString &name) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->panel == name)
                return &*it;
        return nullptr;
    }
};
