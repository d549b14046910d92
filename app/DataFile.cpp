#include "app/DataFile.h"

#include "db/Backups.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineMessage.h"
#include "db/TotalsSeal.h"
#include "prompts/Dialogs.h"
#include "widgets/QtDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

DataFile::DataFile(Database &db) : m_db(db), m_clock([] { return QDateTime::currentDateTime(); })
{
    // The start asks before the main window exists.
    QtDialogs::installAsFallback();
}

bool DataFile::open()
{
    const QString path = Database::defaultPath();
    try {
        if (!QFileInfo::exists(path)) {
            const QString folder = QDir::toNativeSeparators(QDir::currentPath());
            if (!Dialogs::instance().askYesNo(
                    QString(), QStringLiteral("O banco de dados \"%1\" não foi encontrado na pasta "
                                              "\"%2\".\n\nDeseja criar um banco de dados novo e "
                                              "vazio nesta pasta?")
                                   .arg(Database::fileName(), folder))) {
                Dialogs::instance().showError(
                    QStringLiteral("O banco de dados \"%1\" não foi encontrado na pasta \"%2\". "
                                   "O sistema será finalizado.")
                        .arg(Database::fileName(), folder));
                return false;
            }
            m_db.create(path);
            return true;
        }
        // A file that cannot be written cannot be spoilt either: no copy is needed.
        m_db.open(path, [&] {
            if (!m_db.isReadOnly())
                makeCopy(path);
        });
    } catch (const DbError &e) {
        Dialogs::instance().showError(e.message());
        return false;
    }
    if (m_db.isReadOnly())
        Dialogs::instance().showMessage(
            QStringLiteral(
                "O arquivo \"%1\" da pasta \"%2\" está protegido contra gravação (o "
                "arquivo, a pasta ou a mídia não permitem gravar). O sistema vai abri-lo "
                "somente para consulta: nenhuma alteração poderá ser gravada.")
                .arg(Database::fileName(), QDir::toNativeSeparators(QDir::currentPath())));
    return true;
}

void DataFile::makeCopy(const QString &path)
{
    try {
        m_copy = Backups::copy(path, m_clock());
    } catch (const DbError &e) {
        // A copy is a safeguard; the user's work goes on without it.
        Dialogs::instance().showError(e.message());
    }
}

void DataFile::started()
{
    if (!m_copy.isEmpty())
        Backups::thin(m_db.path(), m_clock().date());
}

void DataFile::closing()
{
    TotalsSeal::seal(m_db);
}

void DataFile::failed(const DbError &error)
{
    if (EngineMessage::isDamage(m_db.lastFailureCode()) && !m_copy.isEmpty()) {
        QFile::remove(m_copy);
        m_copy.clear();
    }
    Dialogs::instance().showError(error.message());
}

bool openDataFile(Database &db)
{
    DataFile file(db);
    if (!file.open())
        return false;
    file.started();
    return true;
}
