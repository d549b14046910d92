/*
 * Shows a Dataset in a table view through a DatasetModel and keeps the view's current row and the
 * dataset's current record in step both ways. A dataset move or a model reset calls followDataset,
 * which moves the view while m_following is set, so currentChanged does not send the move back. A
 * row the user picks calls moveTo on the dataset inside guarded, and a failed move puts the view
 * back on the record. Cells are read only until setCellEditing turns editing on.
 */
#include "widgets/DBGrid.h"

#include "db/Dataset.h"
#include "prompts/Guard.h"
#include "widgets/DatasetModel.h"

#include <QHeaderView>
#include <QMouseEvent>

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DatasetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    // Fixed row heights keep a grid over a million rows as quick as over ten.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::followDataset);
}

void DBGrid::setDataset(Dataset *dataset)
{
    // Drops every connection from the old dataset to this grid, so a dataset that is replaced no
    // longer moves it.
    if (m_model->dataset())
        disconnect(m_model->dataset(), nullptr, this, nullptr);
    m_model->setDataset(dataset);
    if (dataset)
        connect(dataset, &Dataset::currentChanged, this, &DBGrid::followDataset);
    // Runs at once so the grid shows the new dataset's current record without waiting for the next
    // move.
    followDataset();
}

Dataset *DBGrid::dataset() const
{
    return m_model->dataset();
}

void DBGrid::setColumns(const QStringList &fields, const QStringList &titles)
{
    m_model->setColumns(fields, titles);
}

void DBGrid::setCellEditing(bool enabled)
{
    m_model->setEditable(enabled);
    setEditTriggers(enabled ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed
                            : QAbstractItemView::NoEditTriggers);
}

void DBGrid::followDataset()
{
    Dataset *ds = dataset();
    if (!ds)
        return;
    const int row = m_model->currentRow();
    m_following = true;
    if (row >= 0 && row < m_model->rowCount()) {
        // Keeps the column the user is in when the row changes, else the first column.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex index = m_model->index(row, column);
        setCurrentIndex(index);
        scrollTo(index);
    } else {
        // A row outside the model, such as -1 when there is no current record, leaves no row
        // selected.
        clearSelection();
    }
    m_following = false;
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_following || !current.isValid() || !dataset())
        return;
    // A row the model reports as its insert row does not move the dataset.
    if (current.row() != m_model->currentRow() && !m_model->isInsertRow(current.row())) {
        // Moving to another row posts the pending changes first; when that fails
        // the grid goes back to the record being edited.
        if (!guarded([&] { dataset()->moveTo(current.row()); }))
            followDataset();
    }
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click opens the editor only on an editable cell; on any other cell it is accepted
    // so the view does nothing, and dblClick is emitted in both cases.
    if (m_model->flags(indexAt(event->position().toPoint())) & Qt::ItemIsEditable)
        QTableView::mouseDoubleClickEvent(event);
    else
        event->accept();
    emit dblClick();
}
