/*
 * Turns the client library's English text about a failed connection into a reason in Portuguese
 * for the user. It tries a fixed list of patterns in order and returns the reason paired with the
 * first one that matches.
 */
#include "db/postgres/ConnectionFailure.h"

#include <QRegularExpression>

namespace ConnectionFailure {

// The list's order decides overlaps: a text that both names a missing database and says "could not
// connect" gets the database reason, because the loop returns at the first match.
QString reason(const QString &libraryText)
{
    struct Case {
        // A regular expression that may hold alternatives separated by "|", matched anywhere in
        // the text and ignoring case.
        const char *pattern;
        const char *reason;
    };
    // The first that matches. The library's wording has been stable for many
    // versions; what it does not cover still names the server and shows the text.
    static const Case cases[] = {
        {R"(database "[^"]*" does not exist)", "o banco de dados não existe no servidor"},
        {R"(role "[^"]*" does not exist)", "o usuário não existe no servidor"},
        {"password authentication failed|no password supplied|authentication failed",
         "o usuário ou a senha foram recusados (confira o arquivo .pgpass)"},
        {"no pg_hba.conf entry",
         "o servidor não aceita conexões deste computador ou deste usuário (pg_hba.conf)"},
        {"could not translate host name|Name or service not known",
         "o nome do servidor não foi encontrado na rede"},
        {"Connection refused|No such file or directory|could not connect",
         "o servidor não respondeu: está desligado, ou o endereço ou a porta estão errados"},
        {"timeout expired|timed out", "o servidor demorou demais para responder"},
        {"too many connections|remaining connection slots",
         "o servidor já atende o número máximo de conexões"},
        {"the database system is (starting up|shutting down|in recovery mode)",
         "o servidor está sendo iniciado ou desligado; tente de novo em instantes"},
        {"SSL|certificate", "a conexão segura (SSL) não pôde ser estabelecida"},
        {"permission denied", "o usuário não tem permissão de acesso a este banco"},
    };
    for (const Case &c : cases) {
        // The expression is built again for each case tried, on every call.
        const QRegularExpression re(QString::fromUtf8(c.pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(libraryText).hasMatch())
            return QString::fromUtf8(c.reason);
    }
    // Reached only when none of the eleven cases matches.
    return QString();
}

} // namespace ConnectionFailure
