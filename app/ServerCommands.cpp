/*
 * Runs the two windowless server commands. Each builds a console application and reads the
 * connection from the command line through connectionArgument, returning 2 when that is missing or
 * not a server connection. The create command lays the empty tables out on the server. The copy
 * command opens the working folder's data file read-only and hands the copy to createServer as a
 * function, printing progress as it goes. It then lists each table's rows and the value columns
 * whose sums were checked. Any DbError becomes its message on standard error and exit code 1.
 */
#include "app/ServerCommands.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ServerCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace {

// The connection given on the command line, or an empty text after telling how the
// command is used.
QString connectionArgument(const char *command, const QString &what)
{
    const QStringList args = QCoreApplication::arguments();
    // Exactly three arguments are taken: the program, the command and the connection. More or
    // fewer, or a text that Database does not take as a server connection, prints the usage
    // instead.
    if (args.size() == 3 && Database::isServerConnection(args[2]))
        return args[2];
    QTextStream err(stderr);
    err << QStringLiteral("Uso: VODIri2 %1 CONEXAO\n%2\nCONEXAO é uma conexão do PostgreSQL, "
                          "como \"postgresql://servidor/vodiri\" ou \"host=servidor "
                          "dbname=vodiri user=loja\"; a senha vem do arquivo ~/.pgpass.\n")
               .arg(QLatin1String(command), what);
    // The empty text is the caller's signal to stop with exit code 2.
    return QString();
}

} // namespace

int createServerCommand(int argc, char *argv[])
{
    // The core application must exist before connectionArgument reads
    // QCoreApplication::arguments(), which needs an instance.
    QCoreApplication app(argc, argv);
    const QString connection = connectionArgument(
        "--criar-banco", QStringLiteral("Cria as tabelas do VODIri, vazias, num banco vazio do "
                                        "servidor."));
    if (connection.isEmpty())
        return 2;
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        Database server;
        server.createServer(connection);
        out << QStringLiteral("As tabelas do VODIri foram criadas, vazias, no %1.\n"
                              "Para usá-lo, ponha a conexão num arquivo %2 da pasta de trabalho "
                              "de cada computador.\n")
                   .arg(server.path(), Database::connectionFileName());
    } catch (const DbError &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}

int copyToServerCommand(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString connection = connectionArgument(
        "--copiar-para",
        QStringLiteral("Copia o arquivo %1 desta pasta para um banco vazio do servidor, numa só "
                       "transação, e confere as quantidades de registros e as somas dos valores.")
            .arg(Database::fileName()));
    if (connection.isEmpty())
        return 2;
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    try {
        Database file;
        // The data file is only a source here, so it is opened read-only.
        file.openReadOnly(Database::defaultPath());
        Database server;
        QVector<ServerCopy::Table> copied;
        // Rows done at the last progress line. It starts at zero, so with one call per row the
        // first line comes at 100000 rows or at the end, whichever is sooner.
        qint64 shown = 0;
        // The copy is passed to createServer as a function, so it fills the tables that call has
        // just laid out. If either step throws, copied is never filled and nothing is listed.
        server.createServer(connection, [&] {
            copied = ServerCopy::copy(file, server, [&](qint64 done, qint64 total) {
                // A line now and then on a long copy, so that it is seen to move.
                if (done - shown >= 100000 || done == total) {
                    // Remembered so the next line waits for another 100000 rows. With 250000 rows
                    // reported one by one, lines appear at 100000, 200000 and 250000.
                    shown = done;
                    out << QStringLiteral("  %1 de %2 registros…\n")
                               .arg(brazil.toString(done), brazil.toString(total));
                    out.flush();
                }
            });
        });
        out << QStringLiteral("O arquivo \"%1\" da pasta \"%2\" foi copiado para o %3.\n")
                   .arg(Database::fileName(), QDir::toNativeSeparators(QDir::currentPath()),
                        server.path());
        // Only exactly one takes the singular: 1 gives "1 registro", while 0 and 2 give the
        // plural.
        const auto counted = [&](qint64 n, const char *one, const char *many) {
            return brazil.toString(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
        };
        // One line per copied table. The note on checked sums is added only when the table had at
        // least one value column.
        for (const ServerCopy::Table &t : std::as_const(copied))
            out << QStringLiteral("  %1: %2%3\n")
                       .arg(t.name, counted(t.rows, "registro", "registros"),
                            t.amountColumns > 0
                                ? QStringLiteral("; somas conferidas de %1")
                                      .arg(counted(t.amountColumns, "coluna de valores",
                                                   "colunas de valores"))
                                : QString());
        out << QStringLiteral("As quantidades de registros e as somas conferem nos dois lados. O "
                              "arquivo não foi alterado.\n");
    } catch (const DbError &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
