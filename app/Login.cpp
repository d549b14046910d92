/*
 * Checks the typed credentials against the recorded ones and runs the start-up login dialog,
 * showing one message for each mismatch.
 */
#include "app/Login.h"

#include "app/dialogs/TForm_Senha.h"
#include "prompts/Dialogs.h"
#include "widgets/QtDialogs.h"

LoginOutcome checkLogin(const QString &recordedUser, const QString &recordedPassword,
                        const QString &typedUser, const QString &typedPassword)
{
    LoginOutcome outcome;
    outcome.userOk = recordedUser == typedUser;
    outcome.passwordOk = recordedPassword == typedPassword;
    if (!outcome.userOk)
        outcome.messages << QStringLiteral("Usuário Incorreto! O sistema será finalizado.");
    if (!outcome.passwordOk)
        outcome.messages << QStringLiteral("Senha Incorreta! O sistema será finalizado.");
    return outcome;
}

bool runLogin(TForm_Senha &dialog, const QString &recordedUser, const QString &recordedPassword)
{
    // No recorded user name means there is no login.
    if (recordedUser.isEmpty())
        return true;
    dialog.exec();
    const LoginOutcome outcome =
        checkLogin(recordedUser, recordedPassword, dialog.userName(), dialog.password());
    // The Qt fallback is installed before the messages go through Dialogs::instance().
    QtDialogs::installAsFallback();
    for (const QString &message : outcome.messages)
        Dialogs::instance().showMessage(message);
    return outcome.passed();
}

bool runLogin(const QString &recordedUser, const QString &recordedPassword, QWidget *parent)
{
    if (recordedUser.isEmpty())
        return true;
    // The dialog lives only for this call.
    TForm_Senha dialog(parent);
    return runLogin(dialog, recordedUser, recordedPassword);
}
