#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "db/Dataset.h"
#include <QStringList>

// Table model over a dataset. With no column list it shows every column of the
// dataset in order, titled by column name (the title searches); otherwise the
// given fields under the given titles.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DatasetModel(QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    void setColumns(const QStringList &fields, const QStringList &titles);
    void setEditable(bool editable) { m_editable = editable; }
    // Dataset column shown in view column `column`, -1 when unknown.
    int datasetColumn(int column) const;
    // The row that stands for the current record: a record being inserted is shown
    // as an extra last row until it is posted or dropped.
    int currentRow() const;
    bool isInsertRow(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    void rebuild();
    void currentRowChanged();
    void stateChanged();
    bool showsInsertRow() const;

    QPointer<Dataset> m_dataset;
    QStringList m_fields;
    QStringList m_titles;
    QVector<int> m_map;
    bool m_editable = false;
    bool m_insertRowShown = false;
};
