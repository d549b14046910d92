#pragma once

#include "db/Dialect.h"
#include "db/Schema.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// What went wrong in the engine, whatever the engine: the user's message is chosen
// from this (EngineMessage), never from an engine's own codes.
enum class Failure {
    None,
    Busy,             // in use by another program or user; trying again may work
    ReadOnly,         // the file, folder, medium or login cannot write
    ReadOnlyRollback, // an interrupted save must be undone, on a medium that cannot write
    Full,             // disk full
    Io,               // the disk failed a read or a write
    CantOpen,         // the file or its companion could not be opened or created
    Permission,       // refused by the system or the server
    NoMemory,
    Damage,      // the data itself is damaged
    Constraint,  // a value the database does not accept
    TooBig,      // a value beyond what can be stored
    Interrupted, // the operation was stopped
    Unreachable, // the server cannot be reached or went away
    Other,
};

// One failure as the engine reported it: its category and the engine's own words.
struct EngineFailure {
    Failure category = Failure::None;
    QString engineText;
};

// A prepared statement of one engine. Its methods report failures by their result;
// the engine's lastFailure() then says what went wrong.
class EngineStatement
{
public:
    enum class Step { Row, Done, Failed };

    virtual ~EngineStatement() = default;
    // 1-based. Values in the program's forms: qint64, double, QString (dates as ISO
    // text), null.
    virtual bool bind(int index, const QVariant &value) = 0;
    virtual Step step() = 0;
    // Back to before the first row, bindings cleared; releases what the statement holds.
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual int parameterCount() const = 0;
    // A column in the program's forms: qint64, double, QString, or null.
    virtual QVariant value(int column) const = 0;
    virtual qint64 int64(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // A column as the text a grid shows (dates DD/MM/AAAA, numbers with comma).
    virtual QString text(int column, ColumnKind kind) const = 0;
};

// The engine under a Database: the file's or a server's. Everything above it speaks
// to the Database; only the engine's own implementation knows its library.
class Engine
{
public:
    virtual ~Engine() = default;

    virtual const Dialect &dialect() const = 0;
    // Null on failure (see lastFailure()).
    virtual std::unique_ptr<EngineStatement> prepare(const QString &sql) = 0;
    // Runs statements without parameters or results; false on failure.
    virtual bool exec(const QString &sql) = 0;
    // Rows changed by the last statement that wrote.
    virtual int changes() const = 0;
    // The identity of the row the last insert added.
    virtual qint64 lastInsertId() const = 0;
    // Rows changed through this connection since it was opened.
    virtual qint64 totalChanges() const = 0;
    // Moves on whenever another connection commits a write.
    virtual qint64 othersChangeStamp() = 0;
    // Begins a transaction that writes: one writer at a time, so that a check made
    // inside it still holds when the write follows.
    virtual bool beginWrite() = 0;
    // Whether a transaction is open on the connection.
    virtual bool inTransaction() const = 0;
    // Every later write of this connection is refused.
    virtual bool setReadOnlyConnection() = 0;
    virtual EngineFailure lastFailure() const = 0;
    // A long statement calls `goOn` now and then (an engine that cannot, never); one
    // that returns false stops the statement, which fails as Interrupted. An empty
    // function removes it.
    virtual void setProgress(std::function<bool()> goOn) { (void)goOn; }
};
