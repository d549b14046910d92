#pragma once

#include <QDialog>
#include <QString>

class PictureButton;
class QLineEdit;
class QWidget;

// The login dialog. It has no cancel: confirming, leaving the password entry and
// closing the window all end it the same way, and the caller compares what was typed.
class TForm_Senha : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_Senha(QWidget *parent = nullptr);
    // Stops listening to focus changes first: hiding the dialog as QDialog's own
    // destructor does moves the focus, and the handler must not run on what is left.
    ~TForm_Senha() override;

    QString userName() const;
    QString password() const;

    // The explanatory text at the left, one line per entry.
    static QStringList explanationLines();

    // Every way out ends the dialog accepted.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void passwordFocusMoved(QWidget *from, QWidget *to);

    QLineEdit *m_user;
    QLineEdit *m_password;
    PictureButton *m_confirm;
    bool m_focusUserOnActivation = true;
};
