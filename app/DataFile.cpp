/*
 * Opens the books at start-up and looks after the data file's copies during the run. open picks
 * the server when a connection file is in the working directory; otherwise it opens or creates the
 * local file, copying it first when it is about to get a new layout. m_copied records whether this
 * start already has its copy. started launches the background copy through m_background, whose end
 * comes back through copyEnded into m_copy; finishCopy waits for that copy and closing seals the
 * totals. restoreCommand stands apart: a console command that restores a copy or lists the copies.
 */
#include "app/DataFile.h"

#include "db/Backups.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineMessage.h"
#include "db/TotalsSeal.h"
#include "prompts/Cancelled.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "widgets/QtDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <memory>

namespace {

// What the progress window says while the user waits for a copy.
QString copyText()
{
    return QStringLiteral("Fazendo a cópia de segurança…");
}

} // namespace

// m_clock defaults to the current local time and names the copies; setClock replaces it.
DataFile::DataFile(Database &db) : m_db(db), m_clock([] { return QDateTime::currentDateTime(); })
{
    // The start asks before the main window exists.
    QtDialogs::installAsFallback();
}

bool DataFile::openServer(const QString &connectionFile)
{
    // The folder named in the messages is the working directory, where the connection file was
    // looked for.
    const QString folder = QDir::toNativeSeparators(QDir::currentPath());
    QFile file(connectionFile);
    QString connection;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The first line that is not blank nor a remark ("# ...").
        while (!file.atEnd() && connection.isEmpty()) {
            // A blank line stays empty after trimming, so the loop simply goes past it, while a
            // line starting with # is skipped outright. Example: a remark, an empty line and then
            // a connection string yield the connection string.
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (!line.startsWith(QLatin1Char('#')))
                connection = line;
        }
    } else {
        Dialogs::instance().showError(
            QStringLiteral("Não foi possível ler o arquivo \"%1\" da pasta \"%2\": %3. O sistema "
                           "será finalizado.")
                .arg(Database::connectionFileName(), folder, file.errorString()));
        return false;
    }
    // Reached both when the file is empty and when it holds only blanks and remarks.
    if (connection.isEmpty()) {
        Dialogs::instance().showError(
            QStringLiteral("O arquivo \"%1\" da pasta \"%2\" não tem a conexão com o servidor "
                           "(por exemplo \"postgresql://servidor/vodiri\"). O sistema será "
                           "finalizado.")
                .arg(Database::connectionFileName(), folder));
        return false;
    }
    try {
        // Any DbError from the connection ends the start with its message.
        m_db.openServerBooks(connection);
    } catch (const DbError &e) {
        Dialogs::instance().showError(e.message() + QStringLiteral(" O sistema será finalizado."));
        return false;
    }
    // The server keeps its own copies (pg_dump); the files' copies do not apply.
    m_copied = true;
    return true;
}

