#include "app/TFVODIRI1.h"
#include "db/DataSets.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "resources/Resources.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Opens the data file of the working directory; offers to create an empty one when
// there is none. Returns false when the program must end.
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No display name is set: Qt would append it to every window caption.
    QApplication::setApplicationName(QStringLiteral("VODIri2"));
    // Qt's own buttons and dialogs in Portuguese ("Sim", "Não", "Cancelar").
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    initVodiriResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vodiri.png")));

    Database db;
    if (!openDataFile(db))
        return 1;
    std::unique_ptr<DataSets> data;
    std::unique_ptr<TFVODIRI1> window;
    try {
        data = std::make_unique<DataSets>(db);
        window = std::make_unique<TFVODIRI1>(*data);
    } catch (const DbError &e) {
        Dialogs::instance().showError(e.message());
        return 1;
    }
    if (!window->start())
        return 0;
    return app.exec();
}
