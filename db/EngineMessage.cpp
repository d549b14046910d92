/*
 * Turns a Failure category and the engine's own text into the Portuguese sentence the user reads,
 * with one set of sentences for the file (text) and one for a server (serverText). Both sets share
 * placeless for the sentences that name no place, and reason gives a short lower-case clause for
 * the category alone. Each sentence ends with the engine's text in parentheses, except for file
 * damage, which instead appends the newest backup found by Backups::newest and the command that
 * restores it.
 */
#include "db/EngineMessage.h"

#include "db/Backups.h"
#include "db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace EngineMessage {

// The "backup" folder beside the file, with native separators.
QString backupFolder(const QString &filePath)
{
    return QDir::toNativeSeparators(
        QFileInfo(filePath).absoluteDir().absoluteFilePath(QStringLiteral("backup")));
}

namespace {

// The sentences that name no place: the same for the file and for a server.
QString placeless(Failure failure)
{
    // Empty for any category other than the four it words; callers use it only for those four.
    switch (failure) {
    case Failure::NoMemory:
        return QStringLiteral("Memória insuficiente para concluir a operação");
    case Failure::Constraint:
        return QStringLiteral("O registro não foi gravado: o banco de dados não aceita um dos "
                              "valores");
    case Failure::TooBig:
        return QStringLiteral("O valor é grande demais para ser gravado");
    case Failure::Interrupted:
        return QStringLiteral("A operação foi interrompida");
    default:
        return QString();
    }
}

} // namespace

// All the write and permission categories share one clause; every category not listed gets the
// generic one.
QString reason(Failure failure)
{
    switch (failure) {
    case Failure::Damage:
        return QStringLiteral("o arquivo está danificado");
    case Failure::Busy:
        return QStringLiteral("o arquivo está em uso por outro programa");
    case Failure::Full:
        return QStringLiteral("o disco está cheio");
    case Failure::ReadOnly:
    case Failure::ReadOnlyRollback:
    case Failure::CantOpen:
    case Failure::Permission:
        return QStringLiteral("a pasta não permite gravação");
    case Failure::Io:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case Failure::NoMemory:
        return QStringLiteral("memória insuficiente");
    default:
        return QStringLiteral("erro do banco de dados");
    }
}

QString text(Failure failure, const QString &engineText, const QString &filePath)
{
    // With no path given, the program's own database file name is shown.
    const QString name = filePath.isEmpty() ? Database::fileName() : QFileInfo(filePath).fileName();
    QString sentence;
    if (failure == Failure::ReadOnlyRollback) {
        // The interrupted save can only be undone by writing to the file; the journal
        // beside it must travel with it, or the file stays half-written.
        sentence = QStringLiteral("O arquivo \"%1\" tem uma gravação interrompida que precisa ser "
                                  "desfeita, mas o arquivo, a pasta ou a mídia estão protegidos "
                                  "contra gravação. Copie o arquivo \"%1\" junto com o arquivo "
                                  "\"%1-journal\" para uma pasta que permita gravação e abra o "
                                  "sistema nela")
                       .arg(name);
    } else if (failure == Failure::Damage) {
        // The backup search uses the full path when one is given, otherwise the bare name.
        const QString file = filePath.isEmpty() ? name : filePath;
        const QString damaged =
            QStringLiteral("O arquivo \"%1\" está danificado e não pode ser usado (%2). ")
                .arg(name, engineText);
        const auto copy = Backups::newest(file);
        // With no backup copy found, the message points to the folder where copies would be.
        if (!copy)
            return damaged + QStringLiteral("Não há cópias de segurança na pasta \"%1\".")
                                 .arg(backupFolder(file));
        const QString copyName = QFileInfo(copy->path).fileName();
        // Names the newest copy, when it was made and its folder, then the command line that
        // restores it.
        return damaged +
               QStringLiteral("A cópia de segurança mais recente é \"%1\", de %2, na pasta "
                              "\"%3\". Para restaurá-la, feche o sistema e execute, na pasta do "
                              "arquivo: VODIri2 --restaurar %1 (o arquivo danificado é guardado "
                              "com outro nome, não é apagado).")
                   .arg(copyName, copy->made.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm:ss")),
                        backupFolder(file));
    } else {
        switch (failure) {
        case Failure::Busy:
            sentence = QStringLiteral("O arquivo \"%1\" está em uso por outro programa e não pôde "
                                      "ser usado agora; tente de novo em instantes")
                           .arg(name);
            break;
        case Failure::ReadOnly:
            sentence =
                QStringLiteral("O arquivo \"%1\" não pode ser gravado: o arquivo, a pasta ou "
                               "a mídia estão protegidos contra gravação. Nada foi gravado")
                    .arg(name);
            break;
        case Failure::Full:
            sentence = QStringLiteral("O disco está cheio e a alteração não foi gravada no arquivo "
                                      "\"%1\". Libere espaço no disco e tente de novo")
                           .arg(name);
            break;
        case Failure::Io:
            sentence = QStringLiteral("Erro de leitura ou gravação no disco ao usar o arquivo "
                                      "\"%1\"; verifique o disco e tente de novo")
                           .arg(name);
            break;
        case Failure::CantOpen:
            sentence = QStringLiteral("Não foi possível abrir o arquivo \"%1\" ou criar, na pasta "
                                      "dele, o arquivo auxiliar da gravação; verifique se a pasta "
                                      "existe e permite gravação")
                           .arg(name);
            break;
        case Failure::Permission:
            sentence = QStringLiteral("Sem permissão para usar o arquivo \"%1\"").arg(name);
            break;
        case Failure::NoMemory:
        case Failure::Constraint:
        case Failure::TooBig:
        case Failure::Interrupted:
            // These four sentences name no place, so they read the same for the file and for a
            // server.
            sentence = placeless(failure);
            break;
        default:
            // Any category not handled above gets a generic sentence naming the file.
            sentence = QStringLiteral("Erro no banco de dados do arquivo \"%1\"").arg(name);
            break;
        }
    }
    // The engine's own words close the sentence in parentheses.
    return sentence + QStringLiteral(" (%1).").arg(engineText);
}

