/*
 * Lists the open receivable or payable titles, grouped by party, in five columns by the number of
 * days overdue at a reference date, each row with a total. askParams gets the kind, the date and
 * whether each title is listed. readRows reads the party names once from PES085, then walks the
 * kind's open titles, grouping them by folded tax number and adding each title into its party's
 * totals and the grand totals, and then sorts the result. page turns the sorted rows into HTML.
 * build chains these steps under a progress task, and run publishes the page only when build
 * returned lines.
 */
#include "reports/AgingReport.h"

#include "db/Database.h"
#include "db/MainDatasets.h"
#include "db/SchemaKeys.h"
#include "db/SqlStatement.h"
#include "db/TextFold.h"
#include "db/UserError.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"

#include <QHash>

#include <algorithm>
#include <functional>

using ReportHtml::escape;

namespace {

// Used both for the page header and for the progress task's caption.
const QString title = QStringLiteral("Títulos por Vencimento");
const QString space = QStringLiteral("   &nbsp;");
const QString cellEnd = QStringLiteral("   </td>");
const QString nameOpening = QStringLiteral("   <td width=380 valign=top >");
const QString amountOpening = QStringLiteral("   <td width=120 valign=top align=right>");

// Parties are found by tax number as every lookup finds them: case, accents and the
// mask aside.
QString partyKey(const QString &taxId)
{
    // Removes the mask before folding, so "123.456.789-09" and "12345678909" give the same key.
    return TextFold::folded(SchemaKeys::withoutMask(taxId));
}

// The name of each tax number; the first party in table order wins a repeat.
QHash<QString, QString> partyNames(Database &db)
{
    QHash<QString, QString> names;
    SqlStatement st(db, QStringLiteral("SELECT CNPCPF, NOMEMP FROM PES085 ORDER BY rowid"));
    while (st.step())
        names.insert(partyKey(st.value(0).toString()), st.value(1).toString());
    return names;
}

// Falls back in order: the registered name, then a note for a blank tax number, then the tax
// number as stored with "(não cadastrado)".
QString shownName(const QHash<QString, QString> &names, const QString &taxId)
{
    if (const auto it = names.constFind(partyKey(taxId)); it != names.cend())
        return *it;
    if (taxId.trimmed().isEmpty())
        return QStringLiteral("(sem CNPJ/CPF)");
    return taxId + QStringLiteral(" (não cadastrado)");
}

// Reads the columns of readRows' SELECT by position. A null DATVEN leaves the title with no due
// date, which columnOf puts in the first column; a date that does not parse throws and ends the
// read.
AgingReport::Title titleOf(const SqlStatement &row, const QDate &reference)
{
    AgingReport::Title t;
    t.number = row.value(0).toString();
    const QVariant due = row.value(2);
    if (!due.isNull()) {
        t.due = Values::dateFromIso(due.toString());
        if (!t.due)
            throw UserError(QStringLiteral("Título %1: a Data do Vencimento \"%2\" não é uma data "
                                           "válida (DD/MM/AAAA).")
                                .arg(t.number, due.toString()));
    }
    t.value = Money::fromDouble(row.value(3).toDouble());
    t.column = AgingReport::columnOf(t.due, reference);
    return t;
}

void sortRows(AgingReport::Rows &rows)
{
    // The sort is stable, so parties whose names compare equal keep the order in which their first
    // title was read.
    std::stable_sort(rows.parties.begin(), rows.parties.end(), [](const auto &a, const auto &b) {
        return TextFold::compare(a.name, b.name) < 0;
    });
    for (AgingReport::Party &p : rows.parties)
        std::stable_sort(p.titles.begin(), p.titles.end(), [](const auto &a, const auto &b) {
            // Titles with a due date come before those without, the earlier date first; titles
            // with the same due date, or with none, are ordered by number.
            if (a.due != b.due)
                return a.due && (!b.due || *a.due < *b.due);
            return TextFold::compare(a.number, b.number) < 0;
        });
}

// A cell: opening, a blank, its comment, its content lines, its end.
void appendCell(QStringList &out, const QString &opening, const QString &comment,
                const QStringList &content)
{
    out << opening << space << comment << content << cellEnd;
}

QString columnComment(int column)
{
    // Built on the first call and kept, so that each cell does not rebuild the list.
    static const QStringList names = AgingReport::columnNames();
    return QStringLiteral("   <!-- %1 -->").arg(names[column]);
}

// The five columns and the total; an overdue amount shows in red.
void appendAmounts(QStringList &out, const AgingReport::Amounts &amounts, bool blankZeros)
{
    Money total;
    for (int c = 0; c < AgingReport::columnCount; ++c) {
        total += amounts[c];
        const QString value = ReportHtml::amount(amounts[c]);
        if (blankZeros && amounts[c].isZero())
            appendCell(out, amountOpening, columnComment(c), {space});
        else if (c > 0 && !amounts[c].isZero())
            appendCell(
                out, amountOpening, columnComment(c),
                {QStringLiteral("   <Font Color = \"RED\">"), value, QStringLiteral("   </Font>")});
        else
            appendCell(out, amountOpening, columnComment(c), {value});
    }
    appendCell(out, amountOpening, QStringLiteral("   <!-- Total -->"),
               {ReportHtml::amount(total)});
}

void appendRow(QStringList &out, const QString &comment, const QString &nameComment,
               const QString &name, const AgingReport::Amounts &amounts, bool blankZeros)
{
    out << comment << QStringLiteral(" <tr> ");
    appendCell(out, nameOpening, nameComment, {name});
    appendAmounts(out, amounts, blankZeros);
    out << QStringLiteral(" </tr>");
}

// The first heading is Cliente for receivables and Fornecedor for payables, followed by the five
// column names and Total.
QStringList pageHead(const AgingReport::Params &params)
{
    const bool receivable = params.kind == TitleKind::Receivable;
    QStringList out = ReportHtml::header(title);
    out << ReportHtml::echoBlock(QStringLiteral("Títulos"),
                                 QStringLiteral("<!---  Contas a Receber, Contas a Pagar -->"),
                                 TitleKinds::pageTitle(params.kind))
        << QStringLiteral("<BR>")
        << ReportHtml::echoBlock(QStringLiteral("Data de Referência"),
                                 QStringLiteral("<!---  Dias em atraso nesta data -->"),
                                 Values::formatDate(params.reference))
        << QStringLiteral("<BR>")
        << ReportHtml::echoBlock(QStringLiteral("Detalhe"),
                                 QStringLiteral("<!---  Com os títulos, Somente os totais -->"),
                                 params.detail ? QStringLiteral("Com os títulos")
                                               : QStringLiteral("Somente os totais"));
    out << QStringLiteral("<!-- Tabela do - CABEÇALHO -->")
        << QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=1100>")
        << QStringLiteral("<!-- Linha Do Cabeçalho -->") << QStringLiteral(" <tr>")
        << QStringLiteral("   <td width=380 valign=Center >")
        << (receivable ? QStringLiteral("   &nbsp;<B><U>Cliente</U></B>")
                       : QStringLiteral("   &nbsp;<B><U>Fornecedor</U></B>"))
        << cellEnd;
    const QStringList headings = AgingReport::columnNames() << QStringLiteral("Total");
    for (const QString &name : headings)
        out << QStringLiteral("   <td width=120 valign=Center align=Center>")
            << QStringLiteral("   <B><U>%1</U></B>").arg(name) << cellEnd;
    out << QStringLiteral("</tr>");
    return out;
}

} // namespace

