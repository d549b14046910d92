#include "app/DataFile.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>

bool openDataFile(Database &db)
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
            db.create(path);
        } else {
            db.open(path);
        }
    } catch (const DbError &e) {
        Dialogs::instance().showError(e.message());
        return false;
    }
    return true;
}
