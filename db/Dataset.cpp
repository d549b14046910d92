/*
 * Implements the record cursor that entry pages bind to: a state of Inactive, Browse, Edit or
 * Insert over a snapshot of rows held by the RowStore, with a current row and bof/eof flags. A
 * subclass installs rows with setSnapshot(). edit() or insert() fills a buffer of display texts,
 * setFieldText() and setMoney() change it, and post() converts every changed field before handing
 * the record to the subclass's postRecord(). Every move first settles a pending edit through
 * checkBrowseMode(). displayText() and storageValue() convert between what the user sees and what
 * the engine stores.
 */
#include "db/Dataset.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlStatement.h"
#include "db/TextFold.h"
#include "db/Values.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Shared by storageValue() and moneyOrZero(), so a bad amount gets the same message whether it was
// found on post or when read.
DbError notANumber(const QString &caption, const QString &text)
{
    return DbError(QStringLiteral("Valor inválido no campo \"%1\": \"%2\" não é um número "
                                  "válido. Utilize a vírgula para os decimais, sem pontos de "
                                  "milhar.")
                       .arg(caption, text));
}

} // namespace

Dataset::Dataset(Database &db, QObject *parent) : QObject(parent), m_db(db), m_rows(db) {}

int Dataset::recordCount() const
{
    // An inactive dataset reports no rows, whatever the RowStore still holds.
    return m_state == DatasetState::Inactive ? 0 : m_rows.count();
}

void Dataset::setSnapshot(const QVector<ColumnInfo> &columns, int current)
{
    m_columns = columns;
    m_state = DatasetState::Browse;
    // The first row is asked for alone, so that a cursor is not counted.
    const bool any = m_rows.advanceTo(0);
    // recordCount() is reached only when `current` is above zero, so the usual request for the
    // first row never counts the rows. With 3 rows, current 5 gives 2, current -1 gives 0, and no
    // rows at all gives -1.
    m_current = !any ? -1 : current <= 0 ? 0 : std::clamp(current, 0, recordCount() - 1);
    m_bof = true;
    m_eof = !any;
    emit rowsReset();
    emit currentChanged();
    emit stateChanged();
}

void Dataset::clearSnapshot()
{
    // The attached write is dropped along with the rows, so a write that belonged to a record of
    // the old snapshot never runs later.
    m_rows.clear();
    clearEditBuffer();
    m_attachedWrite = nullptr;
    m_afterAttachedWrite = nullptr;
    m_current = -1;
    m_bof = m_eof = true;
    m_state = DatasetState::Inactive;
    emit rowsReset();
    emit currentChanged();
    emit stateChanged();
}

void Dataset::setState(DatasetState state)
{
    // Signals are sent only on a real change, so listeners are not repainted when the state is set
    // to what it already was.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void Dataset::setCurrent(int row)
{
    m_current = row;
    emit currentChanged();
}

QVector<QVariant> Dataset::rowValues(int row) const
{
    // A row out of range reads as one null per column, which gives beginEditBuffer() an empty
    // record rather than a short vector.
    if (row < 0 || row >= recordCount())
        return QVector<QVariant>(m_columns.size());
    return m_rows.row(row, int(m_columns.size()));
}

QVariant Dataset::cellValue(int row, int column) const
{
    // The row a running cursor stands on is read straight from it, before the bounds check that
    // calls recordCount().
    if (m_rows.cursorAt(row))
        return column >= 0 && column < m_columns.size() ? m_rows.cell(row, column) : QVariant();
    if (column < 0 || column >= m_columns.size() || row < 0 || row >= recordCount())
        return QVariant();
    return m_rows.cell(row, column);
}

QString Dataset::cellText(int row, int column) const
{
    // Only Edit shows the buffer here, because the record being inserted is not one of the stored
    // rows.
    if (row == m_current && m_state == DatasetState::Edit)
        return fieldText(column);
    if (column < 0 || column >= m_columns.size())
        return QString();
    return displayText(cellValue(row, column), m_columns[column].kind);
}

int Dataset::fieldIndex(const QString &name) const
{
    const QString trimmed = name.trimmed();
    // The name is split at its first dot, and only when the dot is past the first character.
    // "CONTAS.NUMCON" looks for column NUMCON of table CONTAS, while ".NUMCON" is taken whole as a
    // column name.
    const int dot = int(trimmed.indexOf(QLatin1Char('.')));
    const QString tableName = dot > 0 ? trimmed.left(dot) : QString();
    const QString columnName = dot > 0 ? trimmed.mid(dot + 1) : trimmed;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].name.compare(columnName, Qt::CaseInsensitive) != 0)
            continue;
        const TableInfo *table = m_rows.tableOf(c);
        // A column whose table is unknown matches any table prefix. The first column that passes
        // is returned.
        if (!tableName.isEmpty() && table &&
            table->name.compare(tableName, Qt::CaseInsensitive) != 0)
            continue;
        return c;
    }
    return -1;
}

