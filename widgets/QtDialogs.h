#pragma once

#include "prompts/Dialogs.h"

// Qt implementation: QInputDialog, QMessageBox, QFileDialog, QDesktopServices.
class QtDialogs : public Dialogs
{
public:
    bool askText(const QString &caption, const QString &prompt, QString &value) override;
    bool askYesNo(const QString &caption, const QString &text) override;
    Answer askYesNoCancel(const QString &caption, const QString &text) override;
    bool askOkCancel(const QString &text) override;
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    void openWithShell(const QString &target) override;
    bool askItem(const QString &caption, const QString &prompt, const QStringList &items,
                 int &index) override;
    QStringList askOpenFiles(const QString &caption, const QString &folder,
                             const QString &filter) override;

    // Makes the Qt dialogs the ones every action uses unless another set is installed.
    static void installAsFallback();
};
