// A second process for the reliability tests, doing through the program's own
// data layer what a user's copy of the program does, so that it can be killed or
// run on a disk the test prepared.
//
//   reliability_helper post FILE ACCOUNT  posts movements until killed; prints
//                                         "I n" once insert n is acknowledged and
//                                         "E n" once its edit is
//   reliability_helper hold FILE          writes many rows inside one transaction,
//                                         prints "inside" and waits to be killed
//   reliability_helper fill               posts in the working directory's file until
//                                         the disk is full; prints what it met
//   reliability_helper start              the program's start in the working
//                                         directory, then one post; prints the
//                                         messages shown
//   reliability_helper copy FILE          copies FILE into its backup folder, slowly;
//                                         prints "step n" after each step and "done"

#include "ProgramStart.h"
#include "ScriptedDialogs.h"

#include "db/Backups.h"
#include "db/TableDataset.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void postMovement(TableDataset &movements, const QString &account, int n, const QString &note)
{
    movements.insert();
    movements.setFieldText(QStringLiteral("NUMCON"), account);
    movements.setFieldText(QStringLiteral("DATMOV"), QStringLiteral("10/03/2016"));
    movements.setFieldText(QStringLiteral("DOCLAN"), QString::number(n));
    movements.setFieldText(QStringLiteral("TIPMOV"), QStringLiteral("Recebimento Diversos"));
    movements.setFieldText(QStringLiteral("CREDEB"), QStringLiteral("Crédito"));
    movements.setFieldText(QStringLiteral("VLRMOV"), QStringLiteral("10,5"));
    movements.setFieldText(QStringLiteral("HISMOV"), note);
    movements.post();
}

int post(const QString &path, const QString &account)
{
    Database db;
    db.open(path);
    TableDataset movements(db, QStringLiteral("TES310"));
    movements.open();
    for (int n = 0;; ++n) {
        postMovement(movements, account, n, QString());
        say(QStringLiteral("I %1").arg(n));
        if (n % 3 == 0) {
            movements.edit();
            movements.setFieldText(QStringLiteral("HISMOV"), QStringLiteral("conferido"));
            movements.post();
            say(QStringLiteral("E %1").arg(n));
        }
        if (n % 7 == 5) {
            postMovement(movements, account, -1, QStringLiteral("rascunho"));
            movements.remove();
        }
    }
}

int hold(const QString &path)
{
    Database db;
    db.open(path);
    // A small cache makes the engine write changed pages into the file before the
    // commit, as a large save does.
    db.exec(QStringLiteral("PRAGMA cache_size = 5"));
    db.beginImmediate();
    db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO TES310 (NUMCON, DOCLAN, HISMOV) SELECT 'interrompida', i, "
        "printf('%.200c', 'x') FROM n"));
    db.exec(QStringLiteral("UPDATE TES310 SET HISMOV = 'alterada' WHERE NUMCON <> 'interrompida'"));
    say(QStringLiteral("inside"));
    for (;;)
        pause();
}

int fill()
{
    Database db;
    db.open(Database::defaultPath());
    TableDataset movements(db, QStringLiteral("TES310"));
    movements.open();
    int acknowledged = 0;
    try {
        for (;; ++acknowledged)
            postMovement(movements, QStringLiteral("cheio"), acknowledged, QString(400, 'x'));
    } catch (const DbError &e) {
        say(QStringLiteral("error: ") + e.message());
    }
    db.close();
    db.open(Database::defaultPath());
    say(QStringLiteral("acknowledged: %1").arg(acknowledged));
    say(QStringLiteral("rows: %1")
            .arg(db.select(QStringLiteral("SELECT count(*) FROM TES310 WHERE NUMCON = 'cheio'"))
                     .value(0)
                     .value(0)
                     .toInt()));
    say(QStringLiteral("integrity: %1")
            .arg(db.select(QStringLiteral("PRAGMA integrity_check")).value(0).value(0).toString()));
    return 0;
}

int start()
{
    ScriptedDialogs dialogs;
    ProgramStart program;
    const bool started = program.run();
    for (const QString &line : dialogs.log)
        say(line);
    say(started ? QStringLiteral("started") : QStringLiteral("ended"));
    if (started) {
        try {
            TableDataset movements(program.db, QStringLiteral("TES310"));
            movements.open();
            postMovement(movements, QStringLiteral("1"), 1, QString());
            say(QStringLiteral("posted"));
        } catch (const DbError &e) {
            say(QStringLiteral("error: ") + e.message());
        }
    }
    return 0;
}

int copy(const QString &path)
{
    int steps = 0;
    Backups::copy(path, QDateTime::currentDateTime(), [&steps](qint64, qint64) {
        say(QStringLiteral("step %1").arg(++steps));
        QThread::msleep(20);
        return true;
    });
    say(QStringLiteral("done"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    try {
        if (mode == QLatin1String("post") && args.size() == 4)
            return post(args[2], args[3]);
        if (mode == QLatin1String("hold") && args.size() == 3)
            return hold(args[2]);
        if (mode == QLatin1String("fill"))
            return fill();
        if (mode == QLatin1String("start"))
            return start();
        if (mode == QLatin1String("copy") && args.size() == 3)
            return copy(args[2]);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    std::fprintf(stderr, "usage: reliability_helper post FILE ACCOUNT | hold FILE | fill | start | "
                         "copy FILE\n");
    return 2;
}