int Dataset::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    // The message names the dataset by its objectName(), so the caller need not add which dataset
    // was asked.
    if (index < 0)
        throw DbError(QStringLiteral("%1: o campo %2 não existe.").arg(objectName(), name));
    return index;
}

QString Dataset::fieldText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    // While editing, the buffer is read even when there is no current row, as in an insert.
    if (isEditing())
        return m_buffer.value(column);
    if (m_current < 0)
        return QString();
    // The row under a running cursor is formatted by the statement itself instead of going through
    // a QVariant.
    if (const SqlStatement *st = m_rows.cursorAt(m_current))
        return st->text(column, m_columns[column].kind);
    return displayText(cellValue(m_current, column), m_columns[column].kind);
}

QString Dataset::fieldText(const QString &name) const
{
    return fieldText(requireField(name));
}

bool Dataset::fieldIsNull(int column) const
{
    // An empty buffer text counts as null, as post() would store it for a text column.
    if (isEditing())
        return m_buffer.value(column).isEmpty();
    if (const SqlStatement *st = m_rows.cursorAt(m_current))
        return st->isNull(column);
    return m_current < 0 || cellValue(m_current, column).isNull();
}

bool Dataset::fieldIsNull(const QString &name) const
{
    return fieldIsNull(requireField(name));
}

QVariant Dataset::fieldValue(int column) const
{
    if (isEditing())
        return pendingValue(column);
    return m_current < 0 ? QVariant() : cellValue(m_current, column);
}

QVariant Dataset::pendingValue(int column) const
{
    // An amount written with setMoney() takes priority over its text, so the amount is never
    // parsed back from what the control shows.
    if (const auto typed = m_typedAmounts.constFind(column); typed != m_typedAmounts.cend())
        return typed->toDouble();
    return storageValue(m_buffer.value(column), m_columns[column]);
}

void Dataset::clearEditBuffer()
{
    m_buffer.clear();
    m_modified.clear();
    m_typedAmounts.clear();
    m_original.clear();
}

std::optional<Money> Dataset::money(int column) const
{
    if (isEditing()) {
        if (const auto typed = m_typedAmounts.constFind(column); typed != m_typedAmounts.cend())
            return *typed;
        // Typing that is not a number gives nullopt here; moneyOrZero() is the one that turns it
        // into an error.
        return Money::parse(m_buffer.value(column));
    }
    const QVariant value = m_current < 0 ? QVariant() : cellValue(m_current, column);
    if (value.isNull())
        return std::nullopt;
    const auto type = value.typeId();
    // Numeric values go through fromDouble. Anything else falls to the parse below.
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
        return Money::fromDouble(value.toDouble());
    // A value the engine holds as text (an expression's result) reads as it shows.
    return Money::parse(fieldText(column));
}

std::optional<Money> Dataset::money(const QString &name) const
{
    return money(requireField(name));
}

Money Dataset::moneyOrZero(int column) const
{
    // A null field is zero; only a non-null value that does not parse throws.
    if (fieldIsNull(column))
        return Money();
    if (const auto value = money(column))
        return *value;
    throw notANumber(m_columns[column].caption, fieldText(column));
}

Money Dataset::moneyOrZero(const QString &name) const
{
    return moneyOrZero(requireField(name));
}

void Dataset::setMoney(int column, Money value)
{
    // The order matters: setFieldText() removes the typed amount of the column, so the amount is
    // inserted only after it.
    setFieldText(column, value.text());
    m_typedAmounts.insert(column, value);
}

