#include "app/DataFile.h"
#include "app/ProgressWindow.h"
#include "app/ServerCommands.h"
#include "app/TFVODIRI1.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "manual/ManualResource.h"
#include "prompts/Dialogs.h"
#include "resources/Resources.h"
#include "sample/SampleData.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

int main(int argc, char *argv[])
{
    // `VODIri2 --exemplo PASTA` makes a folder with a sample business and ends.
    if (argc > 1 && qstrcmp(argv[1], "--exemplo") == 0)
        return SampleData::runCommand(argc, argv);
    // `VODIri2 --restaurar COPIA` puts a copy of the data file back and ends.
    if (argc > 1 && qstrcmp(argv[1], "--restaurar") == 0)
        return restoreCommand(argc, argv);
    // `VODIri2 --criar-banco CONEXAO` and `VODIri2 --copiar-para CONEXAO` put the
    // books on a server and end.
    if (argc > 1 && qstrcmp(argv[1], "--criar-banco") == 0)
        return createServerCommand(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--copiar-para") == 0)
        return copyToServerCommand(argc, argv);
    QApplication app(argc, argv);
    // No display name is set: Qt would append it to every window caption.
    QApplication::setApplicationName(QStringLiteral("VODIri2"));
    // Qt's own buttons and dialogs in Portuguese ("Sim", "Não", "Cancelar").
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QtDialogs::installAsFallback();
    ProgressWindow::installAsFallback();
    initVodiriResources();
    initManualResource();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vodiri.png")));

    Database db;
    DataFile file(db);
    if (!file.open())
        return 1;
    std::unique_ptr<MainDatasets> data;
    std::unique_ptr<TFVODIRI1> window;
    try {
        data = std::make_unique<MainDatasets>(db);
        window = std::make_unique<TFVODIRI1>(*data);
    } catch (const DbError &e) {
        file.failed(e);
        return 1;
    }
    if (!window->start())
        return 0;
    // The copy of the file waits until the window has been up a moment, so that the
    // first clicks do not share the disk with it; a copy still running at the close
    // is finished before the program ends.
    file.started(3000);
    const int code = app.exec();
    file.finishCopy();
    // Nothing may write through the window's datasets once the file is sealed.
    window.reset();
    data.reset();
    file.closing();
    return code;
}
