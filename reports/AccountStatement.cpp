/*
 * Builds the account statement page: askParameters asks the period, the account, the
 * reconciliation filter and an opening balance proposed by proposedOpening, and stops on a bad
 * date or number. MovementRows binds those answers to the statement listingSql gives for the
 * database's dialect and reads the movements forward with their account's columns. writePage
 * writes, in this order, the head (which needs the first movement's account, so the rows are
 * peeked first), the opening row, one row per movement with the running balance, and the footer.
 * build returns the page as lines, while run streams it into the report file. After the page is
 * written, write leaves ADOQuery_TES310 holding the movement insert statement.
 */
#include "reports/AccountStatement.h"

#include "db/AccountBalance.h"
#include "db/Database.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/Schema.h"
#include "db/SqlStatement.h"
#include "db/Values.h"
#include "db/Vocabulary.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/PageWriter.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"
#include "reports/RowWalk.h"

#include <utility>

using ReportHtml::escape;

namespace {

// CREDEB is compared with this text; any other value, empty included, makes the movement a debit.
const QString credit = Sign::Credit;
// Wraps negative balances and debit amounts so that they show in red.
const QString redOpen = QStringLiteral("   <Font Color = \"RED\">");
const QString redClose = QStringLiteral("   </Font>");

// A balance cell: negatives as their absolute value in red.
void appendBalance(PageWriter &out, Money balance)
{
    // The sign moves into the colour: a balance of -25 shows as 25 in red, and appendBalanceMark
    // marks it D.
    if (balance < Money())
        out << redOpen << ReportHtml::amount(-balance) << redClose;
    else
        out << ReportHtml::amount(balance);
}

// The balance's C/D mark: D in red below zero, C otherwise, so a zero balance shows C.
void appendBalanceMark(PageWriter &out, Money balance)
{
    if (balance < Money())
        out << redOpen << QStringLiteral("D") << redClose;
    else
        out << QStringLiteral("C");
}

// The account's initial balance and every movement before the period, as the opening
// balance to propose. Over every account ("(Todos)") every initial balance counts.
Money proposedOpening(MainDatasets &data, Dialogs &dialogs, const QString &pattern,
                      const QDate &start, bool allAccounts)
{
    // Starts at zero, so an account with no rows adds only what AccountBalance::moved returns.
    Money total;
    QueryDataset *accounts = data.ADOQuery_TES300;
    // Scoped to the whole function, so whatever it holds lasts through the close, the new
    // statement and the walk.
    ControlsDisabled quietAccounts(*accounts);
    // Closed first because the dataset's statement is replaced before it is opened again.
    accounts->close();
    accounts->setSql(QStringLiteral(
        "SELECT SALINI, NUMCON FROM TES300 WHERE NUMCON LIKE :PARAM1 ORDER BY NUMCON"));
    // The pattern is "%" over every account or "%account%" for one, so LIKE matches any number
    // that contains the text.
    accounts->setParamText(0, pattern);
    accounts->open();
    bool told = false;
    // A null SALINI counts as zero. A value that does not read as money is skipped, and
    // std::exchange shows the message for the first such value only.
    for (accounts->first(); !accounts->eof(); accounts->next()) {
        if (const auto initial =
                accounts->fieldIsNull(0) ? std::optional<Money>(Money()) : accounts->money(0))
            total += *initial;
        else if (!std::exchange(told, true))
            dialogs.showMessage(ReportPrompts::invalidNumberMessage());
        if (!allAccounts)
            break;
    }

    // Every earlier movement, from the first day a date may hold.
    return total +
           AccountBalance::moved(data.database(), pattern, QDate(1900, 1, 1), start.addDays(-1));
}

// ---------------------------------------------------------------------------------
// The questions

// What the user answered: the period as typed, the account (a contains pattern, or
// every account), whether only movements not reconciled are listed, and the opening
// balance confirmed.
struct Parameters {
    QString start;
    QString end;
    QDate startDate;
    QDate endDate;
    QString pattern;
    bool allAccounts;
    bool onlyOpen;
    Money opening;
};

// Returns nullopt, after a message, when either date or the opening balance does not parse; no
// later question is asked after a bad date.
std::optional<Parameters> askParameters(MainDatasets &data, Dialogs &dialogs)
{
    // The defaults span every plausible date, so a user who only presses through gets the whole
    // history of every account.
    QString start = QStringLiteral("01/01/1950");
    QString end = QStringLiteral("01/01/2900");
    QString account = QStringLiteral("(Todos)");
    dialogs.askText(QStringLiteral("Período Inicial"),
                    QStringLiteral("Informe data de Inicio do período a pesquisar:"), start);
    dialogs.askText(QStringLiteral("Período Final"),
                    QStringLiteral("Informe data Final do período a pesquisar:"), end);
    dialogs.askText(QStringLiteral("Filtro Conta"),
                    QStringLiteral("Informe a Conta a listar o extrato"), account);
    // Asked before the dates are checked, so it is asked even when the dates turn out to be
    // invalid.
    const bool onlyOpen =
        ReportPrompts::askOption(dialogs, QStringLiteral("Listar apenas Não Conciliados?"));

    const auto startDate = Values::parseDate(start);
    const auto endDate = Values::parseDate(end);
    if (!startDate || !endDate) {
        dialogs.showMessage(ReportPrompts::invalidDateMessage());
        return std::nullopt;
    }

    // The account text is wrapped so that it matches as a contains pattern: "12" becomes "%12%".
    const QString pattern = QLatin1Char('%') + account + QLatin1Char('%');
    const bool allAccounts = pattern == QLatin1String("%(Todos)%");
    QString openingText =
        proposedOpening(data, dialogs, allAccounts ? QStringLiteral("%") : pattern, *startDate,
                        allAccounts)
            .text();
    dialogs.askText(QStringLiteral("Saldo Inicial"),
                    QStringLiteral("Informe o saldo inicial do Extrato"), openingText);
    // An answer that does not parse as money stops the run with the number message.
    const auto opening = Money::parseOrZero(openingText);
    if (!opening) {
        dialogs.showMessage(ReportPrompts::invalidNumberMessage());
        return std::nullopt;
    }
    // start and end keep the text as typed, because writeHead and writeOpening echo or compare
    // that text.
    return Parameters{start, end, *startDate, *endDate, pattern, allAccounts, onlyOpen, *opening};
}

// ---------------------------------------------------------------------------------
// The rows

// One movement as the statement lists it.
struct MovementRow {
    QString date;
    QString document;
    // True only when CREDEB equals Sign::Credit; the value itself carries no sign.
    bool credit = false;
    Money value;
    QString history;
    // The CONMOV text, shown as it is in the last column.
    QString reconciled;
};

// The period's movements of the account in date order (movements of one day in the
// order they were entered), with the account's own columns, read once, forward,
// straight from the engine. For an account pattern, the accounts of the movements
// are walked one at a time through the movements' account index and each matching
// account gives its period's range of movements, so a statement of one account of
// twenty costs its own movements and not a pass over every movement of the period.
class MovementRows
{
public:
    // m_st is declared before m_walk, so it is prepared before the walk that wraps it is built.
    MovementRows(Database &db, const Parameters &p, ProgressTask &progress)
        : m_st(db, AccountStatement::listingSql(db.dialect(), p.allAccounts, p.onlyOpen)),
          m_walk(m_st, progress)
    {
        // The placeholders are numbered as listingSql numbers them: the pattern is ?1 only for one
        // account, so the dates are ?1 and ?2 for every account and ?2 and ?3 otherwise, and the
        // reconciliation text follows them as ?3 or ?4.
        int param = 1;
        if (!p.allAccounts)
            m_st.bind(param++, p.pattern);
        m_st.bind(param++, Values::isoFromDate(p.startDate));
        m_st.bind(param++, Values::isoFromDate(p.endDate));
        if (p.onlyOpen)
            m_st.bind(param, QString(Reconciled::No));
        const TableInfo *movements = Schema::table(QStringLiteral("TES310"));
        const TableInfo *accounts = Schema::table(QStringLiteral("TES300"));
        // A column's place in the result row is its place in its table plus the offset of the
        // columns listed before that table.
        const auto column = [](const TableInfo *table, const char *name, int offset) {
            return offset + table->indexOf(QLatin1String(name));
        };
        // The result lists every TES310 column and then every TES300 column. If TES310 has 10
        // columns, TES300's column 1 is read at 11.
        const int after = int(movements->columns.size());
        m_numcon = column(accounts, "NUMCON", after);
        m_descon = column(accounts, "DESCON", after);
        m_datmov = column(movements, "DATMOV", 0);
        m_doclan = column(movements, "DOCLAN", 0);
        m_credeb = column(movements, "CREDEB", 0);
        m_vlrmov = column(movements, "VLRMOV", 0);
        m_hismov = column(movements, "HISMOV", 0);
        m_conmov = column(movements, "CONMOV", 0);
        // One kind per result column, in result order, so the walk reads each value by the kind of
        // its column.
        m_kinds.reserve(after + accounts->columns.size());
        for (const TableInfo *table : {movements, accounts})
            for (const ColumnInfo &c : table->columns)
                m_kinds.append(c.kind);
        // Looks at the first row before any next(), so firstAccount has an account to show;
        // writePage asks for it before it reads the movements.
        m_walk.peek();
    }

