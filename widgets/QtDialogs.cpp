#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

QWidget *owner()
{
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
    QMessageBox::critical(owner(), titleOr(QString()), errorReportText(text), QMessageBox::Ok);
}

void QtDialogs::openWithShell(const QString &target)
{
    // A bare file name is looked up in the working directory, like the shell would.
    const QUrl url = target.contains(QLatin1String("://"))
                         ? QUrl(target)
                         : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    QDesktopServices::openUrl(url);
}

void QtDialogs::installAsFallback()
{
    static QtDialogs dialogs;
    Dialogs::setFallback(&dialogs);
}