namespace AgingReport {

QString fileName()
{
    return QStringLiteral("Titulos_por_Vencimento.html");
}

// The order matches columnOf's results 0 to 4 and the indexes of Amounts.
QStringList columnNames()
{
    return {QStringLiteral("A vencer"), QStringLiteral("1–30"), QStringLiteral("31–60"),
            QStringLiteral("61–90"), QStringLiteral("Mais de 90")};
}

// Days overdue are counted from the due date to the reference date: 0 or fewer, or no due date,
// gives column 0; 30 gives 1; 31 gives 2; 90 gives 3; and 91 gives 4.
int columnOf(const std::optional<QDate> &due, const QDate &reference)
{
    const qint64 overdue = due ? due->daysTo(reference) : 0;
    if (overdue <= 0)
        return 0;
    if (overdue <= 30)
        return 1;
    if (overdue <= 60)
        return 2;
    return overdue <= 90 ? 3 : 4;
}

// Yes means receivables. The reference date defaults to today and is trimmed before it is parsed;
// a bad date shows the message and returns nullopt.
std::optional<Params> askParams(Dialogs &dialogs, const QDate &today)
{
    Params p;
    p.kind = ReportPrompts::askOption(dialogs, QStringLiteral("Títulos a Receber? (Não: títulos a "
                                                              "Pagar)"))
                 ? TitleKind::Receivable
                 : TitleKind::Payable;
    QString reference = Values::formatDate(today);
    dialogs.askText(QStringLiteral("Data de Referência"),
                    QStringLiteral("Informe a data em que os dias de atraso são contados:"),
                    reference);
    const auto date = Values::parseDate(reference.trimmed());
    if (!date) {
        dialogs.showMessage(ReportPrompts::invalidDateMessage());
        return std::nullopt;
    }
    p.reference = *date;
    p.detail =
        ReportPrompts::askOption(dialogs, p.kind == TitleKind::Receivable
                                              ? QStringLiteral("Listar os títulos de cada cliente?")
                                              : QStringLiteral("Listar os títulos de cada "
                                                               "fornecedor?"));
    return p;
}

Rows readRows(Database &db, const Params &params, const std::function<void(qint64)> &step)
{
    const QHash<QString, QString> names = partyNames(db);
    QHash<QString, int> byKey; // party key -> its place in rows.parties
    Rows rows;
    // Open as the cash projection counts open titles: the situation compared as
    // every text is, case and accents aside.
    SqlStatement st(db, QStringLiteral("SELECT NUMTIT, CNPCPF, DATVEN, VLRTIT FROM %1 WHERE %2")
                            .arg(TitleKinds::tableName(params.kind),
                                 db.dialect().textEquals(QStringLiteral("SITTIT"),
                                                         QStringLiteral("'Aberto'"))));
    qint64 read = 0;
    while (st.step()) {
        // The callback gets the running count before each title is processed.
        if (step)
            step(++read);
        const Title t = titleOf(st, params.reference);
        const QString taxId = st.value(1).toString();
        const QString key = partyKey(taxId);
        // A party is added the first time its key is seen, and byKey keeps its index so that its
        // later titles join it.
        auto it = byKey.constFind(key);
        if (it == byKey.cend()) {
            it = byKey.insert(key, int(rows.parties.size()));
            rows.parties.append(Party{shownName(names, taxId), {}, {}});
        }
        Party &party = rows.parties[*it];
        party.titles.append(t);
        party.totals[t.column] += t.value;
        rows.totals[t.column] += t.value;
    }
    sortRows(rows);
    return rows;
}

QStringList page(const Params &params, const Rows &rows)
{
    const QString nameComment = params.kind == TitleKind::Receivable
                                    ? QStringLiteral("   <!-- Cliente -->")
                                    : QStringLiteral("   <!-- Fornecedor -->");
    QStringList out = pageHead(params);
    for (const Party &party : rows.parties) {
        appendRow(out, QStringLiteral(" <!-- Linha de Registro -->"), nameComment,
                  params.detail ? QStringLiteral("<b>%1</b>").arg(escape(party.name))
                                : escape(party.name),
                  party.totals, false);
        if (!params.detail)
            continue;
        for (const Title &t : party.titles) {
            // Zero in every column except the title's own, which holds its value.
            Amounts one{};
            one[t.column] = t.value;
            const QString due = t.due ? QStringLiteral("vencimento ") + Values::formatDate(*t.due)
                                      : QStringLiteral("sem vencimento");
            appendRow(out, QStringLiteral(" <!-- Linha de Título -->"),
                      QStringLiteral("   <!-- Título -->"),
                      QStringLiteral("&nbsp;&nbsp;&nbsp;Título %1, %2").arg(escape(t.number), due),
                      one, true);
        }
    }
    // The grand total row adds every party's titles, column by column.
    appendRow(out, QStringLiteral(" <!-- Linha de TOTAL -->"), nameComment,
              QStringLiteral("<b>TOTAL</b>"), rows.totals, false);
    out << ReportHtml::footer();
    return out;
}

std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs, const QDate &today)
{
    const auto params = askParams(dialogs, today);
    if (!params)
        return std::nullopt;
    // Cancelled, the run stops here and no page is written.
    ProgressTask progress(QStringLiteral("Gerando relatório…"), title);
    const Rows rows =
        readRows(data.database(), *params, [&progress](qint64 read) { progress.step(read); });
    return page(*params, rows);
}

// A nullopt from build means an answer stopped the run, and nothing is published.
void run(MainDatasets &data, Dialogs &dialogs, const QDate &today)
{
    if (const auto lines = build(data, dialogs, today))
        ReportFile::publish(fileName(), *lines, dialogs);
}

} // namespace AgingReport