    // The account of the first movement, "NUMCON - DESCON", escaped; " - " without one.
    QString firstAccount() const
    {
        // With no movement in the period, the head shows just the separator. Over every account,
        // the head names only the first movement's account.
        if (!m_walk.onRow())
            return QStringLiteral(" - ");
        return escape(text(m_numcon)) + QStringLiteral(" - ") + escape(text(m_descon));
    }

    bool next(MovementRow &row)
    {
        if (!m_walk.next())
            return false;
        row.credit = text(m_credeb) == credit;
        // A movement value that is missing or unreadable counts as zero in the running balance.
        row.value = m_walk.money(m_vlrmov, m_kinds[m_vlrmov]).value_or(Money());
        row.date = text(m_datmov);
        row.document = text(m_doclan);
        row.history = text(m_hismov);
        row.reconciled = text(m_conmov);
        return true;
    }

private:
    QString text(int column) const { return m_walk.text(column, m_kinds[column]); }

    SqlStatement m_st;
    StatementWalk m_walk;
    QVector<ColumnKind> m_kinds;
    // Result column positions, set once in the constructor from the schema.
    int m_numcon, m_datmov, m_doclan, m_credeb, m_vlrmov, m_hismov, m_conmov, m_descon;
};

// ---------------------------------------------------------------------------------
// The page

// The title, the account, the period and the table's heading row.
void writeHead(PageWriter &out, const Parameters &p, const QString &account)
{
    // The account arrives already escaped from firstAccount; the period texts are escaped here.
    out << QStringLiteral("<head>") << QStringLiteral("</head>")
        << QStringLiteral("<body lang=PT-BR>")
        << QStringLiteral("<Font Size = 2>Sistema Tavro Finanças 1 </Font>")
        << QStringLiteral("<HR>  ") << QStringLiteral("<Font Size = 5 > ")
        << QStringLiteral("<B><U>  ") << QStringLiteral("Extrato de Conta  ")
        << QStringLiteral("</B></U> ") << QStringLiteral("</Font> ") << QStringLiteral("<BR> ")
        << QStringLiteral("<BR> ") << QStringLiteral("<Font Size = 3 ><B>Conta:</B></Font>  ")
        << QStringLiteral("<Font Size = 3 >  ")
        << QStringLiteral("<!---  Nome da Conta a Ser lista -->  ") << account;
    out << QStringLiteral("</Font>  ") << QStringLiteral("<BR><BR>  ")
        << QStringLiteral("<Font Size = 3><B>Período:</B>  ")
        << QStringLiteral("<!---  Período Inicial --> ") << escape(p.start)
        << QStringLiteral("<B>&nbsp;a&nbsp;</B>  ") << QStringLiteral("<!---  Período Final --> ")
        << escape(p.end) << QStringLiteral("</Font> ");
    // The filter line appears only when the listing leaves reconciled movements out.
    if (p.onlyOpen)
        out << QStringLiteral("<BR>")
            << QStringLiteral("<B>Filtro:</B> Apenas Movimentos Não Conciliados");

    out << QStringLiteral("<!-- Tabela do Extrato - CABEÇALHO --> ")
        << QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=1100>   ")
        << QStringLiteral("<!-- Linha Do Cabeçalho -->  ") << QStringLiteral(" <tr> ")
        << QStringLiteral("   <td width=86 valign=top > ")
        << QStringLiteral("   &nbsp;<B><U>Data</U></B> ") << QStringLiteral("   </td>   ")
        << QStringLiteral("   <td width=98 valign=top >  ")
        << QStringLiteral("   &nbsp;<B><U>Documento</U></B> ") << QStringLiteral("   </td>   ")
        << QStringLiteral("   <td width=94 valign=top align=Center >  ")
        << QStringLiteral("   &nbsp;<B><U>Valor</U></B> ") << QStringLiteral("   </td>  ")
        << QStringLiteral("   <td width=41 valign=top align=Center > ")
        << QStringLiteral("   <B><U>C/D</U></B> ") << QStringLiteral("   </td>   ")
        << QStringLiteral("   <td width=246 valign=top >  ")
        << QStringLiteral("   &nbsp;<B><U>Histórico</U></B>  ") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=95 valign=top align=Center> ")
        << QStringLiteral("   &nbsp;<B><U>Saldo</U></B>   ") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=41 valign=top align=Center >  ")
        << QStringLiteral("   <B><U>C/D</U></B>  ") << QStringLiteral("   </td>  ")
        << QStringLiteral("   <td width=30 valign=top align=Center >  ")
        << QStringLiteral("   <B><U>C</U></B>  ") << QStringLiteral("   </td>  ")
        << QStringLiteral(" </tr>  ");
}

// The opening balance row; the default start dates it with itself.
void writeOpening(PageWriter &out, const Parameters &p)
{
    // The typed start is compared as text. Only the exact default keeps itself; "1/1/1950", or a
    // start on the 5th of a month, dates the row the day before the start.
    const QString openingDate = p.start == QLatin1String("01/01/1950")
                                    ? p.start
                                    : Values::formatDate(p.startDate.addDays(-1));
    out << QStringLiteral("<!-- Linha Do Saldo Inicial --> ") << QStringLiteral("  <tr>")
        << QStringLiteral("   <td width=86 valign=top >")
        << QStringLiteral("   <!-- Data Inicial do Saldo -->") << QStringLiteral("   &nbsp;<B>")
        << openingDate << QStringLiteral("   </B>") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=98 valign=top > ") << QStringLiteral("   &nbsp;")
        << QStringLiteral("   </td>") << QStringLiteral("   <td width=94 valign=top >")
        << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center >")
        << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=246 valign=top >")
        << QStringLiteral("   &nbsp;<B>Saldo Inicial</B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=95 valign=top align=right>")
        << QStringLiteral("   <!-- Valor do Saldo Inicial -->");
    appendBalance(out, p.opening);
    out << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center >");
    appendBalanceMark(out, p.opening);
    out << QStringLiteral("   </td>") << QStringLiteral("   <td width=30 valign=top align=Center >")
        << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>") << QStringLiteral(" </tr>");
}

// One movement with the balance after it.
void writeMovement(PageWriter &out, const MovementRow &row, Money balance)
{
    out << QStringLiteral("<!-- Linha de Lançamentos --> ") << QStringLiteral("  <tr>")
        << QStringLiteral("   <td width=86 valign=top >")
        << QStringLiteral("   <!-- Data do Lançamento -->") << QStringLiteral("   &nbsp;")
        << escape(row.date) << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=98 valign=top >")
        << QStringLiteral("    <!-- Documento -->") << QStringLiteral("   &nbsp;")
        << escape(row.document) << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=94 valign=top align=right>")
        << QStringLiteral("   <!-- Valor -->");
    // The amount is always shown unsigned; a debit is set in red and marked D in the next cell.
    if (row.credit)
        out << ReportHtml::amount(row.value);
    else
        out << redOpen << ReportHtml::amount(row.value) << redClose;
    out << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center >")
        << QStringLiteral("   <!-- C/D -->")
        << (row.credit ? QStringLiteral("C") : QStringLiteral("D")) << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=246 valign=top >  ")
        << QStringLiteral("   <!-- Historico -->") << QStringLiteral("   &nbsp;")
        << escape(row.history) << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=95 valign=top align=right>")
        << QStringLiteral("   <!-- Saldo Atual-->");
    appendBalance(out, balance);
    out << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center >")
        << QStringLiteral("   <!-- C/D -->") << QStringLiteral("   &nbsp;");
    appendBalanceMark(out, balance);
    out << QStringLiteral("   </td>") << QStringLiteral("   <td width=30 valign=top align=Center >")
        << escape(row.reconciled) << QStringLiteral("   </td>") << QStringLiteral(" </tr>");
}

// The whole page, the movements written as they are read, with the running balance.
void writePage(PageWriter &out, const Parameters &p, MovementRows &rows)
{
    // The head comes first and needs firstAccount, which relies on the rows being peeked in the
    // constructor.
    writeHead(out, p, rows.firstAccount());
    writeOpening(out, p);
    // The running balance starts at the confirmed opening. Each credit adds and each debit
    // subtracts, so 100, then a credit of 50 and a debit of 30, shows 150 and then 120.
    Money balance = p.opening;
    MovementRow row;
    while (rows.next(row)) {
        balance += row.credit ? row.value : -row.value;
        writeMovement(out, row, balance);
    }
    out << ReportHtml::footer();
}

// Reads the movements of the answers and writes their page.
void write(PageWriter &out, MainDatasets &data, const Parameters &p)
{
    // The progress lives for the whole read and write, since the rows are read while the page is
    // written.
    ProgressTask progress(QStringLiteral("Gerando relatório…"), QStringLiteral("Extrato de Conta"));
    MovementRows rows(data.database(), p, progress);
    writePage(out, p, rows);
    // The movement object is the transfer's insert too: leave it ready for that,
    // before its controls are back.
    data.ADOQuery_TES310->setSql(MainDatasets::movementInsertSql());
    data.ADOQuery_TES310->setParamText(QStringLiteral("pEMICHE"), QString());
}

} // namespace

