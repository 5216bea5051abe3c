#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qm {

// The one list model of the panels: a list of row objects (each a QObject with its own
// properties). Rebuilding the list is a model reset; a row whose record changed is announced
// alone (RowChanged), so a view redraws that row and keeps its scroll position. Delegates see
// the row as `modelData`, as with a plain list. The model does not own the rows.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its panel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { RowRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every row (a reset); the same list again changes nothing.
    void SetRows(const QList<QObject *> &rows);
    void Clear() { SetRows({}); }
    // The row at i (or holding obj) changed: only its delegate is told.
    void RowChanged(int i);
    void RowChanged(QObject *row);

    int count() const { return int(m_rows.size()); }
    Q_INVOKABLE QObject *at(int i) const;
    int indexOf(QObject *row) const;

signals:
    void countChanged();

private:
    QList<QPointer<QObject>> m_rows;
};

} // namespace qm
