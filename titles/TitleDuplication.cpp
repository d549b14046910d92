#include "titles/TitleDuplication.h"

#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/QueryDataset.h"
#include "db/Schema.h"
#include "db/TableDataset.h"
#include "db/UserError.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"

#include <QList>
#include <QPair>

#include <limits>

namespace {

QDate dueDateOf(const QString &text)
{
    const std::optional<QDate> date = Values::parseDate(text);
    if (!date)
        throw UserError(QStringLiteral("\"%1\" não é uma data de vencimento válida. Utilize "
                                       "DD/MM/AAAA.")
                            .arg(text));
    return *date;
}

// A whole number as the prompts and the page take it; `what` names it in the message.
qint64 wholeNumber(const QString &text, const QString &what)
{
    const std::optional<qint64> value = Values::parseInteger(text);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        throw UserError(
            QStringLiteral("\"%1\" não é um número inteiro válido para %2.").arg(text, what));
    return *value;
}

// Every value the generator will store is checked against its column before the
// first insert, so that a bad date or amount on the page never leaves half of the
// parcels written. The message names the field as the page labels it.
void checkGeneratorValues(const TitleEditorTexts &t)
{
    const TableInfo *cre = Schema::table(QStringLiteral("CRE200"));
    const QList<QPair<const char *, const QString *>> values = {
        {"DATEMI", &t.DATEMI}, {"VLRTIT", &t.VLRTIT},  {"DATVEN", &t.DATVEN}, {"DATPRO", &t.DATPRO},
        {"JURDIA", &t.JURDIA}, {"VLRJUR", &t.VLRJUR},  {"VLRMUL", &t.VLRMUL}, {"VLRABT", &t.VLRABT},
        {"DATBAI", &t.DATBAI}, {"VLRREC", &t.settled}, {"DATMOV", &t.DATMOV}, {"NUMNFE", &t.NUMNFE},
    };
    for (const auto &[column, text] : values)
        Dataset::storageValue(*text, cre->columns[cre->indexOf(QLatin1String(column))]);
}

// An empty editor stores no value, as a post from the page does.
void setParam(QueryDataset &query, const char *name, const QString &text)
{
    if (text.isEmpty())
        query.setParamValue(QLatin1String(name), QVariant());
    else
        query.setParamText(QLatin1String(name), text);
}

// A currency parameter holds four decimals, as the currency type does: "33,333333"
// goes in as 33,3333. The text was checked before the first insert.
void setCurrencyParam(QueryDataset &query, const char *name, const QString &text)
{
    const std::optional<Money> amount = Money::parse(text);
    setParam(query, name, amount ? amount->text() : text);
}

void insertParcel(QueryDataset &query, const QString &number, qint64 instalment,
                  const TitleEditorTexts &t)
{
    setParam(query, "pNUMTIT", number);
    setParam(query, "pCNPCPF", t.CNPCPF);
    setParam(query, "pDATEMI", t.DATEMI);
    setCurrencyParam(query, "pVLRTIT", t.VLRTIT);
    setParam(query, "pDATVEN", t.DATVEN);
    setParam(query, "pDATPRO", t.DATPRO);
    // The interest per day is a rate of the value, kept to its 15 digits.
    setParam(query, "pJURDIA", t.JURDIA);
    setCurrencyParam(query, "pVLRJUR", t.VLRJUR);
    setCurrencyParam(query, "pVLRMUL", t.VLRMUL);
    setCurrencyParam(query, "pVLRABT", t.VLRABT);
    setParam(query, "pOBSTIT", t.OBSTIT);
    setParam(query, "pTIPTIT", t.TIPTIT);
    setParam(query, "pSITTIT", t.SITTIT);
    setParam(query, "pDATBAI", t.DATBAI);
    setCurrencyParam(query, "pVLRBAI", t.settled);
    setParam(query, "pNUMCON", t.NUMCON);
    setParam(query, "pDOCLAN", t.DOCLAN);
    setParam(query, "pDATMOV", t.DATMOV);
    setParam(query, "pDTNEMI", t.DATMOV);
    setParam(query, "pNUMNFE", t.NUMNFE);
    setParam(query, "pNUMPAR", QString::number(instalment));
    query.execSql();
}

// The new rows show up on the receivables page; a record the user is still typing
// is not posted behind their back, so it then waits for the next refresh.
void rereadReceivables(TableDataset &table)
{
    if (!table.isEditing())
        table.refresh();
}

} // namespace

