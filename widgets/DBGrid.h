#pragma once

#include <QTableView>

class Dataset;
class DatasetModel;

// A grid over a dataset. Its current row follows the dataset's current record and
// the other way round; a double click anywhere in the grid, rows or not, emits
// `dblClick()` (a search page then returns with whatever row is current).
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    // Fixed column list; without one the grid shows every column of the result.
    void setColumns(const QStringList &fields, const QStringList &titles);
    // Lets the user edit the cells (the record goes into edit state).
    void setCellEditing(bool enabled);
    DatasetModel *datasetModel() const { return m_model; }

signals:
    void dblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followDataset();
    DatasetModel *m_model;
    bool m_following = false;
};
