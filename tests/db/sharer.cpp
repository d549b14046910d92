// Helper of the concurrency test: one of several users at work on the same rows of a
// server's books, as the pages do it. Each operation is one of
//
// - an edit of a party or a title through its table: read, change a field, post; a
//   post refused because another user changed the row first is followed by a refresh
//   and a new try. The field edited holds one counter per user ("0:12;1:7"); each user
//   adds one to its own, so that an update lost anywhere shows in the sums;
// - a settlement of a receivable title through the treasury's settlement: a movement
//   of the title's type, the title picked on its search, the amount confirmed, the
//   movement posted.
//
//   db_sharer CONNECTION USER OPERATIONS SEED
//
// Prints what it did, one fact a line, and every message a user was shown:
//   edits PES085 N | edits CRE200 N | settled N | refusals N | title NUMTIT |
//   message TEXT

#include "db/Database.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/UserError.h"
#include "prompts/Dialogs.h"
#include "titles/TitleDatasets.h"
#include "treasury/TitleSettlement.h"

#include <QCoreApplication>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>

namespace {

// The user's answers: every amount confirmed as offered. What the program tells the
// user is kept.
class Answers final : public Dialogs
{
public:
    bool askText(const QString &, const QString &, QString &) override { return true; }
    bool askYesNo(const QString &, const QString &) override { return true; }
    Answer askYesNoCancel(const QString &, const QString &) override { return Answer::Yes; }
    bool askOkCancel(const QString &) override { return true; }
    void showMessage(const QString &text) override { messages << text; }
    void showError(const QString &text) override { messages << text; }
    void openWithShell(const QString &) override {}
    QStringList messages;
};

// "0:12;1:7" with one more for `user`.
QString counted(const QString &text, int user)
{
    QMap<int, int> counts;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(QLatin1Char(':'));
        if (pair.size() == 2)
            counts[pair[0].toInt()] = pair[1].toInt();
    }
    ++counts[user];
    QStringList out;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return out.join(QLatin1Char(';'));
}

struct Tally {
    QMap<QString, int> edits;
    int settled = 0;
    int refusals = 0;
    QStringList titles;
    QStringList messages;
};

// One edit of row `row` of `table`, tried again after each refusal.
void editRow(TableDataset &table, const QString &field, int row, int user, Tally &tally)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        table.moveTo(row);
        table.edit();
        table.setFieldText(field, counted(table.fieldText(field), user));
        try {
            table.post();
            ++tally.edits[table.table().name];
            return;
        } catch (const UserError &e) {
            ++tally.refusals;
            tally.messages << e.message();
            table.cancel();
            table.refresh();
        }
    }
    throw DbError(QStringLiteral("Desistiu de gravar a linha %1 de %2: %3")
                      .arg(row)
                      .arg(table.table().name, tally.messages.value(tally.messages.size() - 1)));
}

void settle(MainDatasets &data, Answers &answers, const QString &number, int user, int op,
            Tally &tally)
{
    const TitleKind kind = TitleKind::Receivable;
    QueryDataset &search = *TitleKinds::searchQuery(data, kind);
    search.close();
    search.setSql(QStringLiteral("SELECT * FROM CRE200 WHERE NUMTIT = '%1'").arg(number));
    search.open();
    TableDataset &movement = *data.ADOTable_TES310;
    movement.insert();
    movement.setFieldText(QStringLiteral("NUMCON"), QStringLiteral("001"));
    movement.setFieldText(QStringLiteral("DATMOV"),
                          QStringLiteral("%1/03/2026").arg(1 + op % 5, 2, 10, QLatin1Char('0')));
    movement.setFieldText(QStringLiteral("DOCLAN"), QStringLiteral("U%1-%2").arg(user).arg(op));
    movement.setFieldText(QStringLiteral("TIPMOV"), TitleSettlement::movementType(kind));
    answers.messages.clear();
    bool taken = false;
    try {
        taken = TitleSettlement(data, kind).settle();
        if (taken) {
            movement.post();
            ++tally.settled;
            tally.titles << number;
        }
    } catch (const UserError &e) {
        taken = false;
        answers.messages << e.message();
    }
    // Only what says no is a refusal; the settlement's own "done" is not.
    for (const QString &m : std::as_const(answers.messages))
        if (!m.contains(QStringLiteral("realizada com sucesso"))) {
            ++tally.refusals;
            tally.messages << m;
        }
    if (movement.isEditing())
        movement.cancel();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: db_sharer CONNECTION USER OPERATIONS SEED\n");
        return 2;
    }
    const int user = args[2].toInt();
    const int operations = args[3].toInt();
    QRandomGenerator random(args[4].toUInt());
    Answers answers;
    Dialogs::install(&answers);
    Tally tally;
    try {
        Database db;
        db.openServer(args[1]);
        MainDatasets data(db);
        TableDataset &parties = *data.ADOTable_PES085;
        TableDataset &titles = *data.ADOTable_CRE200;
        for (int op = 0; op < operations; ++op) {
            const int pick = int(random.bounded(10));
            if (pick < 4)
                editRow(parties, QStringLiteral("PESCT2"),
                        int(random.bounded(parties.recordCount())), user, tally);
            else if (pick < 7)
                editRow(titles, QStringLiteral("OBSTIT"), int(random.bounded(titles.recordCount())),
                        user, tally);
            else
                settle(data, answers,
                       titles.cellText(int(random.bounded(titles.recordCount())),
                                       titles.fieldIndex(QStringLiteral("NUMTIT"))),
                       user, op, tally);
        }
    } catch (const UserError &e) {
        // The first refusals tell how it began.
        for (const QString &m : tally.messages.mid(0, 3))
            std::fprintf(stderr, "%s\n", m.toUtf8().constData());
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    Dialogs::install(nullptr);
    QStringList out;
    for (auto it = tally.edits.cbegin(); it != tally.edits.cend(); ++it)
        out << QStringLiteral("edits %1 %2").arg(it.key()).arg(it.value());
    out << QStringLiteral("settled %1").arg(tally.settled);
    out << QStringLiteral("refusals %1").arg(tally.refusals);
    for (const QString &t : std::as_const(tally.titles))
        out << QStringLiteral("title ") + t;
    for (const QString &m : std::as_const(tally.messages))
        out << QStringLiteral("message ") + QString(m).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fputs((out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}