bool DataFile::open()
{
    // The books are on a server when the folder names one; nothing is then read
    // from or written to the folder's data file.
    const QString connectionFile = QDir::current().absoluteFilePath(Database::connectionFileName());
    // The connection file wins: a data file beside it is then ignored.
    if (QFileInfo::exists(connectionFile))
        return openServer(connectionFile);
    const QString path = Database::defaultPath();
    try {
        if (!QFileInfo::exists(path)) {
            const QString folder = QDir::toNativeSeparators(QDir::currentPath());
            // Declining to create a new file ends the start, with a message saying why.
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
            // create may throw DbError, which the catch below reports like any failure to open.
            m_db.create(path);
            // Nothing in it yet to keep.
            m_copied = true;
            return true;
        }
        // A file that cannot be written cannot be spoilt either: no copy is needed.
        // Counting the daily totals afresh takes seconds on decades of data: the
        // user sees it in a progress window, and "Cancelar" ends the start.
        std::unique_ptr<ProgressTask> checking;
        // open takes two callbacks. The first runs before the file is brought to a new layout, so
        // the copy holds the file as it was. The second reports progress while the daily totals
        // are counted again.
        m_db.open(
            path,
            [&] {
                // No copy is made of a read-only file, nor when the file already has the current
                // layout.
                if (!m_db.isReadOnly() && Backups::opensToNewLayout(path))
                    copyBeforeUpgrade(path);
            },
            [&] {
                // The progress window is made on the first call only, so an open that never
                // reports progress shows none. advance is given no byte counts, and its answer is
                // returned to open.
                if (!checking)
                    checking = std::make_unique<ProgressTask>(
                        QStringLiteral("Conferindo os totais diários…"),
                        QFileInfo(path).fileName());
                return checking->advance(0, 0);
            });
    } catch (const DbError &e) {
        Dialogs::instance().showError(e.message());
        return false;
    }
    // Whether the file is read-only is known only after open, so the notice comes after it
    // succeeded, and the start goes on.
    if (m_db.isReadOnly())
        Dialogs::instance().showMessage(
            QStringLiteral(
                "O arquivo \"%1\" da pasta \"%2\" está protegido contra gravação (o "
                "arquivo, a pasta ou a mídia não permitem gravar). O sistema vai abri-lo "
                "somente para consulta: nenhuma alteração poderá ser gravada.")
                .arg(Database::fileName(), QDir::toNativeSeparators(QDir::currentPath())));
    return true;
}

// Runs inside open, before the layout changes, with a progress window that the user waits on.
void DataFile::copyBeforeUpgrade(const QString &path)
{
    // Once per new version of the program: the user waits for this one.
    m_copied = true;
    // m_copied is set before trying, so a failed or cancelled copy still keeps started from making
    // another one on this start.
    try {
        ProgressTask progress(copyText(), QFileInfo(path).fileName());
        const Backups::Result result =
            Backups::copy(path, m_clock(), [&progress](qint64 done, qint64 total) {
                return progress.advance(done, total);
            });
        // Only a copy actually made is recorded. Any other outcome leaves m_copy empty, and
        // started then does nothing because m_copied is set.
        if (result.outcome == Backups::Outcome::Made)
            m_copy = result.path;
    } catch (const DbError &e) {
        // A copy is a safeguard; the user's work goes on without it.
        Dialogs::instance().showError(e.message());
    } catch (const Cancelled &) {
        // The user chose to go on without it.
    }
}

// When a copy was made before an upgrade, only the thinning is left to do. Otherwise one
// background copy is made per start, and none for a read-only file, a server or a file created
// just now.
void DataFile::started(int delayMs)
{
    if (!m_copy.isEmpty()) {
        Backups::thin(m_db.path());
        return;
    }
    if (m_copied || m_db.isReadOnly())
        return;
    // Set before the copy starts, so a second call does nothing.
    m_copied = true;
    // The callback runs on this thread when the copy ends, either from the event loop or from
    // wait.
    m_background.start(m_db.path(), m_clock(), delayMs,
                       [this](const DataFileCopy::Outcome &outcome) { copyEnded(outcome); });
}

void DataFile::copyEnded(const DataFileCopy::Outcome &outcome)
{
    // A failure is reported; a cancelled or unneeded copy leaves m_copy empty.
    if (!outcome.error.isEmpty())
        Dialogs::instance().showError(outcome.error);
    else if (outcome.result.outcome == Backups::Outcome::Made)
        m_copy = outcome.result.path;
}

void DataFile::finishCopy()
{
    // True only while the thread has not yet handed over its outcome.
    if (m_background.isRunning()) {
        try {
            ProgressTask progress(copyText(), QFileInfo(m_db.path()).fileName());
            // The window follows the bytes copied. If Cancelled is thrown, the wait is run again
            // with a progress that always answers false: this stops the copy and still waits for
            // its thread.
            m_background.wait(
                [&progress](qint64 done, qint64 total) { return progress.advance(done, total); });
        } catch (const Cancelled &) {
            // Cancelled before it was asked about: the copy stops, leaving nothing.
            m_background.wait([](qint64, qint64) { return false; });
        }
    }
    // Returns at once when no thread is left to join, as after the waits above or when no copy was
    // started.
    m_background.wait();
}

