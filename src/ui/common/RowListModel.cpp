/*
 * Compares each incoming list with the stored row pointers and resets the view only when they
 * differ, while a single changed row goes out as dataChanged. Rows sit in QPointers, so one
 * deleted elsewhere reads as null but still counts until the next SetRows.
 */
#include "ui/common/RowListModel.h"

namespace qm {

int RowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    if (role != RowRole || !index.isValid() || index.row() >= count())
        return {};
    return QVariant::fromValue(m_rows.at(index.row()).data());
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    return {{RowRole, "modelData"}};
}

void RowListModel::SetRows(const QList<QObject *> &rows)
{
    // Sizes are compared first, so the loop can't run past m_rows. A deleted row reads as null and
    // differs from a live pointer.
    bool same = rows.size() == m_rows.size();
    for (qsizetype i = 0; same && i < rows.size(); ++i)
        same = rows[i] == m_rows[i].data();
    if (same)
        return;
    // Swapping three rows for three others resets the model without countChanged.
    const int before = count();
    beginResetModel();
    m_rows.clear();
    for (QObject *o : rows)
        m_rows.append(o);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void RowListModel::RowChanged(int i)
{
    if (i < 0 || i >= count())
        return;
    const QModelIndex at = index(i);
    emit dataChanged(at, at, {RowRole});
}

void RowListModel::RowChanged(QObject *row)
{
    RowChanged(indexOf(row));
}

QObject *RowListModel::at(int i) const
{
    return i >= 0 && i < count() ? m_rows.at(i).data() : nullptr;
}

int RowListModel::indexOf(QObject *row) const
{
    for (int i = 0; i < count(); ++i)
        if (m_rows.at(i).data() == row)
            return i;
    return -1;
}

} // namespace qm