void Dataset::setMoney(const QString &name, Money value)
{
    setMoney(requireField(name), value);
}

bool Dataset::isModified(int column) const
{
    return isEditing() && m_modified.value(column);
}

void Dataset::setFieldText(int column, const QString &text)
{
    if (!isEditing())
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    if (column < 0 || column >= m_columns.size())
        throw DbError(QStringLiteral("Campo inexistente."));
    // Writing the same text again to a field already marked changed does nothing and emits
    // nothing. A first write equal to the original text still marks the field.
    if (m_buffer[column] == text && m_modified[column])
        return;
    m_buffer[column] = text;
    m_modified[column] = true;
    m_typedAmounts.remove(column);
    // Writes made while a ProgramWrites guard lives are kept in the buffer but do not make the
    // record worth posting on their own.
    if (m_programWrites == 0)
        m_recordModified = true;
    emit fieldChanged(column);
}

void Dataset::setFieldText(const QString &name, const QString &text)
{
    setFieldText(requireField(name), text);
}

Dataset::ProgramWrites::ProgramWrites(Dataset *dataset) : m_dataset(dataset)
{
    // The guard holds a QPointer, so a dataset destroyed before the guard ends is not touched by
    // the destructor.
    if (m_dataset)
        ++m_dataset->m_programWrites;
}

Dataset::ProgramWrites::~ProgramWrites()
{
    if (m_dataset)
        --m_dataset->m_programWrites;
}

void Dataset::beginEditBuffer(bool empty)
{
    // Each edit starts unmodified. An insert starts from empty texts, while an edit keeps the
    // stored values in m_original and their display texts in the buffer.
    m_recordModified = false;
    m_buffer = QVector<QString>(m_columns.size());
    m_modified = QVector<bool>(m_columns.size(), false);
    m_typedAmounts.clear();
    m_original.clear();
    if (!empty) {
        m_original = rowValues(m_current);
        for (int c = 0; c < m_columns.size(); ++c)
            m_buffer[c] = displayText(m_original.value(c), m_columns[c].kind);
    }
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // A new record that nobody filled in, or an edit that changed nothing, is
    // dropped rather than stored as an empty row or written back unchanged.
    if (m_recordModified)
        post();
    else
        cancel();
}

void Dataset::insert()
{
    if (!canModify())
        throw DbError(QStringLiteral("Os registros desta consulta não podem ser alterados."));
    checkBrowseMode();
    // Remembered so that cancelling the insert can return to the row that was current before it.
    m_beforeInsert = m_current;
    beginEditBuffer(true);
    setState(DatasetState::Insert);
    // The current record now shows the empty buffer instead of the stored row, so controls must
    // reread it.
    emit currentChanged();
}

void Dataset::edit()
{
    if (!canModify())
        throw DbError(QStringLiteral("Os registros desta consulta não podem ser alterados."));
    if (isEditing())
        return;
    // An empty table has no record to edit: editing starts the first one.
    if (recordCount() == 0) {
        // Moves to insert rather than editing row -1, which would give a buffer with no stored row
        // behind it.
        insert();
        return;
    }
    beginEditBuffer(false);
    setState(DatasetState::Edit);
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // Handlers of aboutToPost may cancel the edit, so the state is checked again before anything
    // is written.
    emit aboutToPost();
    if (!isEditing())
        return;
    // Every field is converted before anything is written, so a bad value leaves
    // the file untouched and the record in edit state with the user's text.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_modified[c])
            pendingValue(c);
    if (m_postCheck)
        m_postCheck(*this);
    // finishAttachedWrite() runs only if postRecord() returns without throwing, so a failed post
    // keeps the attached write for the next try.
    postRecord();
    finishAttachedWrite();
}

void Dataset::attachWrite(std::function<void()> write, std::function<void()> afterCommit)
{
    m_attachedWrite = std::move(write);
    m_afterAttachedWrite = std::move(afterCommit);
}

void Dataset::runAttachedWrite()
{
    if (m_attachedWrite)
        m_attachedWrite();
}

void Dataset::finishAttachedWrite()
{
    m_attachedWrite = nullptr;
    // The member is cleared before the callback runs, so the callback runs once even if it
    // reenters, and a write it attaches is not wiped.
    const auto after = std::exchange(m_afterAttachedWrite, nullptr);
    if (after)
        after();
}