QString parcelInsertSql()
{
    return QStringList{
        QStringLiteral("INSERT INTO CRE200"),
        QStringLiteral("(NUMTIT, CNPCPF, DATEMI, VLRTIT, DATVEN, DATPRO, JURDIA,"),
        QStringLiteral(" VLRJUR, VLRMUL, VLRABT, OBSTIT, TIPTIT, SITTIT, DATBAI,"),
        QStringLiteral(" VLRREC, NUMCON, DOCLAN, DATMOV, DTNEMI, NUMNFE, NUMPAR)"),
        QStringLiteral(" VALUES "),
        QStringLiteral("(:pNUMTIT, :pCNPCPF, :pDATEMI, :pVLRTIT, :pDATVEN, :pDATPRO, :pJURDIA,"),
        QStringLiteral(" :pVLRJUR, :pVLRMUL, :pVLRABT, :pOBSTIT, :pTIPTIT, :pSITTIT, :pDATBAI,"),
        QStringLiteral(" :pVLRBAI, :pNUMCON, :pDOCLAN, :pDATMOV, :pDTNEMI, :pNUMNFE, :pNUMPAR)"),
    }
        .join(QLatin1Char('\n'));
}

void duplicateTitle(TableDataset &titles, TitleKind kind, const TitleEditorTexts &shown,
                    Dialogs &dialogs)
{
    const bool yes = dialogs.askYesNo(QStringLiteral("Duplicar"),
                                      QStringLiteral("Deseja duplicar o título atual?"));

    // The defaults are prepared before the answer is looked at: a title whose due
    // date or instalment cannot be read is reported even when the user said No.
    QString dueDate = Values::formatDate(dueDateOf(shown.DATVEN));
    QString number = shown.NUMTIT;
    QString instalment = QStringLiteral("1");
    if (!shown.NUMPAR.isEmpty())
        instalment = QString::number(
            wholeNumber(shown.NUMPAR, QStringLiteral("a parcela da NF de origem")) + 1);

    if (!yes)
        return;

    // Cancel on any prompt is the user changing their mind: nothing is stored.
    if (!dialogs.askText(QStringLiteral("Novo Título"),
                         QStringLiteral("Qual o número do novo Título:"), number) ||
        !dialogs.askText(QStringLiteral("Data de Vencimento"),
                         QStringLiteral("Confirme a data de Vencimento:"), dueDate) ||
        !dialogs.askText(QStringLiteral("Parcela"),
                         QStringLiteral("Número da Parcela da NF de Origem:"), instalment))
        return;

    QString invoiceNumber;
    if (!shown.NUMNFE.isEmpty())
        invoiceNumber =
            QString::number(wholeNumber(shown.NUMNFE, QStringLiteral("a NF de origem")));

    titles.insert();
    titles.setFieldText(QStringLiteral("NUMTIT"), number);
    titles.setFieldText(QStringLiteral("CNPCPF"), shown.CNPCPF);
    titles.setFieldText(QStringLiteral("DATEMI"), shown.DATEMI);
    titles.setFieldText(QStringLiteral("VLRTIT"), shown.VLRTIT);
    titles.setFieldText(QStringLiteral("DATVEN"), dueDate);
    // The extended due date of a copy starts equal to its due date.
    titles.setFieldText(QStringLiteral("DATPRO"), dueDate);
    titles.setFieldText(QStringLiteral("JURDIA"), shown.JURDIA);
    titles.setFieldText(QStringLiteral("VLRJUR"), shown.VLRJUR);
    titles.setFieldText(QStringLiteral("VLRMUL"), shown.VLRMUL);
    titles.setFieldText(QStringLiteral("VLRABT"), shown.VLRABT);
    titles.setFieldText(QStringLiteral("OBSTIT"), shown.OBSTIT + QStringLiteral(" Duplicado de [") +
                                                      shown.NUMTIT + QLatin1Char(']'));
    titles.setFieldText(QStringLiteral("TIPTIT"), shown.TIPTIT);
    titles.setFieldText(QStringLiteral("SITTIT"), shown.SITTIT);
    if (kind == TitleKind::Payable)
        titles.setFieldText(QStringLiteral("CLAGAS"), shown.CLAGAS);
    // Without an invoice date the copy has no invoice of origin at all: neither its
    // number nor the instalment confirmed above. A date without a number stores no
    // number.
    if (!shown.DATMOV.isEmpty()) {
        titles.setFieldText(QStringLiteral("DATMOV"), shown.DATMOV);
        titles.setFieldText(QStringLiteral("NUMNFE"), invoiceNumber);
        titles.setFieldText(QStringLiteral("NUMPAR"), instalment);
    }
    titles.post();
}

