#include "reports/TitlesReport.h"

#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/UserError.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"

#include <array>

using ReportHtml::amount;
using ReportHtml::escape;

namespace {

const QString redOpen = QStringLiteral("   <Font Color = \"RED\">");
const QString redClose = QStringLiteral("   </Font>");
const QString space = QStringLiteral("   &nbsp;");

struct ClassCode {
    const char *clagas;
    const char *code;
    const char *legend;
};

constexpr std::array<ClassCode, 9> classCodes{{
    {"Custo Operacional (Direto)", "CO", "CO - Custo Operacional (Direto)"},
    {"Impostos", "IM", "IM - Impostos"},
    {"Custos Fixos (Indiretos)", "CF", "CF - Custos Fixos (Indiretos)"},
    {"Despesas com Pessoal", "DP", "DP - Despesas com Pessoal "},
    {"Despesas Comerciais", "DC", "DC - Despesas Comerciais"},
    {"Despesas Administrativas", "DA", "DA - Despesas Administrativas "},
    {"Despesas Financeiras", "DF", "DF - Despesas Financeiras "},
    {"Retiradas de Sócios", "RS", "RS - Retiradas de Sócios "},
    {"Investimentos e Aplicações", "IA", "IA - Investimentos e Aplicações "},
}};

QString classCode(const QString &clagas)
{
    static const auto names = [] {
        std::array<std::pair<QString, QString>, classCodes.size()> out;
        for (std::size_t i = 0; i < classCodes.size(); ++i)
            out[i] = {QString::fromUtf8(classCodes[i].clagas),
                      QString::fromUtf8(classCodes[i].code)};
        return out;
    }();
    for (const auto &[name, code] : names)
        if (clagas == name)
            return code;
    return QString();
}

// A cell: its opening line, a blank, its comment and its content.
void appendCell(QStringList &out, const QString &opening, const QString &comment,
                const QStringList &content)
{
    out << opening << space << comment << content << QStringLiteral("   </td>");
}

// The same with one line of content, or with it in red; no list is built per cell.
void appendCell(QStringList &out, const QString &opening, const QString &comment,
                const QString &content)
{
    out << opening << space << comment << content << QStringLiteral("   </td>");
}

void appendRedCell(QStringList &out, const QString &opening, const QString &comment,
                   const QString &content)
{
    out << opening << space << comment << redOpen << content << redClose
        << QStringLiteral("   </td>");
}

// Makes the first row current when it goes, after the controls are back.
class BackToFirst
{
public:
    explicit BackToFirst(Dataset &dataset) : m_dataset(dataset) {}
    ~BackToFirst()
    {
        if (m_dataset.isActive())
            m_dataset.first();
    }
    BackToFirst(const BackToFirst &) = delete;
    BackToFirst &operator=(const BackToFirst &) = delete;

private:
    Dataset &m_dataset;
};

} // namespace

