/*
 * Maps each label of the title search list to the SQL statement it runs, for receivables or
 * payables. The receivables table is written out by hand. The payables table is derived from it
 * once by renaming the table and adding the expense-class choice. The choice list and the
 * statement lookup both read the same table, so a label and its statement can only change
 * together. A search looks up the statement for the chosen label and hands it, with both texts, to
 * ContainsSearch.
 */
#include "titles/TitleSearch.h"

#include "db/ContainsSearch.h"
#include "db/QueryDataset.h"

#include <QList>
#include <QPair>

namespace {

using Entry = QPair<QString, QString>; // choice, statement

// This label's statement has no parameter, so it lists every title.
const QString All = QStringLiteral("(TODOS)");

// Written for CRE200; the payables statements are the same texts on CAP100.
const QList<Entry> &receivableEntries()
{
    // The order here is the order the choices are offered in. Every label that contains " E " has
    // a statement with both :Param1 and :Param2.
    static const QList<Entry> entries = {
        {All, QStringLiteral("SELECT * FROM CRE200")},
        {QStringLiteral("TITULO"),
         QStringLiteral("SELECT * FROM CRE200 WHERE NUMTIT LIKE :Param1")},
        {QStringLiteral("CNPJCPF"),
         QStringLiteral("SELECT * FROM CRE200 WHERE CNPCPF LIKE :Param1")},
        {QStringLiteral("NOME"),
         QStringLiteral("SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND "
                        "PES085.NOMEMP LIKE :Param1")},
        {QStringLiteral("TIPO"), QStringLiteral("SELECT * FROM CRE200 WHERE TIPTIT LIKE :Param1")},
        {QStringLiteral("SITUAÇÃO"),
         QStringLiteral("SELECT * FROM CRE200 WHERE SITTIT LIKE :Param1")},
        {QStringLiteral("DATA EMISSÃO"),
         QStringLiteral("SELECT * FROM CRE200 WHERE DATEMI LIKE :Param1")},
        {QStringLiteral("DATA VENCIMENTO"),
         QStringLiteral("SELECT * FROM CRE200 WHERE DATVEN LIKE :Param1")},
        {QStringLiteral("VENCIMENTO PRORROGADO"),
         QStringLiteral("SELECT * FROM CRE200 WHERE DATPRO LIKE :Param1")},
        {QStringLiteral("DATA BAIXA"),
         QStringLiteral("SELECT * FROM CRE200 WHERE DATBAI LIKE :Param1")},
        {QStringLiteral("CNPJCPF E DATA VENCIMENTO"),
         QStringLiteral("SELECT * FROM CRE200 WHERE CNPCPF LIKE :Param1 AND DATVEN LIKE :Param2")},
        {QStringLiteral("CNPJCPF E VENCIMENTO PRORROGADO"),
         QStringLiteral("SELECT * FROM CRE200 WHERE CNPCPF LIKE :Param1 AND DATPRO LIKE :Param2")},
        {QStringLiteral("NOME E DATA VENCIMENTO"),
         QStringLiteral("SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND "
                        "PES085.NOMEMP LIKE :Param1 AND DATVEN LIKE :Param2")},
        {QStringLiteral("NOME E VENCIMENTO PRORROGADO"),
         QStringLiteral("SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND "
                        "PES085.NOMEMP LIKE :Param1 AND DATPRO LIKE :Param2")},
        {QStringLiteral("SITUAÇÃO E DATA VENCIMENTO"),
         QStringLiteral("SELECT * FROM CRE200 WHERE SITTIT LIKE :Param1 AND DATVEN LIKE :Param2")},
        {QStringLiteral("SITUAÇÃO E VENCIMENTO PRORROGADO"),
         QStringLiteral("SELECT * FROM CRE200 WHERE SITTIT LIKE :Param1 AND DATPRO LIKE :Param2")},
        {QStringLiteral("CNPJCPF E DATA BAIXA"),
         QStringLiteral("SELECT * FROM CRE200 WHERE CNPCPF LIKE :Param1 AND DATBAI LIKE :Param2")},
        {QStringLiteral("NOME E DATA BAIXA"),
         QStringLiteral("SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND "
                        "PES085.NOMEMP LIKE :Param1 AND DATBAI LIKE :Param2")},
    };
    return entries;
}

const QList<Entry> &payableEntries()
{
    // The lambda runs only on the first call; later calls reuse the built list. The payables list
    // therefore has one entry more than the receivables list.
    static const QList<Entry> entries = [] {
        QList<Entry> out;
        // The match on "DATA BAIXA" is exact, so the combined labels ending in DATA BAIXA do not
        // add GASTO again.
        for (const Entry &e : receivableEntries()) {
            // The expense class exists on payables only; it comes after the dates of
            // the title and before the settlement date.
            if (e.first == QLatin1String("DATA BAIXA"))
                out.append({QStringLiteral("GASTO"),
                            QStringLiteral("SELECT * FROM CAP100 WHERE CLAGAS LIKE :Param1")});
            QString statement = e.second;
            // Every occurrence is replaced, including the qualified CRE200.CNPCPF in the joins;
            // PES085 is left as it is.
            statement.replace(QLatin1String("CRE200"), QLatin1String("CAP100"));
            out.append({e.first, statement});
        }
        return out;
    }();
    return entries;
}

const QList<Entry> &entries(TitleKind kind)
{
    // Any kind other than Receivable reads the payables table.
    return kind == TitleKind::Receivable ? receivableEntries() : payableEntries();
}

} // namespace

QStringList titleSearchChoices(TitleKind kind)
{
    QStringList out;
    for (const Entry &e : entries(kind))
        out << e.first;
    return out;
}

// The first entry whose label matches exactly wins. An unknown label gives an empty QString.
QString titleSearchStatement(TitleKind kind, const QString &choice)
{
    for (const Entry &e : entries(kind))
        if (e.first == choice)
            return e.second;
    return QString();
}

// The test is on the label text with its spaces, so a single-field label such as SITUAÇÃO, which
// holds no " E ", counts as one field.
bool isTwoFieldChoice(const QString &choice)
{
    return choice.contains(QLatin1String(" E "));
}

void runTitleSearch(QueryDataset &query, TitleKind kind, const QString &choice,
                    const QString &text1, const QString &text2)
{
    // Only the two-field choices have a second parameter.
    ContainsSearch::run(query, choice, titleSearchStatement(kind, choice), {text1, text2});
}