namespace {
constexpr qint64 maxParcels = 1000;
}

void generateParcels(MainDatasets &data, const TitleEditorTexts &receivable, Dialogs &dialogs)
{
    QString fixedPart;
    QString countText;
    QString startText;
    if (!dialogs.askText(QStringLiteral("Parte Fixa do título"),
                         QStringLiteral("Parte fixa que terão os Títulos:"), fixedPart))
        return;
    if (!dialogs.askText(QStringLiteral("Quantidade de Parcelas"),
                         QStringLiteral("Digite o numero de Parcelas a serem Duplicadas:"),
                         countText))
        return;
    if (!dialogs.askText(QStringLiteral("Parcela Inicial"),
                         QStringLiteral("Digite o numero de Parcela Inicial:"), startText))
        return;

    const qint64 count = wholeNumber(countText, QStringLiteral("a quantidade de parcelas"));
    const qint64 start = wholeNumber(startText, QStringLiteral("a parcela inicial"));
    // A slip of the finger (an extra zero or two) must not start hours of copies.
    if (count > maxParcels)
        throw UserError(QStringLiteral("Quantidade de parcelas muito grande: %1. Informe no "
                                       "máximo %2 parcelas por vez.")
                            .arg(count)
                            .arg(maxParcels));
    const qint64 last = start + count;

    // The existence test runs on a statement of its own, so that the receivables
    // page stays on the title being copied and every parcel copies the same title.
    QueryDataset existing(data.database());
    existing.setSql(QStringLiteral("SELECT NUMTIT FROM CRE200 WHERE NUMTIT = :pNUMTIT"));

    QueryDataset &insert = *data.ADOQuery_CRE200;
    int inserted = 0;
    try {
        for (qint64 n = start + 1; n <= last; ++n) {
            const QString number = fixedPart + QLatin1Char('/') + QString::number(n);
            // The test and the insert share one write transaction, so a second copy
            // of the program cannot slip the same number in between.
            Database &db = data.database();
            db.beginImmediate();
            try {
                existing.close();
                existing.setParamText(QStringLiteral("pNUMTIT"), number);
                existing.open();
                const bool exists = !existing.isEmpty();
                existing.close();
                if (!exists) {
                    if (inserted == 0) {
                        checkGeneratorValues(receivable);
                        insert.close();
                        insert.setSql(parcelInsertSql());
                    }
                    insertParcel(insert, number, n, receivable);
                }
                db.commit();
                if (!exists)
                    ++inserted;
            } catch (...) {
                db.rollback();
                throw;
            }
        }
    } catch (...) {
        // The parcels written before the refused one stay; let the page see them.
        if (inserted > 0) {
            try {
                rereadReceivables(*data.ADOTable_CRE200);
            } catch (...) {
                // The refused insert is what the user must read about.
            }
        }
        throw;
    }
    if (inserted > 0)
        rereadReceivables(*data.ADOTable_CRE200);
}
