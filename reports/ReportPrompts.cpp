/*
 * Asks the reports' questions through Dialogs and turns the answers into what the reports use: a
 * period whose two dates are checked and parsed, and text filters wrapped as contains patterns.
 */
#include "reports/ReportPrompts.h"

#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "reports/ReportHtml.h"

namespace ReportPrompts {

QString invalidDateMessage()
{
    return QStringLiteral("Data de Entrada Inválida, utilizar DD/MM/AAAA!!!");
}

QString invalidNumberMessage()
{
    return QStringLiteral("Numero inválido para Entrada!!!");
}

bool askOption(Dialogs &dialogs, const QString &question)
{
    return dialogs.askYesNo(QStringLiteral("Opções"), question);
}

std::optional<Period> askPeriod(Dialogs &dialogs, const QString &start, const QString &end,
                                bool emptyDefaults)
{
    Period p{start, end, {}, {}};
    dialogs.askText(QStringLiteral("Período Inicial"),
                    QStringLiteral("Informe data de Inicio do período a pesquisar:"), p.start);
    dialogs.askText(QStringLiteral("Período Final"),
                    QStringLiteral("Informe data Final do período a pesquisar:"), p.end);
    // Defaults replace only emptied answers and are applied before parsing, so they are checked
    // like typed dates.
    if (emptyDefaults) {
        if (p.start.isEmpty())
            p.start = QStringLiteral("01/01/1900");
        if (p.end.isEmpty())
            p.end = QStringLiteral("01/01/2900");
    }
    const auto startDate = Values::parseDate(p.start);
    const auto endDate = Values::parseDate(p.end);
    if (!startDate || !endDate) {
        dialogs.showMessage(invalidDateMessage());
        return std::nullopt;
    }
    p.startDate = *startDate;
    p.endDate = *endDate;
    return p;
}

TextFilter askFilter(Dialogs &dialogs, const QString &caption, const QString &prompt)
{
    const QString none = QStringLiteral("(Todos)");
    QString value = none;
    dialogs.askText(caption, prompt, value);
    TextFilter f;
    f.pattern = QLatin1Char('%') + value + QLatin1Char('%');
    f.active = f.pattern != QLatin1Char('%') + none + QLatin1Char('%');
    f.echo = f.active ? ReportHtml::escape(f.pattern) : none;
    return f;
}

} // namespace ReportPrompts
