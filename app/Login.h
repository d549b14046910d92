#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TForm_Senha;

// What the login check found. Both comparisons always run, so a wrong user name with
// a wrong password yields both messages, the user's first.
struct LoginOutcome {
    bool userOk = false;
    bool passwordOk = false;
    QStringList messages;

    bool passed() const { return userOk && passwordOk; }
};

// Compares the recorded credentials with the typed ones exactly: case and blanks
// count and nothing is trimmed.
LoginOutcome checkLogin(const QString &recordedUser, const QString &recordedPassword,
                        const QString &typedUser, const QString &typedPassword);

// The login at start-up. With no recorded user name there is no login and this returns
// true at once; otherwise it shows the dialog modally, reports each mismatch through
// Dialogs::instance().showMessage and returns true only when both matched. The caller
// ends the program on false.
bool runLogin(const QString &recordedUser, const QString &recordedPassword, QWidget *parent);
// The same with a dialog the caller created and keeps.
bool runLogin(TForm_Senha &dialog, const QString &recordedUser, const QString &recordedPassword);