// Words each category for a server, with the server's name where the file sentences name the file.
QString serverText(Failure failure, const QString &engineText, const QString &server)
{
    QString sentence;
    switch (failure) {
    case Failure::Busy:
        sentence = QStringLiteral("O registro está sendo gravado por outro usuário do %1; tente "
                                  "de novo em instantes")
                       .arg(server);
        break;
    case Failure::ReadOnly:
        sentence =
            QStringLiteral("A conexão com o %1 só permite consulta. Nada foi gravado").arg(server);
        break;
    case Failure::Full:
        sentence = QStringLiteral("O disco do servidor está cheio e a alteração não foi gravada "
                                  "no %1. Avise o responsável pelo servidor")
                       .arg(server);
        break;
    case Failure::Io:
        sentence = QStringLiteral("Erro de leitura ou gravação no disco do servidor ao usar o "
                                  "%1; avise o responsável pelo servidor")
                       .arg(server);
        break;
    case Failure::Damage:
        sentence = QStringLiteral("Os dados do %1 estão danificados; avise o responsável pelo "
                                  "servidor, que deve restaurar a cópia de segurança mais "
                                  "recente")
                       .arg(server);
        break;
    case Failure::Permission:
    case Failure::CantOpen:
        sentence = QStringLiteral("Sem permissão para usar o %1").arg(server);
        break;
    case Failure::Conflict:
        sentence = QStringLiteral("A gravação cruzou com a de outro usuário do %1 e foi desfeita "
                                  "pelo servidor; nada foi gravado. Tente de novo em instantes")
                       .arg(server);
        break;
    case Failure::Unreachable:
        // The sentence also tells the user that what they were typing is still on screen.
        sentence = QStringLiteral("A conexão com o %1 foi perdida ou não pôde ser feita; "
                                  "verifique a rede e tente de novo. O que estava sendo "
                                  "digitado continua na tela")
                       .arg(server);
        break;
    case Failure::NoMemory:
    case Failure::Constraint:
    case Failure::TooBig:
    case Failure::Interrupted:
        sentence = placeless(failure);
        break;
    default:
        sentence = QStringLiteral("Erro no %1").arg(server);
        break;
    }
    // As for the file, the engine's own words close the sentence in parentheses.
    return sentence + QStringLiteral(" (%1).").arg(engineText);
}

} // namespace EngineMessage
