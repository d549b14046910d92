/*
 * Presents a dataset as a flat table. m_map turns view columns into dataset columns. The rows are
 * the dataset's records plus, while a record is being inserted, one extra last row that is read
 * from and written to that record. A dataset reset, or the extra row appearing or disappearing,
 * resets the whole model; moves and field changes repaint only the current row. An edit made in a
 * cell moves the dataset to that row and puts the record in edit state before the text is stored.
 */
#include "widgets/DatasetModel.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "prompts/Guard.h"

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset *dataset)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::rowsReset, this, &DatasetModel::rebuild);
        connect(dataset, &Dataset::currentChanged, this, &DatasetModel::currentRowChanged);
        connect(dataset, &Dataset::fieldChanged, this, &DatasetModel::currentRowChanged);
        connect(dataset, &Dataset::stateChanged, this, &DatasetModel::stateChanged);
    }
    rebuild();
}

void DatasetModel::setColumns(const QStringList &fields, const QStringList &titles)
{
    m_fields = fields;
    m_titles = titles;
    rebuild();
}

bool DatasetModel::showsInsertRow() const
{
    return m_dataset && m_dataset->state() == DatasetState::Insert;
}

int DatasetModel::currentRow() const
{
    if (!m_dataset)
        return -1;
    // Example: with five records and an insert under way, the new record is row 5 and rowCount is
    // 6.
    return showsInsertRow() ? m_dataset->recordCount() : m_dataset->recNo();
}

bool DatasetModel::isInsertRow(int row) const
{
    return showsInsertRow() && row == m_dataset->recordCount();
}

void DatasetModel::stateChanged()
{
    // Adding or removing the insert row changes the row count, which needs a model reset; any
    // other state change only repaints the current row.
    if (showsInsertRow() != m_insertRowShown)
        rebuild();
    else
        currentRowChanged();
}

void DatasetModel::rebuild()
{
    beginResetModel();
    // rowCount reads this stored flag rather than the dataset's live state, so the count the view
    // sees changes only inside a reset.
    m_insertRowShown = showsInsertRow();
    m_map.clear();
    if (m_dataset) {
        if (m_fields.isEmpty()) {
            for (int c = 0; c < m_dataset->fieldCount(); ++c)
                m_map.append(c);
        } else {
            for (const QString &f : m_fields)
                m_map.append(m_dataset->fieldIndex(f));
        }
    }
    endResetModel();
}

void DatasetModel::currentRowChanged()
{
    const int row = currentRow();
    if (row < 0 || m_map.isEmpty())
        return;
    // Skips a current row that the view does not have yet, such as one that appears before a reset
    // has caught up.
    if (row >= rowCount())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DatasetModel::datasetColumn(int column) const
{
    return m_map.value(column, -1);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset)
        return 0;
    return m_dataset->recordCount() + (m_insertRowShown ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_map.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataset || !index.isValid())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const int column = m_map.value(index.column(), -1);
    if (column < 0)
        return QVariant();
    // Cells are read while Qt paints; a file that cannot be read now (locked by
    // another program, gone) shows empty cells and is reported once.
    try {
        if (isInsertRow(index.row()))
            return m_dataset->fieldText(column);
        return m_dataset->cellText(index.row(), column);
    } catch (const DbError &e) {
        reportLater(e.message());
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QVariant();
    // When titles are given they are used by position, so a section past the end of the list shows
    // an empty title.
    if (!m_titles.isEmpty())
        return m_titles.value(section);
    const int column = m_map.value(section, -1);
    if (!m_dataset || column < 0)
        return QVariant();
    return m_dataset->column(column).name;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Cells become editable only when setEditable(true) was called and the dataset allows changes.
    if (m_editable && m_dataset && m_dataset->canModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_dataset || !index.isValid())
        return false;
    const int column = m_map.value(index.column(), -1);
    if (column < 0)
        return false;
    const QString text = value.toString();
    // The new record's row takes its text straight into the record being inserted.
    if (isInsertRow(index.row())) {
        // Unchanged text returns false without touching the dataset, so simply leaving a cell does
        // not put the record into edit state.
        if (text == m_dataset->fieldText(column))
            return false;
        return guarded([&] { m_dataset->setFieldText(column, text); });
    }
    if (text == m_dataset->cellText(index.row(), column))
        return false;
    return guarded([&] {
        // The dataset moves to the edited row before edit(), so the change lands on that record.
        m_dataset->moveTo(index.row());
        if (!m_dataset->isEditing())
            m_dataset->edit();
        m_dataset->setFieldText(column, text);
    });
}