void Dataset::postRecord()
{
    // Datasets that cannot modify land here. A subclass that accepts posts overrides this.
    throw DbError(QStringLiteral("Os registros desta consulta não podem ser alterados."));
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    // The state is read before setState() changes it, since only an insert moves the current row
    // back.
    const bool wasInsert = m_state == DatasetState::Insert;
    m_attachedWrite = nullptr;
    m_afterAttachedWrite = nullptr;
    clearEditBuffer();
    m_recordModified = false;
    setState(DatasetState::Browse);
    if (wasInsert)
        m_current = std::min(m_beforeInsert, recordCount() - 1);
    emit currentChanged();
}

void Dataset::remove()
{
    if (!canModify())
        throw DbError(QStringLiteral("Os registros desta consulta não podem ser alterados."));
    // Removing a record that was never stored just drops it. The delete check and deleteRecord()
    // are not reached.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    // The pending changes of an edit are discarded, not posted, before the stored row is deleted.
    if (m_state == DatasetState::Edit)
        cancel();
    if (m_current < 0)
        throw DbError(QStringLiteral("Não há registro para esta operação."));
    if (m_deleteCheck)
        m_deleteCheck(*this);
    deleteRecord();
}

void Dataset::deleteRecord()
{
    throw DbError(QStringLiteral("Os registros desta consulta não podem ser alterados."));
}

void Dataset::first()
{
    checkBrowseMode();
    // An inactive dataset gets current -1 with both bof and eof set.
    const bool any = isActive() && m_rows.advanceTo(0);
    m_bof = true;
    m_eof = !any;
    setCurrent(any ? 0 : -1);
}

void Dataset::last()
{
    checkBrowseMode();
    m_eof = true;
    // bof stays false unless there are no rows, and then the current row becomes -1.
    m_bof = recordCount() == 0;
    setCurrent(recordCount() - 1);
}

void Dataset::next()
{
    checkBrowseMode();
    // Past the last row only eof is set, and the current row stays where it was.
    if (isActive() && m_rows.advanceTo(m_current + 1)) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_current + 1);
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    checkBrowseMode();
    // At the first row, or with none, only bof is set.
    if (m_current > 0) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_current - 1);
    } else {
        m_bof = true;
    }
}

void Dataset::moveTo(int row)
{
    // Rows out of range are ignored silently rather than clearing the current row.
    if (row < 0 || row >= recordCount())
        return;
    // Moving to the row already current still settles a pending edit, but emits no currentChanged.
    if (row == m_current && !isEditing())
        return;
    checkBrowseMode();
    m_bof = m_eof = false;
    if (row != m_current)
        setCurrent(row);
}

void Dataset::disableControls()
{
    // Only the first of nested calls blocks signals, and enableControls() undoes it only at the
    // last.
    if (m_controlsDisabled++ == 0)
        blockSignals(true);
}

void Dataset::enableControls()
{
    // A call without a matching disable is ignored, and inner calls only count down.
    if (m_controlsDisabled == 0 || --m_controlsDisabled > 0)
        return;
    // A walk that is not finished leaves no statement running once the controls
    // may look at any row again.
    m_rows.takeSnapshot();
    // The signals blocked meanwhile were lost, so all three are sent once, letting bound controls
    // reread everything.
    blockSignals(false);
    emit rowsReset();
    emit currentChanged();
    emit stateChanged();
}

bool Dataset::locate(const QString &keyFields, const QStringList &values, LocateOptions options)
{
    checkBrowseMode();
    QVector<int> columns;
    // Empty and blank names between separators are skipped. "NUMCON;DATMOV" needs exactly two
    // values, or DbError reports both counts.
    for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (name.trimmed().isEmpty())
            continue;
        columns.append(requireField(name));
    }
    if (columns.isEmpty() || columns.size() != values.size())
        throw DbError(QStringLiteral("Locate: %1 campos e %2 valores")
                          .arg(columns.size())
                          .arg(values.size()));
    if (recordCount() == 0)
        return false;
    int row = -1;
    // locateRow() is virtual, so a subclass may find the row another way. A row below zero counts
    // as not found.
    if (!locateRow(columns, values, options, row) || row < 0)
        return false;
    m_bof = m_eof = false;
    setCurrent(row);
    return true;
}

