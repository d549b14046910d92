// Helper of the start-up test: a second copy of the program at work. Opens the data
// file and posts movements through the movement table, one by one, as the treasury
// page does: inserts, some edits and deletes, and a refresh now and then.
//
//   db_poster FILE COUNT ACCOUNT

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableDataset.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: db_poster FILE COUNT ACCOUNT\n");
        return 2;
    }
    const QString path = args[1];
    const int count = args[2].toInt();
    const QString account = args[3];
    try {
        Database db;
        db.open(path);
        TableDataset movements(db, QStringLiteral("TES310"));
        movements.open();
        for (int i = 0; i < count; ++i) {
            movements.insert();
            movements.setFieldText(QStringLiteral("NUMCON"), account);
            movements.setFieldText(QStringLiteral("DATMOV"), QStringLiteral("10/03/2016"));
            movements.setFieldText(QStringLiteral("DOCLAN"), QString::number(i));
            movements.setFieldText(QStringLiteral("TIPMOV"),
                                   QStringLiteral("Recebimento Diversos"));
            movements.setFieldText(QStringLiteral("CREDEB"), QStringLiteral("Crédito"));
            movements.setFieldText(QStringLiteral("VLRMOV"), QStringLiteral("10,5"));
            movements.post();
            // Edits and deletes read the row before they write it.
            if (i % 4 == 0) {
                movements.edit();
                movements.setFieldText(QStringLiteral("HISMOV"), QStringLiteral("conferido"));
                movements.post();
            }
            if (i % 10 == 5) {
                movements.insert();
                movements.setFieldText(QStringLiteral("NUMCON"), account);
                movements.setFieldText(QStringLiteral("DOCLAN"), QStringLiteral("rascunho"));
                movements.post();
                movements.remove();
            }
            if (i % 25 == 24)
                movements.refresh();
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
