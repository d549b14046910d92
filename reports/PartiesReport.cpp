#include "reports/PartiesReport.h"

#include "db/MainDatasets.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"

using ReportHtml::escape;

namespace PartiesReport {

QString fileName()
{
    return QStringLiteral("Rel_CadCliFor.html");
}

QStringList build(MainDatasets &data, Dialogs &dialogs)
{
    const QString all = QStringLiteral("(Todos)");
    const auto city = ReportPrompts::askFilter(
        dialogs, QStringLiteral("Filtro Cidade"),
        QStringLiteral("Informe a Cidade para Filtro, deixar (Todos) quando não desejar utilizar "
                       "nenhum filtro:"));
    // The state is compared whole, so it is not wrapped.
    QString state = all;
    dialogs.askText(QStringLiteral("Filtro UF"),
                    QStringLiteral("Informe a UF(Sigla Estado) para Filtro, deixar (Todos) quando "
                                   "não desejar utilizar nenhum filtro:"),
                    state);
    const bool stateActive = state != all;

    QString sql = QStringLiteral("SELECT * FROM PES085");
    if (city.active && stateActive)
        sql += QStringLiteral(" WHERE CIDEND LIKE :Param1 AND SIGUFS = :Param2");
    else if (city.active)
        sql += QStringLiteral(" WHERE CIDEND LIKE :Param1");
    else if (stateActive)
        sql += QStringLiteral(" WHERE SIGUFS = :Param1");
    sql += QStringLiteral(" Order By NOMEMP");
    // Cancelled, the run stops here and no page is written.
    ProgressTask progress(QStringLiteral("Gerando relatório…"),
                          QStringLiteral("Relatório de Clientes/Fornecedores"));
    QueryDataset *q = data.ADOQuery_PES085;
    q->close();
    q->setSql(sql);
    int param = 0;
    if (city.active)
        q->setParamText(param++, city.pattern);
    if (stateActive)
        q->setParamText(param, state);
    q->open();

    QStringList out = ReportHtml::header(QStringLiteral("Relatório de Clientes/Fornecedores"));
    out << ReportHtml::echoBlock(QStringLiteral("Ordenação"),
                                 QStringLiteral("<!---  Ordenação -->"),
                                 QStringLiteral("Por Razão Social"))
        << QStringLiteral("<BR>")
        << ReportHtml::echoBlock(QStringLiteral("Filtro Cidade"),
                                 QStringLiteral("<!---  Filtro -->"), city.echo)
        << QStringLiteral("<BR>")
        << ReportHtml::echoBlock(QStringLiteral("Filtro UF"), QStringLiteral("<!---  Filtro -->"),
                                 escape(state));
    out << QStringLiteral("<!-- Tabela do Extrato - CABEÇALHO -->")
        << QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=1100>")
        << QStringLiteral("<!-- Linha Do Cabeçalho -->") << QStringLiteral(" <tr>")
        << QStringLiteral("   <td width=80 valign=top >")
        << QStringLiteral("   &nbsp;<B><U>Tipo</U></B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=350 valign=top >")
        << QStringLiteral("   &nbsp;<B><U>Nome Empresa</U></B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=280 valign=top >")
        << QStringLiteral("   &nbsp;<B><U>CNPJ/CPF</U></B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=350 valign=top >")
        << QStringLiteral("   <B><U>Endereço</U></B>") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=180 valign=top >")
        << QStringLiteral("   &nbsp;<B><U>Bairro</U></B>") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=180 valign=top > ")
        << QStringLiteral("   &nbsp;<B><U>Cidade</U></B> ") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center > ")
        << QStringLiteral("   <B><U>UF</U></B>") << QStringLiteral("   </td> ")
        << QStringLiteral("</tr> ");

    const int rows = q->recordCount();
    auto column = [q](const char *name) { return q->requireField(QString::fromLatin1(name)); };
    const int tipemp = column("TIPEMP"), cnpcpf = column("CNPCPF"), nomemp = column("NOMEMP"),
              ceploc = column("CEPLOC"), endemp = column("ENDEMP"), numend = column("NUMEND"),
              baiend = column("BAIEND"), cidend = column("CIDEND"), sigufs = column("SIGUFS"),
              emaemp = column("EMAEMP"), fonemp = column("FONEMP"), pesct1 = column("PESCT1"),
              fonct1 = column("FONCT1"), emact1 = column("EMACT1"), pesct2 = column("PESCT2"),
              fonct2 = column("FONCT2"), emact2 = column("EMACT2");
    for (int r = 0; r < rows; ++r) {
        progress.step(r, rows);
        auto text = [q, r](int c) { return escape(q->cellText(r, c)); };
        out << QStringLiteral("<!-- Linha de Registro Principal --> ") << QStringLiteral(" <tr>  ")
            << QStringLiteral("   <td width=80 valign=top >  ") << QStringLiteral("   &nbsp;   ")
            << QStringLiteral("   <!-- Tipo --> ") << text(tipemp) << QStringLiteral("   </td>")
            << QStringLiteral("<td width=350 valign=top >") << QStringLiteral("&nbsp;")
            << QStringLiteral("<!-- Nome da Empersa -->") << text(nomemp)
            << QStringLiteral("   </td>") << QStringLiteral("   <td width=280 valign=top >")
            << QStringLiteral("   &nbsp;") << QStringLiteral("    <!-- CNPJ/CPF -->")
            << text(cnpcpf) << QStringLiteral("   </td>")
            << QStringLiteral("<td width=350 valign=top >") << QStringLiteral("&nbsp;")
            << QStringLiteral("<!-- Endereço -->") << text(endemp) + QLatin1Char(',') + text(numend)
            << QStringLiteral("</td>") << QStringLiteral("<td width=180 valign=top >")
            << QStringLiteral("&nbsp;") << QStringLiteral("<!-- Bairro -->") << text(baiend)
            << QStringLiteral("            </td>")
            << QStringLiteral("   <td width=170 valign=top >") << QStringLiteral("   &nbsp;")
            << QStringLiteral("   <!-- Bairro -->") << text(cidend) << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=41 valign=top align=Center >")
            << QStringLiteral("   <!-- Estado -->") << text(sigufs) << QStringLiteral("   </td>")
            << QStringLiteral("</tr> ");
        out << QStringLiteral("         <!-- Linha de Registro Secundário -->")
            << QStringLiteral(" <tr>") << QStringLiteral("   <td width=80 valign=top >")
            << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=350 valign=top >") << QStringLiteral("   &nbsp;")
            << QStringLiteral("   </td> ") << QStringLiteral("   <td width=280 valign=top >")
            << QStringLiteral("   &nbsp;  ") << QStringLiteral("   <B>CEP:</B> ")
            << QStringLiteral("   <!-- CEP da Empresa --> ") << text(ceploc)
            << QStringLiteral("  <BR>  ") << QStringLiteral("   &nbsp;  ")
            << QStringLiteral("   <B>Telefone:</B> ")
            << QStringLiteral("   <!-- Telefone da Empresa -->  ") << text(fonemp)
            << QStringLiteral("   <BR>  ") << QStringLiteral("   &nbsp;&nbsp;<B>Email:</B>  ")
            << QStringLiteral("   <!-- Email --> ") << text(emaemp) << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=350 valign=top >")
            << QStringLiteral("   &nbsp;<B>Contato 1:</B> ")
            << QStringLiteral("   <!-- Contato 1 -->  ") << text(pesct1)
            << QStringLiteral("   <BR>  ") << QStringLiteral("   &nbsp;<B>Telefone 1:</B>  ")
            << QStringLiteral("   <!-- Telefone 1 --> ") << text(fonct1)
            << QStringLiteral("   <BR>  ") << QStringLiteral("   &nbsp;<B>E-mail 1:</B> ")
            << QStringLiteral("   <!-- E-mail --> ") << text(emact1) << QStringLiteral("   <HR>  ")
            << QStringLiteral("   &nbsp;<B>Contato 2:</B>  ")
            << QStringLiteral("   <!-- Contato 2 -->  ") << text(pesct2)
            << QStringLiteral("   <BR>   ") << QStringLiteral("   &nbsp;<B>Telefone 2:</B>  ")
            << QStringLiteral("   <!-- Telefone 2 --> ") << text(fonct2)
            << QStringLiteral("   <BR>     ") << QStringLiteral("   &nbsp;<B>E-mail 2:</B>  ")
            << QStringLiteral("   <!-- E-mail -->  ") << text(emact2) << QStringLiteral("   <BR> ")
            << QStringLiteral("   </td>  ") << QStringLiteral("   <td width=180 valign=top >    ")
            << QStringLiteral("   &nbsp;  ") << QStringLiteral("   </td> ")
            << QStringLiteral("   <td width=170 valign=top >  ") << QStringLiteral("   &nbsp;  ")
            << QStringLiteral("   </td>   ")
            << QStringLiteral("   <td width=41 valign=top align=Center >   ")
            << QStringLiteral("   &nbsp;   ") << QStringLiteral("   </td>  ")
            << QStringLiteral("</tr>  ");
    }
    out << ReportHtml::footer();
    return out;
}

void run(MainDatasets &data, Dialogs &dialogs)
{
    ReportFile::publish(fileName(), build(data, dialogs), dialogs);
}

} // namespace PartiesReport