bool Dataset::locateRow(const QVector<int> &columns, const QStringList &values,
                        LocateOptions options, int &row)
{
    // An exact match wins; the first row that begins with the values is taken only
    // when no row equals them.
    const bool partial = options.testFlag(LocateOption::PartialKey);
    const bool folded = options.testFlag(LocateOption::CaseInsensitive);
    const int count = recordCount();
    // Two passes: exact matches first, then prefixes, and only with PartialKey. For the value
    // "AB", a later row "AB" wins over an earlier row "ABC".
    for (const bool prefix : {false, true}) {
        if (prefix && !partial)
            break;
        for (int r = 0; r < count; ++r) {
            bool all = true;
            for (int k = 0; k < columns.size() && all; ++k) {
                const QString cell =
                    displayText(cellValue(r, columns[k]), m_columns[columns[k]].kind);
                const QString &wanted = values[k];
                // An empty value matches only an empty cell in both passes; as a prefix it would
                // match every row.
                if (wanted.isEmpty()) {
                    all = cell.isEmpty();
                } else if (prefix) {
                    all = folded ? TextFold::folded(cell).startsWith(TextFold::folded(wanted))
                                 : cell.startsWith(wanted);
                } else {
                    all = folded ? TextFold::compare(cell, wanted) == 0 : cell == wanted;
                }
            }
            if (all) {
                row = r;
                return true;
            }
        }
    }
    return false;
}

QString Dataset::displayText(const QVariant &value, ColumnKind kind)
{
    // Null and invalid values show as empty text for every kind.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (kind) {
    case ColumnKind::Date:
        return Values::brFromIso(value.toString());
    case ColumnKind::Amount:
    case ColumnKind::Percent:
        // Numbers are formatted as numbers. A value already held as text, such as an expression's
        // result, is shown as it is.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
            return SqlStatement::numberText(value.toDouble());
        return value.toString();
    case ColumnKind::Integer:
        if (value.typeId() == QMetaType::Double)
            return Values::formatNumber(value.toDouble());
        return value.toString();
    case ColumnKind::Text:
        break;
    }
    if (value.typeId() == QMetaType::Double)
        return Values::formatNumber(value.toDouble());
    return value.toString();
}

QVariant Dataset::storageValue(const QString &text, const ColumnInfo &column)
{
    // Text is stored as typed, spaces included, and only an empty text becomes null. For the other
    // kinds a text of spaces alone is null.
    if (column.kind == ColumnKind::Text)
        return text.isEmpty() ? QVariant() : QVariant(text);
    if (text.trimmed().isEmpty())
        return QVariant();
    switch (column.kind) {
    case ColumnKind::Date:
        if (const auto d = Values::parseDate(text))
            return Values::isoFromDate(*d);
        throw DbError(QStringLiteral("Valor inválido no campo \"%1\": \"%2\" não é uma data "
                                     "válida. Utilize DD/MM/AAAA.")
                          .arg(column.caption, text));
    case ColumnKind::Amount:
    case ColumnKind::Percent: {
        const auto v = Values::parseNumber(text);
        if (!v || !std::isfinite(*v))
            throw notANumber(column.caption, text);
        // A currency column holds four decimals: what is stored is what Money reads,
        // and what the daily totals add. A rate keeps what was typed.
        const double stored =
            column.kind == ColumnKind::Amount ? Money::fromDouble(*v).toDouble() : *v;
        // The sign is checked on the value that would be stored, after the rounding to Money for a
        // currency column.
        if (column.nonNegative && stored < 0)
            throw DbError(QStringLiteral("Valor inválido no campo \"%1\": \"%2\" é negativo. "
                                         "Informe zero ou um valor positivo.")
                              .arg(column.caption, text.trimmed()));
        return stored;
    }
    case ColumnKind::Integer:
        // Integer text that does not parse throws a DbError naming the field and the text, so
        // nothing is stored.
        if (const auto v = Values::parseInteger(text))
            return *v;
        throw DbError(QStringLiteral("Valor inválido no campo \"%1\": \"%2\" não é um número "
                                     "inteiro.")
                          .arg(column.caption, text));
    case ColumnKind::Text:
        break;
    }
    return text;
}
