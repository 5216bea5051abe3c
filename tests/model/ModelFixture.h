#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include <QFile>
#include <QString>

#include "model/ItemData.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "model/TeamData.h"
#include "platform/Json.h"

// Every record test starts and ends with empty caches.
class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetCaches(); }
    void TearDown() override { ResetCaches(); }

public:
    static void ResetCaches()
    {
        qm::TeamData::ResetCacheForTests();
        qm::PlayerData::ResetCacheForTests();
        qm::RaceData::ResetCacheForTests();
        qm::RunnerData::ResetCacheForTests();
        qm::ItemData::ResetCacheForTests();
    }
};

// A flat answer, values as the server sends them (texts), keys in the given order.
inline qm::Json J(std::initializer_list<std::pair<std::string, std::string>> kv)
{
    qm::Json j = qm::Json::object();
    for (const auto &[k, v] : kv)
        j.add(k, qm::Json(v));
    return j;
}

// The same answer with more keys appended (repeats allowed, as on the wire).
inline qm::Json With(qm::Json j, std::initializer_list<std::pair<std::string, std::string>> kv)
{
    for (const auto &[k, v] : kv)
        j.add(k, qm::Json(v));
    return j;
}

inline qm::Json LoadCanned(const QString &name)
{
    QFile f(QStringLiteral(QM_TEST_DATA "/model/") + name);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing canned answer " << name.toStdString();
    bool ok = false;
    const QByteArray bytes = f.readAll();
    qm::Json j = qm::Json::parse(std::string_view(bytes.constData(), size_t(bytes.size())), &ok);
    if (!ok)
        ADD_FAILURE() << "canned answer is not JSON: " << name.toStdString();
    return j;
}