namespace TitlesReport {

QString fileName(TitleKind kind)
{
    return kind == TitleKind::Receivable ? QStringLiteral("Contas_a_Receber.html")
                                         : QStringLiteral("Contas_a_Pagar.html");
}

std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs, TitleKind kind,
                                 const QDate &today)
{
    const bool receivable = kind == TitleKind::Receivable;
    const QString table = TitleKinds::tableName(kind);
    const QString settled = receivable ? QStringLiteral("Recebido") : QStringLiteral("Pago");
    const QString none =
        QStringLiteral(", deixar (Todos) quando não desejar utilizar nenhum filtro:");

    const bool byName = ReportPrompts::askOption(
        dialogs, receivable ? QStringLiteral("Ordenar por Nome do Cliente?")
                            : QStringLiteral("Ordenar por Nome do Fornecedor?"));
    const auto period = ReportPrompts::askPeriod(dialogs, QStringLiteral("01/01/1950"),
                                                 QStringLiteral("01/01/2900"), true);
    if (!period)
        return std::nullopt;
    const auto type = ReportPrompts::askFilter(
        dialogs, QStringLiteral("Filtro Tipo de Título"),
        QStringLiteral("Informe o tipo de título [Real, Previsão]") + none);
    ReportPrompts::TextFilter expense;
    if (!receivable)
        expense =
            ReportPrompts::askFilter(dialogs, QStringLiteral("Filtro Tipo de Gasto"),
                                     QStringLiteral("Informe o tipo de gasto para Filtro") + none);
    const auto situation = ReportPrompts::askFilter(
        dialogs, QStringLiteral("Filtro Tipo de Situação"),
        receivable ? QStringLiteral("Informe o tipo de Situação [Aberto, Recebido, Substituido, "
                                    "Cancelado, Protestado]") +
                         none
                   : QStringLiteral("Informe o tipo de Situação [Aberto, Pago, Cancelado, "
                                    "Protestado]") +
                         none);

    // Conditions in the order type, class, situation, period; parameters alike.
    QStringList conditions;
    QStringList params;
    if (type.active) {
        conditions << QStringLiteral("TIPTIT LIKE :Param%1");
        params << type.pattern;
    }
    if (expense.active) {
        conditions << (type.active ? QStringLiteral("CLAGAS like :Param%1")
                                   : QStringLiteral("CLAGAS LIKE :Param%1"));
        params << expense.pattern;
    }
    if (situation.active) {
        conditions << QStringLiteral("SITTIT like :Param%1");
        params << situation.pattern;
    }
    conditions << QStringLiteral("DATVEN >= :Param%1") << QStringLiteral("DATVEN <= :Param%1");
    params << period->start << period->end;
    for (int i = 0; i < conditions.size(); ++i)
        conditions[i] = conditions[i].arg(i + 1);
    const QString sql = QStringLiteral("SELECT * FROM %1, PES085").arg(table) +
                        QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) +
                        QStringLiteral(" AND PES085.CNPCPF = %1.CNPCPF").arg(table) +
                        (byName ? QStringLiteral(" Order By PES085.NOMEMP,DATVEN")
                                : QStringLiteral(" Order By DATVEN"));

    // Cancelled, the run stops here and no page is written.
    ProgressTask progress(QStringLiteral("Gerando relatório…"),
                          receivable ? QStringLiteral("Relatório de Contas a Receber")
                                     : QStringLiteral("Relatório de Contas a Pagar"));
    QueryDataset *q = receivable ? data.ADOQuery_CRE200 : data.ADOQuery_CAP100;
    // The rows are read once, forward, straight from the engine; when the walk ends
    // (or stops on a bad date) the search grid gets the same rows from the start,
    // as after a plain open.
    const BackToFirst rewind(*q);
    ControlsDisabled quiet(*q);
    q->close();
    q->setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        q->setParamText(i, params[i]);
    q->open();

    QStringList out =
        ReportHtml::header(receivable ? QStringLiteral("Relatório de Contas a Receber")
                                      : QStringLiteral("Relatório de Contas a Pagar"));
    const QString by = receivable ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor");
    out << ReportHtml::echoBlock(QStringLiteral("Ordenado"),
                                 QStringLiteral("<!---  Por Data de Vencimento, Por ") + by +
                                     QStringLiteral(" -->"),
                                 byName ? QStringLiteral("Por ") + by
                                        : (receivable ? QStringLiteral("Por data de Vencimento")
                                                      : QStringLiteral("Por Data de Vencimento")))
        << QStringLiteral("<BR>");
    out << ReportHtml::echoBlock(QStringLiteral("Filtro Tipo de Título"),
                                 QStringLiteral("<!---  Tipo: Somente Real, Com Previsões -->"),
                                 type.echo)
        << QStringLiteral("<BR>");
    if (!receivable)
        out << QStringLiteral("<Font Size = 3><B>Filtro Gasto:</B>")
            << QStringLiteral("<!---  Relação de Gastos -->") << expense.echo
            << QStringLiteral("</Font> ") << QStringLiteral("<BR>");
    out << ReportHtml::echoBlock(QStringLiteral("Filtro Situação"),
                                 QStringLiteral("<!---  SITUAÇÃO DO TÍTULO -->"), situation.echo)
        << QStringLiteral("<BR>");
    out << ReportHtml::periodBlock(period->start, period->end);

    out << QStringLiteral("<!-- Tabela do - CABEÇALHO -->")
        << QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=1200>")
        << QStringLiteral("<!-- Linha Do Cabeçalho -->") << QStringLiteral(" <tr>");
    const QString centered100 = QStringLiteral("   <td width=100 valign=Center align=Center>");
    const QString centered180 = QStringLiteral("   <td width=180 valign=Center align=Center>");
    const QString headings[][2] = {
        {QStringLiteral("   <td  width=180 valign=Center >"),
         QStringLiteral("   &nbsp;<B><U>Título</U></B>")},
        {QStringLiteral("   <td width=750 valign=Center >"),
         QStringLiteral("   &nbsp;<B><U>") + by + QStringLiteral("</U></B>")},
        {centered100, QStringLiteral("   &nbsp;<B><U>Vencimento</U></B>")},
        {centered100, QStringLiteral("   &nbsp;<B><U>Dias Atraso</U></B>")},
        {centered180, QStringLiteral("   <B><U>Valor</U></B>")},
        {centered180, QStringLiteral("   <B><U>Juros</U></B>")},
        {centered180, QStringLiteral("   <B><U>Multa</U></B>")},
        {centered180, receivable ? QStringLiteral("   <B><U>Valor<BR>Recebido</U></B>")
                                 : QStringLiteral("   <B><U>Valor<BR>Pago</U></B>")},
        {centered100, QStringLiteral("   &nbsp;<B><U>Tip.</U></B>")},
        {centered100, QStringLiteral("   &nbsp;<B><U>Sit.</U></B>")},
    };
    for (const auto &h : headings)
        out << h[0] << h[1] << QStringLiteral("   </td>");
    if (!receivable)
        out << QStringLiteral("   <td width=40 valign=Center align=Center>")
            << QStringLiteral("   &nbsp;<B><U>Gasto</U></B>") << QStringLiteral("   </td>");
    out << QStringLiteral("</tr>");

    const QString titleCell = QStringLiteral("   <td width=180 valign=top >");
    const QString nameCell = QStringLiteral("   <td width=650 valign=top >");
    const QString dueCell = QStringLiteral("   <td width=100 valign=top align=right>");
    const QString daysCell = QStringLiteral("   <td width=100 valign=top align=Center>");
    const QString amountCell = QStringLiteral("   <td width=180 valign=top align=right>");
    const QString textCell = QStringLiteral("   <td width=100 valign=top >");
    const QString classCell = QStringLiteral("   <td width=40 valign=top >");
    const QString nameComment = receivable ? QStringLiteral("   <!-- CLIENTE -->")
                                           : QStringLiteral("   <!-- Fornecedor -->");
    const QString paidComment = receivable ? QStringLiteral("   <!-- Valor Recebido -->")
                                           : QStringLiteral("   <!-- Valor Pago -->");

    const int numtit = q->requireField(QStringLiteral("NUMTIT"));
    const int nomemp = q->requireField(QStringLiteral("NOMEMP"));
    const int sittit = q->requireField(QStringLiteral("SITTIT"));
    const int datbai = q->requireField(QStringLiteral("DATBAI"));
    const int numcon = q->requireField(QStringLiteral("NUMCON"));
    const int doclan = q->requireField(QStringLiteral("DOCLAN"));
    const int datven = q->requireField(QStringLiteral("DATVEN"));
    const int vlrtit = q->requireField(QStringLiteral("VLRTIT"));
    const int vlrjur = q->requireField(QStringLiteral("VLRJUR"));
    const int vlrmul = q->requireField(QStringLiteral("VLRMUL"));
    const int paid = q->requireField(TitleKinds::settledColumn(kind));
    const int tiptit = q->requireField(QStringLiteral("TIPTIT"));
    const int clagas = receivable ? -1 : q->requireField(QStringLiteral("CLAGAS"));

    Money totalValue, totalInterest, totalFine, totalPaid;
    auto money = [&](int column) {
        // Empty or unreadable, an amount counts as nothing.
        return q->money(column).value_or(Money());
    };
    qint64 rows = 0;
    for (q->first(); !q->eof(); q->next()) {
        progress.step(++rows);
        const QString number = q->fieldText(numtit);
        const QString situationText = q->fieldText(sittit);
        const bool isSettled = situationText == settled;
        const QString dueText = q->fieldText(datven);
        const auto due = Values::parseDate(dueText);
        if (!due)
            throw UserError(QStringLiteral("Título %1: a Data do Vencimento \"%2\" não é uma data "
                                           "válida (DD/MM/AAAA).")
                                .arg(number, dueText));
        QDate from = today;
        QStringList name{escape(q->fieldText(nomemp))};
        if (isSettled) {
            const QString settledText = q->fieldText(datbai);
            const auto settledOn = Values::parseDate(settledText);
            if (!settledOn)
                throw UserError(
                    settledText.isEmpty()
                        ? QStringLiteral("Título %1: está %2, mas a Data da Baixa está vazia; "
                                         "informe a Data da Baixa do título.")
                              .arg(number, situationText)
                        : QStringLiteral("Título %1: a Data da Baixa \"%2\" não é uma data válida "
                                         "(DD/MM/AAAA); corrija a Data da Baixa do título.")
                              .arg(number, settledText));
            from = *settledOn;
            name << QStringLiteral("<hr>")
                 << QStringLiteral("   &nbsp;&nbsp;&nbsp;<b>Data da Baixa:</b>")
                 << escape(settledText) << QStringLiteral("<br>")
                 << QStringLiteral("   &nbsp;&nbsp;&nbsp;<b>Conta:</b>")
                 << escape(q->fieldText(numcon)) << QStringLiteral("   &nbsp;<b>Documento:</b>")
                 << escape(q->fieldText(doclan));
        }
        const Money value = money(vlrtit);
        const Money interest = money(vlrjur);
        const Money fine = money(vlrmul);
        const Money paidValue = money(paid);
        totalValue += value;
        totalInterest += interest;
        totalFine += fine;
        totalPaid += paidValue;
        const QString typeText = q->fieldText(tiptit);

        out << QStringLiteral(" <!-- Linha de Registro -->") << QStringLiteral(" <tr> ");
        appendCell(out, titleCell, QStringLiteral("   <!-- Titulo -->"), escape(number));
        appendCell(out, nameCell, nameComment, name);
        appendCell(out, dueCell, QStringLiteral("   <!-- Vencimento -->"), escape(dueText));
        const qint64 days = from.daysTo(*due);
        if (days < 0)
            appendRedCell(out, daysCell, QStringLiteral("   <!-- Atraso -->"),
                          QString::number(days));
        else
            appendCell(out, daysCell, QStringLiteral("   <!-- Atraso -->"), QString::number(days));
        appendCell(out, amountCell, QStringLiteral("   <!-- Valor -->"), amount(value));
        appendRedCell(out, amountCell, QStringLiteral("   <!-- Juros -->"), amount(interest));
        appendRedCell(out, amountCell, QStringLiteral("   <!-- Multa -->"), amount(fine));
        appendCell(out, amountCell, paidComment, amount(paidValue));
        if (typeText == QLatin1String("Real"))
            appendCell(out, textCell, QStringLiteral("   <!-- Tipo -->"), escape(typeText));
        else
            appendRedCell(out, textCell, QStringLiteral("   <!-- Tipo -->"), escape(typeText));
        appendCell(out, textCell, QStringLiteral("   <!-- Situação -->"), escape(situationText));
        if (!receivable) {
            const QString code = classCode(q->fieldText(clagas));
            appendCell(out, classCell, QStringLiteral("   <!-- Gasto -->"),
                       code.isEmpty() ? QStringList() : QStringList{code});
        }
        out << QStringLiteral(" </tr>");
    }

    out << QStringLiteral(" <!-- Linha de TOTAL -->") << QStringLiteral(" <tr> ");
    appendCell(out, titleCell, QStringLiteral("   <!-- Titulo -->"),
               {QStringLiteral("<b>TOTAL</b>")});
    appendCell(out, nameCell, QStringLiteral("   <!-- Fornecedor -->"), {space});
    appendCell(out, dueCell, QStringLiteral("   <!-- Vencimento -->"), {space});
    appendCell(out, daysCell, QStringLiteral("   <!-- Atraso -->"), {space});
    appendCell(out, amountCell, QStringLiteral("   <!-- Valor -->"), {amount(totalValue)});
    appendRedCell(out, amountCell, QStringLiteral("   <!-- Juros -->"), amount(totalInterest));
    appendRedCell(out, amountCell, QStringLiteral("   <!-- Multa -->"), amount(totalFine));
    appendCell(out, amountCell, QStringLiteral("   <!-- Valor Pago -->"), {amount(totalPaid)});
    appendCell(out, textCell, QStringLiteral("   <!-- Tipo -->"), {space});
    appendCell(out, textCell, QStringLiteral("   <!-- Situação -->"), {space});
    if (!receivable)
        appendCell(out, classCell, QStringLiteral("   <!-- Gasto -->"), {space});
    out << QStringLiteral(" </tr>");

    out << QStringLiteral(" </table>");
    if (!receivable) {
        out << QStringLiteral(" <br>")
            << QStringLiteral(" <b>Legenda da Classificação de Gasto</b>");
        for (const ClassCode &c : classCodes)
            out << QStringLiteral(" <br>") << QString::fromUtf8(c.legend);
    }
    out << QStringLiteral(" </Body>");
    return out;
}

void run(MainDatasets &data, Dialogs &dialogs, TitleKind kind, const QDate &today)
{
    if (const auto lines = build(data, dialogs, kind, today))
        ReportFile::publish(fileName(kind), *lines, dialogs);
}

} // namespace TitlesReport
