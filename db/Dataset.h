#pragma once

#include "db/Money.h"
#include "db/RowStore.h"
#include "db/Schema.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class Database;

enum class DatasetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { None = 0, CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// A record-oriented view of rows with a current record and a state (browse, edit,
// insert) that the entry pages bind their controls to. The rows are a snapshot
// taken when the dataset was opened or refreshed (see RowStore for how they are
// kept).
class Dataset : public QObject
{
    Q_OBJECT
public:
    explicit Dataset(Database &db, QObject *parent = nullptr);

    Database &database() const { return m_db; }

    bool isActive() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const { return m_state; }
    bool isEditing() const
    {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }
    // Table datasets take insert/edit/post/delete; query results are read-only.
    virtual bool canModify() const { return false; }

    // Records
    int recordCount() const;
    bool isEmpty() const { return !isActive() || m_rows.isEmpty(); }
    int recNo() const { return m_current; } // current row, -1 when there is none
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // Moving while editing posts the pending changes first.
    void first();
    void prior();
    void next();
    void last();
    void moveTo(int row);

    // Fields of the current record (with the pending changes while editing)
    int fieldCount() const { return int(m_columns.size()); }
    const ColumnInfo &column(int index) const { return m_columns[index]; }
    const QVector<ColumnInfo> &columns() const { return m_columns; }
    int fieldIndex(const QString &name) const;   // -1 when unknown; "TABLE.COLUMN" accepted
    int requireField(const QString &name) const; // DbError when unknown
    QString fieldText(int column) const;
    QString fieldText(const QString &name) const;
    bool fieldIsNull(int column) const;
    bool fieldIsNull(const QString &name) const;
    QVariant fieldValue(int column) const; // stored value, null when empty
    // Text of any row, for grids; the current row shows its pending changes.
    QString cellText(int row, int column) const;
    QVariant cellValue(int row, int column) const;

    // An amount of the current record (with the pending changes while editing):
    // nullopt when the field is empty, or holds typing that is not a number.
    std::optional<Money> money(int column) const;
    std::optional<Money> money(const QString &name) const;
    // The same, an empty field being zero; DbError naming the field when what was
    // typed is not a number.
    Money moneyOrZero(int column) const;
    Money moneyOrZero(const QString &name) const;

    // Writes a field of the current record as text; checked on post.
    void setFieldText(int column, const QString &text);
    void setFieldText(const QString &name, const QString &text);
    // Writes an amount: the control shows its text, and the post stores the amount
    // itself, never its text read back.
    void setMoney(int column, Money value);
    void setMoney(const QString &name, Money value);
    bool isModified(int column) const;
    // Whether the record being edited or inserted holds a change worth keeping: a
    // field written by the user, or by the program on the user's behalf. Writes made
    // while a ProgramWrites guard lives are pending values all the same, but alone
    // they do not make the record worth keeping.
    bool isRecordModified() const { return isEditing() && m_recordModified; }
    class ProgramWrites
    {
    public:
        explicit ProgramWrites(Dataset *dataset);
        ~ProgramWrites();
        ProgramWrites(const ProgramWrites &) = delete;
        ProgramWrites &operator=(const ProgramWrites &) = delete;

    private:
        QPointer<Dataset> m_dataset;
    };

    virtual void insert();
    virtual void edit();
    virtual void post();
    virtual void cancel();
    virtual void remove();
    virtual void refresh() = 0;

    // What the subsystem that owns a table checks on every post and every delete,
    // whoever asks for them (the navigator, a move, closing the window): a throw
    // refuses the post or the delete, and nothing is written.
    using RecordCheck = std::function<void(const Dataset &)>;
    void setPostCheck(RecordCheck check) { m_postCheck = std::move(check); }
    void setDeleteCheck(RecordCheck check) { m_deleteCheck = std::move(check); }

    // A write that belongs with the record being edited, such as a title's settlement
    // with the movement that pays it. It runs inside the post's transaction, once the
    // record is written: a throw rolls both back and the record stays in edit.
    // `afterCommit` runs once both are stored. Cancelling the edit drops the write,
    // so neither half is ever stored alone. A second attach replaces the first.
    void attachWrite(std::function<void()> write, std::function<void()> afterCommit = {});
    bool hasAttachedWrite() const { return bool(m_attachedWrite); }

    // Makes the first matching record current and says whether there was one;
    // otherwise nothing moves. Key fields are separated by ";" ("NUMCON;DATMOV").
    bool locate(const QString &keyFields, const QStringList &values, LocateOptions options);

    // Settles a pending edit or insert, as every move does first: a record with
    // changes is posted, one that nobody changed is dropped.
    void checkBrowseMode();

    // While disabled (calls nest), the grids and entries bound to the dataset are
    // not told of moves, so a walk over rows that a grid shows does not repaint it
    // row by row; enabling them again tells them once. A query opened while they are
    // disabled is read forward from its running statement: a walk from first() to
    // eof() reads each row once, straight from the engine.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // Display and storage form of a value of a column.
    static QString displayText(const QVariant &value, ColumnKind kind);
    // Converts the user's text for storage; DbError naming the field when it does
    // not convert. An empty text is stored as null.
    static QVariant storageValue(const QString &text, const ColumnInfo &column);

signals:
    void rowsReset();              // the set of rows changed (open, close, refresh, insert, delete)
    void currentChanged();         // another record became current or its values were replaced
    void fieldChanged(int column); // one field of the current record changed
    void stateChanged();
    // A record is about to be posted: the last chance to fill what it lacks.
    void aboutToPost();

protected:
    // Installs a new snapshot (already in `rows()`) with these columns and makes
    // `current` the current row.
    void setSnapshot(const QVector<ColumnInfo> &columns, int current);
    void clearSnapshot();
    void setState(DatasetState state);
    void setCurrent(int row);

    RowStore &rows() { return m_rows; }
    const RowStore &rows() const { return m_rows; }
    QVector<QVariant> rowValues(int row) const;

    virtual bool locateRow(const QVector<int> &columns, const QStringList &values,
                           LocateOptions options, int &row);
    // The value a post stores for a field being edited: an amount written as one, or
    // the buffer's text converted (DbError naming the field when it does not convert).
    QVariant pendingValue(int column) const;
    void clearEditBuffer();
    virtual void postRecord();
    virtual void deleteRecord();
    // Runs the attached write, if any, inside the post's transaction.
    void runAttachedWrite();
    // Called once a post is committed: drops the attached write and runs what follows it.
    void finishAttachedWrite();

    // The edit buffer.
    QVector<QString> m_buffer;
    QVector<bool> m_modified;
    QVector<QVariant> m_original;
    QHash<int, Money> m_typedAmounts; // fields written with setMoney, by column
    bool m_recordModified = false;

private:
    void beginEditBuffer(bool empty);

    Database &m_db;
    DatasetState m_state = DatasetState::Inactive;
    QVector<ColumnInfo> m_columns;
    RowStore m_rows;
    int m_current = -1;
    int m_beforeInsert = -1;
    bool m_bof = true;
    bool m_eof = true;
    int m_programWrites = 0;
    int m_controlsDisabled = 0;
    RecordCheck m_postCheck;
    RecordCheck m_deleteCheck;
    std::function<void()> m_attachedWrite;
    std::function<void()> m_afterAttachedWrite;
};

// Disables a dataset's controls for a scope (see Dataset::disableControls).
class ControlsDisabled
{
public:
    explicit ControlsDisabled(Dataset &dataset) : m_dataset(dataset)
    {
        m_dataset.disableControls();
    }
    ~ControlsDisabled() { m_dataset.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    Dataset &m_dataset;
};
