#include "db/Backups.h"

#include "db/DbError.h"
#include "db/EngineMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace Backups {

namespace {

QString stampFormat()
{
    return QStringLiteral("yyyyMMdd-HHmmss");
}

// The date and time a copy's name says it was made; invalid for other files.
QDateTime stampOf(const QString &name, const QString &dataFile)
{
    const QFileInfo info(dataFile);
    static const QString stampPattern = QStringLiteral("(\\d{8}-\\d{6})");
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.completeBaseName() + QLatin1Char('-')) + stampPattern +
        QRegularExpression::escape(QLatin1Char('.') + info.suffix())));
    const auto m = pattern.match(name);
    if (!m.hasMatch())
        return QDateTime();
    return QDateTime::fromString(m.captured(1), stampFormat());
}

QString failure(const QString &dataFile, const QString &reason)
{
    return QStringLiteral("Não foi possível fazer a cópia de segurança do arquivo \"%1\" na "
                          "pasta \"%2\" (%3). O sistema continua normalmente; verifique o espaço "
                          "livre no disco e se a pasta permite gravação.")
        .arg(QFileInfo(dataFile).fileName(), QDir::toNativeSeparators(folderOf(dataFile)), reason);
}

} // namespace

QString folderOf(const QString &dataFile)
{
    return QFileInfo(dataFile).absoluteDir().absoluteFilePath(QStringLiteral("backup"));
}

QString copyName(const QString &dataFile, const QDateTime &when)
{
    const QFileInfo info(dataFile);
    return info.completeBaseName() + QLatin1Char('-') + when.toString(stampFormat()) +
           QLatin1Char('.') + info.suffix();
}

QString copy(const QString &dataFile, const QDateTime &when)
{
    const QString folder = folderOf(dataFile);
    if (!QDir().mkpath(folder))
        throw DbError(failure(dataFile, QStringLiteral("a pasta não pôde ser criada")));
    const QString target = QDir(folder).absoluteFilePath(copyName(dataFile, when));
    // Written under another name and renamed when complete, so that a copy cut
    // short never passes for a good one.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);

    sqlite3 *source = nullptr;
    sqlite3 *dest = nullptr;
    int code = sqlite3_open_v2(QFile::encodeName(dataFile).constData(), &source,
                               SQLITE_OPEN_READONLY, nullptr);
    QString engineText;
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(source, 5000);
        code = sqlite3_open_v2(QFile::encodeName(part).constData(), &dest,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK)
            // The copy is thrown away if anything fails: it needs no journal.
            code = sqlite3_exec(dest, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) {
            sqlite3_backup *b = sqlite3_backup_init(dest, "main", source, "main");
            if (b) {
                sqlite3_backup_step(b, -1);
                code = sqlite3_backup_finish(b);
            } else {
                code = sqlite3_errcode(dest);
            }
        }
        if (code != SQLITE_OK)
            engineText = QString::fromUtf8(sqlite3_errstr(code));
    } else {
        engineText = QString::fromUtf8(sqlite3_errstr(code));
    }
    sqlite3_close(source);
    if (sqlite3_close(dest) != SQLITE_OK && code == SQLITE_OK) {
        code = SQLITE_IOERR;
        engineText = QString::fromUtf8(sqlite3_errstr(code));
    }
    if (code != SQLITE_OK) {
        QFile::remove(part);
        throw DbError(
            failure(dataFile, EngineMessage::reason(code) + QStringLiteral(": ") + engineText));
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) !=
        0) {
        QFile::remove(part);
        throw DbError(failure(dataFile, QStringLiteral("a cópia não pôde ser renomeada")));
    }
    return target;
}

QStringList dropped(const QStringList &names, const QString &dataFile, const QDate &today)
{
    QList<std::pair<QDateTime, QString>> copies;
    for (const QString &name : names) {
        const QDateTime stamp = stampOf(name, dataFile);
        if (stamp.isValid())
            copies.append({stamp, name});
    }
    std::sort(copies.begin(), copies.end());
    std::set<QString> kept;
    for (qsizetype i = std::max<qsizetype>(0, copies.size() - keptRecent); i < copies.size(); ++i)
        kept.insert(copies[i].second);
    const QDate firstMonth = QDate(today.year(), today.month(), 1).addMonths(-(keptMonths - 1));
    int lastMonth = -1; // year * 12 + month of the previous copy, oldest first
    for (const auto &[stamp, name] : copies) {
        const QDate day = stamp.date();
        const int month = day.year() * 12 + day.month();
        if (month != lastMonth && day >= firstMonth && day <= today)
            kept.insert(name);
        lastMonth = month;
    }
    QStringList out;
    for (const auto &copy : copies)
        if (!kept.count(copy.second))
            out << copy.second;
    return out;
}

QStringList thin(const QString &dataFile, const QDate &today)
{
    const QDir dir(folderOf(dataFile));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    QStringList removed;
    for (const QString &name : dropped(names, dataFile, today))
        if (QFile::remove(dir.absoluteFilePath(name)))
            removed << name;
    return removed;
}

} // namespace Backups
