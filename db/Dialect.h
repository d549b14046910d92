#pragma once

#include <QString>

// The SQL that the program's C++ writes, in the form one engine understands. Every
// fragment that differs between engines comes from here: the file's engine (SQLite,
// with the program's functions and collation registered on the connection) and a
// server engine (PostgreSQL, with the same comparisons written as SQL functions).
class Dialect
{
public:
    enum class Kind { Sqlite, Postgres };

    static const Dialect &sqlite();
    static const Dialect &postgres();

    Kind kind() const { return m_kind; }
    bool isSqlite() const { return m_kind == Kind::Sqlite; }

private:
    explicit Dialect(Kind kind) : m_kind(kind) {}
    Kind m_kind;
};
