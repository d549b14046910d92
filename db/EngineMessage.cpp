#include "db/EngineMessage.h"

#include "db/Backups.h"
#include "db/Database.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace EngineMessage {

QString backupFolder(const QString &filePath)
{
    return QDir::toNativeSeparators(
        QFileInfo(filePath).absoluteDir().absoluteFilePath(QStringLiteral("backup")));
}

bool isDamage(int code)
{
    return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB;
}

QString reason(int code)
{
    if (isDamage(code))
        return QStringLiteral("o arquivo está danificado");
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("o arquivo está em uso por outro programa");
    case SQLITE_FULL:
        return QStringLiteral("o disco está cheio");
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("a pasta não permite gravação");
    case SQLITE_IOERR:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case SQLITE_NOMEM:
        return QStringLiteral("memória insuficiente");
    default:
        return QStringLiteral("erro do banco de dados");
    }
}

QString text(int code, const QString &engineText, const QString &filePath)
{
    const QString name = filePath.isEmpty() ? Database::fileName() : QFileInfo(filePath).fileName();
    QString sentence;
    if (code == SQLITE_READONLY_ROLLBACK) {
        // The interrupted save can only be undone by writing to the file; the journal
        // beside it must travel with it, or the file stays half-written.
        sentence = QStringLiteral("O arquivo \"%1\" tem uma gravação interrompida que precisa ser "
                                  "desfeita, mas o arquivo, a pasta ou a mídia estão protegidos "
                                  "contra gravação. Copie o arquivo \"%1\" junto com o arquivo "
                                  "\"%1-journal\" para uma pasta que permita gravação e abra o "
                                  "sistema nela")
                       .arg(name);
    } else if (isDamage(code)) {
        const QString file = filePath.isEmpty() ? name : filePath;
        const QString damaged =
            QStringLiteral("O arquivo \"%1\" está danificado e não pode ser usado (%2). ")
                .arg(name, engineText);
        const auto copy = Backups::newest(file);
        if (!copy)
            return damaged + QStringLiteral("Não há cópias de segurança na pasta \"%1\".")
                                 .arg(backupFolder(file));
        const QString copyName = QFileInfo(copy->path).fileName();
        return damaged +
               QStringLiteral("A cópia de segurança mais recente é \"%1\", de %2, na pasta "
                              "\"%3\". Para restaurá-la, feche o sistema e execute, na pasta do "
                              "arquivo: VODIri2 --restaurar %1 (o arquivo danificado é guardado "
                              "com outro nome, não é apagado).")
                   .arg(copyName, copy->made.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm:ss")),
                        backupFolder(file));
    } else {
        switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            sentence = QStringLiteral("O arquivo \"%1\" está em uso por outro programa e não pôde "
                                      "ser usado agora; tente de novo em instantes")
                           .arg(name);
            break;
        case SQLITE_READONLY:
            sentence =
                QStringLiteral("O arquivo \"%1\" não pode ser gravado: o arquivo, a pasta ou "
                               "a mídia estão protegidos contra gravação. Nada foi gravado")
                    .arg(name);
            break;
        case SQLITE_FULL:
            sentence = QStringLiteral("O disco está cheio e a alteração não foi gravada no arquivo "
                                      "\"%1\". Libere espaço no disco e tente de novo")
                           .arg(name);
            break;
        case SQLITE_IOERR:
            sentence = QStringLiteral("Erro de leitura ou gravação no disco ao usar o arquivo "
                                      "\"%1\"; verifique o disco e tente de novo")
                           .arg(name);
            break;
        case SQLITE_CANTOPEN:
            sentence = QStringLiteral("Não foi possível abrir o arquivo \"%1\" ou criar, na pasta "
                                      "dele, o arquivo auxiliar da gravação; verifique se a pasta "
                                      "existe e permite gravação")
                           .arg(name);
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            sentence = QStringLiteral("Sem permissão para usar o arquivo \"%1\"").arg(name);
            break;
        case SQLITE_NOMEM:
            sentence = QStringLiteral("Memória insuficiente para concluir a operação");
            break;
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
            sentence = QStringLiteral("O registro não foi gravado: o banco de dados não aceita um "
                                      "dos valores");
            break;
        case SQLITE_TOOBIG:
            sentence = QStringLiteral("O valor é grande demais para ser gravado");
            break;
        case SQLITE_INTERRUPT:
            sentence = QStringLiteral("A operação foi interrompida");
            break;
        default:
            sentence = QStringLiteral("Erro no banco de dados do arquivo \"%1\"").arg(name);
            break;
        }
    }
    return sentence + QStringLiteral(" (%1).").arg(engineText);
}

} // namespace EngineMessage
