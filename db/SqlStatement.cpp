#include "db/SqlStatement.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Values.h"

#include <sqlite3.h>

#include <cmath>

SqlStatement::SqlStatement(const Database &db, const QString &sql) : m_db(db)
{
    if (!db.handle())
        throw DbError(QStringLiteral("O banco de dados não está aberto."));
    const QByteArray s = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), s.constData(), int(s.size()), &m_stmt, nullptr) !=
        SQLITE_OK) {
        const QString text = db.lastError();
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(text);
    }
    if (!m_stmt)
        throw DbError(QStringLiteral("Comando vazio."));
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqlStatement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(m_db.lastError());
}

void SqlStatement::bindAll(const QVector<QVariant> &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool SqlStatement::step()
{
    if (!m_stmt)
        throw DbError(QStringLiteral("O banco de dados não está aberto."));
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString text = m_db.lastError();
    sqlite3_reset(m_stmt);
    throw DbError(text);
}

void SqlStatement::reset()
{
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqlStatement::finalize()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QVariant SqlStatement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                              sqlite3_column_bytes(m_stmt, column)));
    }
}

qint64 SqlStatement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

int SqlStatement::changes() const
{
    return sqlite3_changes(m_db.handle());
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString SqlStatement::text(int column, ColumnKind kind) const
{
    const int type = sqlite3_column_type(m_stmt, column);
    if (type == SQLITE_NULL)
        return QString();
    if (type == SQLITE_FLOAT)
        return numberText(sqlite3_column_double(m_stmt, column));
    if (type == SQLITE_INTEGER) {
        if (kind == ColumnKind::Amount || kind == ColumnKind::Percent)
            return numberText(double(sqlite3_column_int64(m_stmt, column)));
        return QString::number(sqlite3_column_int64(m_stmt, column));
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    if (kind == ColumnKind::Date && size == 10 && text[4] == '-' && text[7] == '-') {
        // YYYY-MM-DD shown as DD/MM/YYYY, without the intermediate copies.
        const char br[10] = {text[8], text[9], '/',     text[5], text[6],
                             '/',     text[0], text[1], text[2], text[3]};
        return QString::fromLatin1(br, 10);
    }
    return QString::fromUtf8(text, size);
}

QString SqlStatement::numberText(double value)
{
    // Amounts are nearly always whole cents; those are written directly. Every
    // other value takes the general form.
    if (std::abs(value) < 1e12) {
        const double cents = std::round(value * 100);
        if (cents / 100 == value && cents != 0) {
            const qint64 whole = qint64(std::abs(cents));
            QString out = QString::number(whole / 100);
            const int fraction = int(whole % 100);
            if (fraction != 0) {
                out += QLatin1Char(',');
                out += QLatin1Char(char('0' + fraction / 10));
                if (fraction % 10 != 0)
                    out += QLatin1Char(char('0' + fraction % 10));
            }
            if (cents < 0)
                out.prepend(QLatin1Char('-'));
            return out;
        }
    }
    return Values::formatNumber(value);
}
