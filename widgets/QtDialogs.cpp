/*
 * Implements the Dialogs prompts with Qt's standard dialogs, each modal and parented to whatever
 * window is active. An empty caption is replaced by the application title. The in-out parameters,
 * value and index, change only when the user accepts. installAsFallback registers a single static
 * instance with Dialogs.
 */
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

QWidget *owner()
{
    // Returns null when no window of the application is active, and the dialog is then shown
    // without a parent.
    return QApplication::activeWindow();
}

QString titleOr(const QString &caption)
{
    return caption.isEmpty() ? Dialogs::applicationTitle() : caption;
}

} // namespace

bool QtDialogs::askText(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner(), titleOr(caption), prompt, QLineEdit::Normal, value, &ok);
    // On cancel the caller's value, shown as the starting text, is left as it was.
    if (ok)
        value = answer;
    return ok;
}

bool QtDialogs::askYesNo(const QString &caption, const QString &text)
{
    return QMessageBox::question(owner(), titleOr(caption), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Dialogs::Answer QtDialogs::askYesNoCancel(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, titleOr(caption), text, QMessageBox::NoButton, owner());
    QPushButton *yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    // Any outcome other than Sim or Não, including Esc or closing the box, counts as Cancel.
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}

bool QtDialogs::askOkCancel(const QString &text)
{
    return QMessageBox::question(owner(), titleOr(QString()), text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void QtDialogs::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, titleOr(QString()), text, QMessageBox::Ok, owner());
    box.exec();
}

void QtDialogs::showError(const QString &text)
{
    // The text goes through errorReportText before it is shown.
    QMessageBox::critical(owner(), titleOr(QString()), errorReportText(text), QMessageBox::Ok);
}

void QtDialogs::openWithShell(const QString &target)
{
    // A bare file name is looked up in the working directory, like the shell would.
    const bool address = target.contains(QLatin1String("://"));
    const QFileInfo file(target);
    if (QDesktopServices::openUrl(address ? QUrl(target)
                                          : QUrl::fromLocalFile(file.absoluteFilePath())))
        return;
    // A desktop without a browser or a PDF reader opens nothing; the report or the
    // manual is written all the same, and the user is told where to find it.
    showMessage(address ? QStringLiteral("Não foi possível abrir o endereço %1: o sistema não "
                                         "tem um navegador configurado.")
                              .arg(target)
                        : QStringLiteral("Não foi possível abrir o arquivo \"%1\": o sistema "
                                         "não tem um programa configurado para abri-lo. O "
                                         "arquivo está na pasta \"%2\".")
                              .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())));
}

bool QtDialogs::askItem(const QString &caption, const QString &prompt, const QStringList &items,
                        int &index)
{
    bool ok = false;
    // A negative index starts the list on its first item; the list is not editable, so the answer
    // is always one of the items.
    const QString chosen = QInputDialog::getItem(owner(), titleOr(caption), prompt, items,
                                                 std::max(index, 0), false, &ok);
    if (ok)
        index = int(items.indexOf(chosen));
    return ok && index >= 0;
}

QStringList QtDialogs::askOpenFiles(const QString &caption, const QString &folder,
                                    const QString &filter)
{
    // Returns an empty list when the user cancels.
    return QFileDialog::getOpenFileNames(owner(), titleOr(caption), folder, filter);
}

void QtDialogs::installAsFallback()
{
    // A function-local static is created on the first call and lives until exit; later calls
    // register the same object again.
    static QtDialogs dialogs;
    Dialogs::setFallback(&dialogs);
}
