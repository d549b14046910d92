#include "treasury/TitleSettlement.h"

#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/UserError.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "titles/TitleDatasets.h"
#include "treasury/MovementTypes.h"

namespace {

Money amountOf(const Dataset &row, const char *column)
{
    const QString text = row.fieldText(QLatin1String(column));
    if (const auto money = Money::parseOrZero(text))
        return *money;
    throw UserError(QStringLiteral("Valor inválido no campo %1 do título: \"%2\".")
                        .arg(QLatin1String(column), text));
}

} // namespace

TitleSettlement::TitleSettlement(MainDatasets &data, TitleKind kind) : m_data(data), m_kind(kind) {}

TitleSettlement::Amounts TitleSettlement::adjusted(const Amounts &title, Money paid)
{
    Amounts out = title;
    if (paid <= Money())
        return out;
    // In whole ten-thousandths: 0,1 + 0,2 confirmed at 0,3 is no difference at all.
    const Money difference = paid - (title.value + title.interest + title.fine - title.abatement);
    if (difference > Money())
        out.interest = title.interest + difference;
    else if (difference < Money())
        out.abatement = -difference;
    return out;
}

QString TitleSettlement::statementSql(TitleKind kind)
{
    // Only a title still open is written: another copy of the program may have
    // settled it since the search grid was read.
    if (kind == TitleKind::Payable)
        return QStringList{"UPDATE CAP100 SET DATBAI = :pDATBAI, VLRPAG = :pVLRPAG, ",
                           "NUMCON = :pNUMCON, DOCLAN = :pDOCLAN, SITTIT = 'Pago',",
                           "VLRJUR = :pVLRJUR, VLRMUL = :pVLRMUL, VLRABT = :pVLRABT WHERE",
                           "NUMTIT = :pNUMTIT AND SITTIT = 'Aberto'"}
            .join(QLatin1Char('\n'));
    return QStringList{"UPDATE CRE200 SET DATBAI = :pDATBAI, VLRREC= :pVLRPAG, ",
                       "NUMCON = :pNUMCON, DOCLAN = :pDOCLAN, SITTIT = 'Recebido',",
                       "VLRJUR = :pVLRJUR, VLRMUL = :pVLRMUL, VLRABT = :pVLRABT WHERE",
                       "NUMTIT = :pNUMTIT AND SITTIT = 'Aberto'"}
        .join(QLatin1Char('\n'));
}

bool TitleSettlement::settle()
{
    const QueryDataset &row = *TitleKinds::searchQuery(m_data, m_kind);
    const bool hasRow = row.isActive() && row.recNo() >= 0;
    const QString number = hasRow ? row.fieldText(QStringLiteral("NUMTIT")) : QString();
    const QString situation = hasRow ? row.fieldText(QStringLiteral("SITTIT")) : QString();
    if (situation != QLatin1String("Aberto")) {
        Dialogs::instance().showMessage(
            QStringLiteral("Atenção!!! O Título [%1] já está Pago!").arg(number));
        return false;
    }
    return settleOpenTitle(number);
}

bool TitleSettlement::settleOpenTitle(const QString &number)
{
    const bool payable = m_kind == TitleKind::Payable;
    QueryDataset &search = *TitleKinds::searchQuery(m_data, m_kind);
    TableDataset &movement = *m_data.ADOTable_TES310;
    Dialogs &dialogs = Dialogs::instance();
    // The settlement fills the movement: without one being edited it would write a
    // title that no movement records.
    if (!movement.isEditing()) {
        dialogs.showMessage(MovementTypes::noMovementMessage());
        return false;
    }
    // The title takes the movement's date as its settlement date: a date that cannot
    // be stored is named before the amount is asked.
    const QString date = movement.fieldText(QStringLiteral("DATMOV"));
    if (!date.trimmed().isEmpty() && !Values::parseDate(date))
        throw UserError(QStringLiteral("Valor inválido no campo \"Data do Movimento\": \"%1\" "
                                       "não é uma data válida. Utilize DD/MM/AAAA.")
                            .arg(date));

    const Amounts title{amountOf(search, "VLRTIT"), amountOf(search, "VLRJUR"),
                        amountOf(search, "VLRMUL"), amountOf(search, "VLRABT")};
    QString answer = search.fieldText(QStringLiteral("VLRTIT"));
    if (answer.isEmpty())
        answer = QStringLiteral("0");
    // Whichever button closes the prompt, its text is the answer.
    dialogs.askText(QStringLiteral("Confirmação do Valor"),
                    payable ? QStringLiteral("Confirme o valor de pagamento do Títulos:")
                            : QStringLiteral("Confirme o valor de recebimento do Títulos:"),
                    answer);
    const std::optional<Money> paid = Money::parse(answer);
    if (!paid)
        throw UserError(QStringLiteral("\"%1\" não é um valor válido.").arg(answer));
    const Amounts settled = adjusted(title, *paid);

    QueryDataset &statement =
        payable ? *m_data.ADOQuery_CAP100_Update : *m_data.ADOQuery_CRE200_Update;
    statement.setSql(statementSql(m_kind));
    statement.setParamText(QStringLiteral("pDATBAI"), movement.fieldText(QStringLiteral("DATMOV")));
    statement.setParamText(QStringLiteral("pVLRPAG"), paid->text());
    statement.setParamText(QStringLiteral("pNUMCON"), movement.fieldText(QStringLiteral("NUMCON")));
    statement.setParamText(QStringLiteral("pDOCLAN"), movement.fieldText(QStringLiteral("DOCLAN")));
    statement.setParamText(QStringLiteral("pVLRJUR"), settled.interest.text());
    statement.setParamText(QStringLiteral("pVLRMUL"), settled.fine.text());
    statement.setParamText(QStringLiteral("pVLRABT"), settled.abatement.text());
    statement.setParamText(QStringLiteral("pNUMTIT"), number);
    if (statement.execSql() == 0) {
        // Settled meanwhile elsewhere: the grid is shown as the file now has it.
        search.refresh();
        dialogs.showMessage(QStringLiteral("Atenção!!! O Título [%1] já está Pago!").arg(number));
        return false;
    }

    const QString type = movement.fieldText(QStringLiteral("TIPMOV"));
    QString history;
    if (!payable)
        history = QStringLiteral("Recebimento do Título ") + number;
    else if (type == MovementTypes::payableByCheque())
        history = QStringLiteral("Pagamentos Título do %1 Com Cheque").arg(number);
    else
        history = QStringLiteral("Pagamentos Título do %1 Com Débito").arg(number);
    movement.setFieldText(QStringLiteral("HISMOV"), history);
    movement.setFieldText(QStringLiteral("CREDEB"),
                          payable ? MovementTypes::debit() : MovementTypes::credit());
    movement.setFieldText(QStringLiteral("VLRMOV"), paid->text());
    movement.setFieldText(QStringLiteral("CONMOV"), MovementTypes::notReconciled());

    // Reopened so that the grid and the title page show the settled title. A title
    // being typed on the title page is left as it is rather than thrown away.
    search.close();
    search.open();
    TableDataset &titles = *TitleKinds::titleTable(m_data, m_kind);
    if (!titles.isEditing()) {
        titles.close();
        titles.open();
    }
    dialogs.showMessage(QStringLiteral("Baixa do título [%1] realizada com sucesso!").arg(number));
    return true;
}