void DataFile::closing()
{
    // A server keeps its totals by its own triggers, whatever program writes.
    if (!m_db.isServer())
        TotalsSeal::seal(m_db);
}

void DataFile::failed(const DbError &error)
{
    // A copy made on this start of a file now found damaged is deleted, so it cannot be taken for
    // a good newest copy. Copies from earlier starts stay.
    if (m_db.lastFailure() == Failure::Damage && !m_copy.isEmpty()) {
        QFile::remove(m_copy);
        m_copy.clear();
    }
    Dialogs::instance().showError(error.message());
}

// Opens, starts the copy with no pause, then waits for it in a progress window, so the copy is
// finished when this returns. The DataFile ends with the call.
bool openDataFile(Database &db)
{
    DataFile file(db);
    if (!file.open())
        return false;
    file.started();
    file.finishCopy();
    return true;
}

int restoreCommand(int argc, char *argv[])
{
    // A console application: restoring needs the arguments and Qt's core, but no window.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString dataFile = Database::defaultPath();
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // Copy times are shown day first, with "às" before the time of day.
    const auto when = [](const QDateTime &made) {
        return made.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm:ss"));
    };
    // Expects exactly the program, the option and a non-empty COPIA. Anything else prints the
    // usage and the list of copies to standard error.
    if (args.size() != 3 || args[2].isEmpty()) {
        err << QStringLiteral("Uso: VODIri2 --restaurar COPIA\n"
                              "Confere a COPIA (um arquivo da pasta backup) e a põe no lugar do "
                              "arquivo \"%1\" desta pasta; o arquivo atual é guardado com outro "
                              "nome, não é apagado.\n")
                   .arg(Database::fileName());
        const QList<Backups::Copy> copies = Backups::copies(dataFile);
        if (copies.isEmpty())
            err << QStringLiteral("Não há cópias na pasta \"%1\".\n")
                       .arg(QDir::toNativeSeparators(Backups::folderOf(dataFile)));
        else
            err << QStringLiteral("\nCópias na pasta \"%1\", da mais recente à mais antiga:\n")
                       .arg(QDir::toNativeSeparators(Backups::folderOf(dataFile)));
        // Walks the list from its end, the reverse of the order Backups::copies gives, which the
        // heading above presents as newest first.
        for (auto c = copies.crbegin(); c != copies.crend(); ++c)
            err << QStringLiteral("  %1   de %2   %3\n")
                       .arg(QFileInfo(c->path).fileName(), when(c->made),
                            brazil.formattedDataSize(c->size, 1, QLocale::DataSizeSIFormat));
        // Exit code 2 for wrong use, 1 for a failed restore, 0 for success.
        return 2;
    }
    try {
        // locate turns COPIA into the copy's path. Both it and restore report problems as DbError,
        // which ends with exit code 1.
        const QString copy = Backups::locate(dataFile, args[2]);
        out << QStringLiteral("Conferindo a cópia \"%1\"…\n").arg(QDir::toNativeSeparators(copy));
        // Flushed so the line appears before restore runs.
        out.flush();
        const Backups::Restored done =
            Backups::restore(copy, dataFile, QDateTime::currentDateTime());
        out << QStringLiteral("A cópia foi conferida e posta no lugar do arquivo \"%1\" da pasta "
                              "\"%2\".\n")
                   .arg(Database::fileName(),
                        QDir::toNativeSeparators(QFileInfo(dataFile).absolutePath()));
        // setAside is empty when there was no file in place to keep.
        if (!done.setAside.isEmpty())
            out << QStringLiteral("O arquivo que estava lá foi guardado como \"%1\"; ele não foi "
                                  "apagado.\n")
                       .arg(QFileInfo(done.setAside).fileName());
    } catch (const DbError &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
