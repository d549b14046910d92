// Renders the program's pages offscreen: as PNG files for a look at them, and into
// the user manual, so that the manual's pictures always show the program as built.
//
//   vodiri_pages --png FOLDER
//   vodiri_pages --manual SOURCE.md OUTPUT.pdf
//   vodiri_pages --readme FOLDER      the README's pictures, a report page among them

#include "app/TFVODIRI1.h"
#include "bank/Reconciliation.h"
#include "bank/ReconciliationPage.h"
#include "db/Database.h"
#include "db/MainDatasets.h"
#include "manual/Manual.h"
#include "prompts/Dialogs.h"
#include "reports/Windows1252.h"
#include "resources/Resources.h"
#include "sample/SampleData.h"
#include "treasury/TForm_TESTC.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>
#include <QtMath>

#include <cstdio>
#include <memory>

namespace {

// The pages are shown on the sample business in a scratch folder, so that they show
// believable data; the user's own file is never opened. The sample is dated on a fixed
// day so that the pictures change only when the program does.
class Stage
{
public:
    Stage()
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        SampleData::create(m_dir.path(), QDate(2026, 12, 1));
        m_db.open(QDir(m_dir.path()).absoluteFilePath(Database::fileName()));
        m_data = std::make_unique<MainDatasets>(m_db);
        m_window = std::make_unique<TFVODIRI1>(*m_data);
        m_window->show();
        QCoreApplication::processEvents();
    }
    ~Stage()
    {
        m_window.reset();
        m_data.reset();
        QDir::setCurrent(m_previous);
    }

    QImage picture(const QString &name)
    {
        if (name.startsWith(QLatin1String("TabSheet"))) {
            bool ok = false;
            const int number = name.mid(8).toInt(&ok);
            if (!ok || number < 1 || number > TFVODIRI1::pageCount)
                return QImage();
            m_window->LimpaTabShett();
            m_window->showTabSheet(number);
            QCoreApplication::processEvents();
            return m_window->grab().toImage();
        }
        if (name == QLatin1String("Form_Conciliacao"))
            return reconciliationPicture();
        // The transfer dialog is pictured as the user meets it: opened by the treasury,
        // with the accounts listed, then cancelled.
        if (auto *transfer = m_window->findChild<TForm_TESTC *>(name)) {
            QImage image;
            QTimer::singleShot(0, transfer, [&] {
                image = transfer->grab().toImage();
                transfer->CancelarClick();
            });
            transfer->showTransfer();
            return image;
        }
        // Any other dialog of the program, shown for the picture only.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            QWidget *w = top->objectName() == name ? top : top->findChild<QWidget *>(name);
            if (!w || !w->isWindow())
                continue;
            w->show();
            QCoreApplication::processEvents();
            const QImage image = w->grab().toImage();
            w->hide();
            return image;
        }
        return QImage();
    }

    TFVODIRI1 &window() { return *m_window; }

private:
    // The reconciliation page of a statement of the sample's bank account: a movement
    // already entered, a receivable and a payable the bank settled, a fee and a
    // balance line, as a bank lists them.
    QImage reconciliationPicture()
    {
        Database &db = m_db;
        BankStatement s;
        s.files << QStringLiteral("extrato-bb.ofx");
        s.accounts << BankAccount{QStringLiteral("001 1234-5 45123-X"),
                                  QStringLiteral("banco 001, agência 1234-5, conta 45123-X")};
        const auto add = [&](const QString &date, const QVariant &amount, const QString &memo) {
            BankLine l;
            l.date = QDate::fromString(date, Qt::ISODate);
            l.amount = Money::fromDouble(amount.toDouble());
            l.memo = memo.toUpper(); // as banks write them
            l.fitid = QStringLiteral("BB%1").arg(s.lines.size() + 1, 4, 10, QLatin1Char('0'));
            l.key = l.fitid;
            l.balance = memo.startsWith(QLatin1String("SALDO"));
            s.lines << l;
        };
        const QString from = QStringLiteral("2026-11-20");
        for (const auto &row : db.select(
                 QStringLiteral(
                     "SELECT DATMOV, CASE CREDEB WHEN 'Crédito' THEN VLRMOV ELSE -VLRMOV END, "
                     "'PIX RECEBIDO' FROM TES310 WHERE NUMCON = 'BB-45123' AND DATMOV >= ?1 AND "
                     "CONMOV = 'Não' ORDER BY DATMOV LIMIT 2"),
                 {from}))
            add(row[0].toString(), row[1], row[2].toString());
        for (const auto &row : db.select(
                 QStringLiteral("SELECT T.DATVEN, T.VLRTIT + IFNULL(T.VLRJUR, 0) + "
                                "IFNULL(T.VLRMUL, 0) - IFNULL(T.VLRABT, 0), 'PIX RECEBIDO ' || "
                                "P.NOMEMP FROM CRE200 T JOIN PES085 P ON P.CNPCPF = "
                                "T.CNPCPF WHERE T.SITTIT = 'Aberto' AND T.DATVEN >= ?1 ORDER BY "
                                "T.DATVEN LIMIT 2"),
                 {from}))
            add(row[0].toString(), row[1], row[2].toString());
        for (const auto &row : db.select(
                 QStringLiteral("SELECT DATVEN, -(VLRTIT + IFNULL(VLRJUR, 0) + IFNULL(VLRMUL, 0) - "
                                "IFNULL(VLRABT, 0)), 'PAGTO BOLETO ' || NUMTIT FROM CAP100 WHERE "
                                "SITTIT = 'Aberto' AND DATVEN >= ?1 ORDER BY DATVEN LIMIT 1"),
                 {from}))
            add(row[0].toString(), row[1], row[2].toString());
        add(QStringLiteral("2026-12-01"), -29.9, QStringLiteral("TARIFA PACOTE DE SERVIÇOS"));
        add(QStringLiteral("2026-12-01"), 5210.4, QStringLiteral("SALDO DO DIA"));
        Reconciliation reconciliation(*m_data, s);
        reconciliation.setAccount(0, QStringLiteral("BB-45123"));
        reconciliation.propose();
        ReconciliationPage page(reconciliation, m_window.get());
        page.show();
        QCoreApplication::processEvents();
        const QImage image = page.grab().toImage();
        page.hide();
        return image;
    }

    QTemporaryDir m_dir;
    QString m_previous;
    Database m_db;
    std::unique_ptr<MainDatasets> m_data;
    std::unique_ptr<TFVODIRI1> m_window;
};