namespace AccountStatement {

// Without a dialect, the SQLite form is given.
QString listingSql(bool allAccounts, bool onlyOpen)
{
    return listingSql(Dialect::sqlite(), allAccounts, onlyOpen);
}

QString listingSql(const Dialect &d, bool allAccounts, bool onlyOpen)
{
    // Servers get the same listing built from the dialect's column list, join, LIKE and parameter
    // forms.
    if (!d.isSqlite()) {
        const QString columns = d.selectAll(
            {QStringLiteral("TES310"), QStringLiteral("TES300")},
            {Schema::table(QStringLiteral("TES310")), Schema::table(QStringLiteral("TES300"))});
        const QString accountsJoin =
            d.joinEquals(QStringLiteral("TES300.NUMCON"), QStringLiteral("TES310.NUMCON"));
        QString sql;
        // Counts placeholders, so the dates follow the pattern when one is bound.
        int n = 1;
        if (allAccounts) {
            sql = QStringLiteral("SELECT %1 FROM TES310 JOIN TES300 ON %2 WHERE ")
                      .arg(columns, accountsJoin);
        } else {
            // The same walk as the file's, through the server's account index, which
            // holds the numbers in lower case: the pattern is matched against each
            // account once, not against every movement of the period.
            const QString key = d.joinOperand(QStringLiteral("NUMCON"));
            // Each step of CONTA takes the least account number above the last one, until the
            // subquery gives NULL. The final NULL row joins no movement, and only numbers that
            // LIKE accepts reach the join.
            sql =
                QStringLiteral("WITH RECURSIVE CONTA(NUMERO) AS (SELECT MIN(%2) FROM TES310 "
                               "UNION ALL SELECT (SELECT MIN(%2) FROM TES310 WHERE %2 > "
                               "CONTA.NUMERO) FROM CONTA WHERE CONTA.NUMERO IS NOT NULL) "
                               "SELECT %1 FROM CONTA JOIN TES310 ON %3 = CONTA.NUMERO JOIN "
                               "TES300 ON %4 WHERE %5 AND ")
                    .arg(columns, key, d.joinOperand(QStringLiteral("TES310.NUMCON")), accountsJoin,
                         d.like(QStringLiteral("CONTA.NUMERO"), ColumnKind::Text,
                                d.param(n++, ColumnKind::Text)));
        }
        // With every account n is still 1, so the dates are ?1 and ?2; after a pattern they are ?2
        // and ?3.
        sql += QStringLiteral("TES310.DATMOV >= %1 AND TES310.DATMOV <= %2")
                   .arg(d.param(n, ColumnKind::Date), d.param(n + 1, ColumnKind::Date));
        if (onlyOpen)
            sql += QStringLiteral(" AND ") +
                   d.textEquals(QStringLiteral("TES310.CONMOV"), d.param(n + 2, ColumnKind::Text));
        // Orders by date, then by the movement's rowid for entry order within a day, then by the
        // account row when more than one account matches.
        return sql + QStringLiteral(" ORDER BY TES310.DATMOV, TES310.rowid, TES300.rowid");
    }
    // The accounts are told apart as the movements' account index tells them:
    // numbers that differ only in ASCII case are one step, which the pattern cannot
    // tell apart anyway. Each matching account then gives its period's range.
    const QString accounts = QStringLiteral(
        "WITH RECURSIVE CONTA(NUMERO) AS (SELECT MIN(NUMCON COLLATE NOCASE) FROM TES310 "
        "UNION ALL SELECT (SELECT MIN(NUMCON COLLATE NOCASE) FROM TES310 WHERE NUMCON "
        "COLLATE NOCASE > CONTA.NUMERO) FROM CONTA WHERE CONTA.NUMERO IS NOT NULL) "
        "SELECT TES310.*, TES300.* FROM CONTA JOIN TES310 ON TES310.NUMCON = CONTA.NUMERO "
        "COLLATE NOCASE JOIN TES300 ON TES300.NUMCON COLLATE NOCASE = TES310.NUMCON "
        "WHERE CONTA.NUMERO LIKE ?1 AND TES310.DATMOV >= ?2 AND TES310.DATMOV <= ?3");
    // Over every account, no CONTA walk is needed; the accounts join case-blind on the number.
    QString sql = allAccounts
                      ? QStringLiteral("SELECT TES310.*, TES300.* FROM TES310, TES300 WHERE "
                                       "TES310.DATMOV >= ?1 AND TES310.DATMOV <= ?2 AND "
                                       "TES300.NUMCON COLLATE NOCASE = TES310.NUMCON")
                      : accounts;
    // The reconciliation compares blind to case and accents, as every condition does.
    if (onlyOpen)
        sql += allAccounts ? QStringLiteral(" AND TES310.CONMOV COLLATE VODIRI = ?3")
                           : QStringLiteral(" AND TES310.CONMOV COLLATE VODIRI = ?4");
    return sql + QStringLiteral(" ORDER BY TES310.DATMOV, TES310.rowid, TES300.rowid");
}

QString fileName()
{
    return QStringLiteral("Extrato_Conta.html");
}

// Returns the lines without writing any file, or nullopt when an answer stopped the run.
std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs)
{
    const auto p = askParameters(data, dialogs);
    if (!p)
        return std::nullopt;
    QStringList lines;
    PageWriter out(lines);
    write(out, data, *p);
    return lines;
}

// The questions come before the file is published; if an answer stops the run, no file is written.
void run(MainDatasets &data, Dialogs &dialogs)
{
    const auto p = askParameters(data, dialogs);
    if (!p)
        return;
    // The page goes straight into the file as the movements are read.
    ReportFile::publish(fileName(), dialogs, [&](PageWriter &out) { write(out, data, *p); });
}

} // namespace AccountStatement