// Answers every prompt with what it offers and every question with No, as a user
// pressing Enter would; the pictures never wait for anyone.
class OfferedAnswers : public Dialogs
{
public:
    bool askText(const QString &, const QString &, QString &) override { return true; }
    bool askYesNo(const QString &, const QString &) override { return false; }
    Answer askYesNoCancel(const QString &, const QString &) override { return Answer::No; }
    bool askOkCancel(const QString &) override { return false; }
    void showMessage(const QString &) override {}
    void showError(const QString &) override {}
    void openWithShell(const QString &target) override { opened = target; }
    QString opened;
};

// A report page as a browser shows it, at a browser window's width.
QImage reportPicture(const QString &file)
{
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly))
        return QImage();
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    doc.setHtml(Windows1252::decode(page.readAll()));
    doc.setTextWidth(900);
    const QSize size(qMax(900, qCeil(doc.size().width())), qMin(700, qCeil(doc.size().height())));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.drawContents(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "vodiri_pages: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initVodiriResources();
    const QStringList args = QCoreApplication::arguments();

    if (args.size() == 3 && args[1] == QLatin1String("--png")) {
        const QString folder = QDir(args[2]).absolutePath();
        QDir().mkpath(folder);
        Stage stage;
        QStringList names;
        for (int n = 1; n <= TFVODIRI1::pageCount; ++n)
            names << QStringLiteral("TabSheet%1").arg(n);
        // The reconciliation page of a bank statement, a window of its own.
        names << QStringLiteral("Form_Conciliacao");
        for (const QString &name : names) {
            if (!stage.picture(name).save(QDir(folder).filePath(name + QStringLiteral(".png"))))
                return fail(QStringLiteral("could not write %1.png in %2").arg(name, folder));
        }
        return 0;
    }

    if (args.size() == 3 && args[1] == QLatin1String("--readme")) {
        const QDir folder(QDir(args[2]).absolutePath());
        QDir().mkpath(folder.path());
        Stage stage;
        const QList<QPair<QString, QString>> pages{{"TabSheet1", "fluxo-do-processo.png"},
                                                   {"TabSheet4", "contas-a-receber.png"},
                                                   {"TabSheet6", "tesouraria.png"}};
        for (const auto &[name, file] : pages)
            if (!stage.picture(name).save(folder.filePath(file)))
                return fail(QStringLiteral("could not write %1").arg(file));
        OfferedAnswers answers;
        Dialogs::install(&answers);
        stage.window().Panel8Click();
        Dialogs::install(nullptr);
        if (answers.opened.isEmpty() ||
            !reportPicture(answers.opened).save(folder.filePath("fluxo-de-caixa.png")))
            return fail(QStringLiteral("the cash flow could not be pictured"));
        return 0;
    }

    if (args.size() == 4 && args[1] == QLatin1String("--manual")) {
        QFile source(args[2]);
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(QStringLiteral("cannot read %1").arg(args[2]));
        const QString markdown = QString::fromUtf8(source.readAll());
        const QString output = QDir(args[3]).absolutePath();
        Stage stage;
        const QString error = Manual::writePdf(
            markdown, [&](const QString &name) { return stage.picture(name); }, output);
        if (!error.isEmpty())
            return fail(error);
        return 0;
    }

    return fail(QStringLiteral("usage: vodiri_pages --png FOLDER | --manual SOURCE.md OUTPUT.pdf"));
}
