#include "app/dialogs/TForm_Senha.h"

#include "resources/Resources.h"
#include "widgets/PageStyle.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TForm_Senha::TForm_Senha(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_user(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_confirm(new PictureButton(this))
{
    initVodiriResources();
    setObjectName(QStringLiteral("Form_Senha"));
    setWindowTitle(QStringLiteral("Senha de Usuário"));
    setFixedSize(379, 236);
    // The client area is fixed, so the texts take sizes in pixels: they fit it whatever
    // point size the program's font has.
    QFont dialogFont = font();
    dialogFont.setPixelSize(12);
    setFont(dialogFont);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *title = new QLabel(QStringLiteral("Passo 1 - Digite o usuário e senha"), this);
    title->setObjectName(QStringLiteral("Label_Titulo"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    title->setFont(titleFont);

    auto *explanation = new QPlainTextEdit(this);
    explanation->setObjectName(QStringLiteral("Memo1"));
    explanation->setReadOnly(true);
    explanation->setPlainText(explanationLines().join(QLatin1Char('\n')));
    explanation->setFrameShape(QFrame::NoFrame);
    explanation->setFocusPolicy(Qt::NoFocus);
    explanation->setLineWrapMode(QPlainTextEdit::NoWrap);
    explanation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    explanation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    explanation->setStyleSheet(QStringLiteral("background: white; color: #2e3436;"));
    // The twelve lines must fit the fixed client area whatever the program's font is.
    QFont explanationFont = explanation->font();
    explanationFont.setPixelSize(11);
    explanation->setFont(explanationFont);
    explanation->document()->setDocumentMargin(0);
    const QFontMetrics metrics(explanationFont);
    int widest = 0;
    for (const QString &line : explanationLines())
        widest = qMax(widest, metrics.horizontalAdvance(line));
    explanation->setFixedWidth(widest + 8);

    m_user->setObjectName(QStringLiteral("Edit1"));
    m_password->setObjectName(QStringLiteral("MaskEdit1"));
    m_password->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "*", whatever the platform's style would use.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    auto *userLabel = new QLabel(QStringLiteral("Usuário"), this);
    userLabel->setBuddy(m_user);
    auto *passwordLabel = new QLabel(QStringLiteral("Senha"), this);
    passwordLabel->setBuddy(m_password);

    m_confirm->setObjectName(QStringLiteral("Panel2"));
    m_confirm->setPictureObjectName(QStringLiteral("Image_Confirmar"));
    m_confirm->setPicture(QString::fromLatin1(Icons::Confirm));
    m_confirm->setFrameColor(PageStyle::Titles.strong);
    m_confirm->setCaption(QStringLiteral("Confirmar"));
    m_confirm->setFrameHint(QStringLiteral("Confirmar"));
    m_confirm->setPictureHint(QStringLiteral("Confirmar"));
    m_confirm->setFixedSize(m_confirm->sizeHint().expandedTo(QSize(72, 72)));
    connect(m_confirm, &PictureButton::frameClicked, this, &QDialog::accept);
    connect(m_confirm, &PictureButton::pictureClicked, this, &QDialog::accept);

    auto *form = new QGridLayout;
    form->setVerticalSpacing(4);
    form->addWidget(userLabel, 0, 0);
    form->addWidget(m_user, 1, 0);
    form->addWidget(passwordLabel, 2, 0);
    form->addWidget(m_password, 3, 0);
    form->setRowMinimumHeight(4, 10);
    form->addWidget(m_confirm, 5, 0, Qt::AlignHCenter);
    form->setRowStretch(6, 1);

    auto *columns = new QHBoxLayout;
    columns->addWidget(explanation);
    columns->addSpacing(12);
    columns->addLayout(form, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->addWidget(title);
    layout->addSpacing(4);
    layout->addLayout(columns, 1);

    setTabOrder(m_user, m_password);

    // Leaving the password entry for another control of this dialog ends it; losing the
    // focus to another window does not.
    connect(qApp, &QApplication::focusChanged, this, &TForm_Senha::passwordFocusMoved);
}

TForm_Senha::~TForm_Senha()
{
    disconnect(qApp, &QApplication::focusChanged, this, &TForm_Senha::passwordFocusMoved);
}

QString TForm_Senha::userName() const
{
    return m_user->text();
}

QString TForm_Senha::password() const
{
    return m_password->text();
}

QStringList TForm_Senha::explanationLines()
{
    return {QStringLiteral("A senha de usuário é a "),
            QStringLiteral("segurança que o sistema "),
            QStringLiteral("possui contra pessoas que "),
            QStringLiteral("não possuem permissão "),
            QStringLiteral("para acessar os controles "),
            QStringLiteral("financeiros de sua empresa."),
            QString(),
            QStringLiteral("Digite o nome do usuário e "),
            QStringLiteral("a senha que você "),
            QStringLiteral("cadastrou anteriormente no "),
            QStringLiteral("momento de cadastrar os "),
            QStringLiteral("dados de sua empresa.")};
}

void TForm_Senha::reject()
{
    // There is no cancel: the title-bar button and Escape close like "Confirmar".
    accept();
}

void TForm_Senha::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_focusUserOnActivation = true;
    m_user->setFocus(Qt::OtherFocusReason);
}

bool TForm_Senha::event(QEvent *event)
{
    // Only the first activation after showing moves the focus; coming back from
    // another program must not pull the focus out of the password entry, which would
    // end the dialog.
    if (event->type() == QEvent::WindowActivate && m_focusUserOnActivation) {
        m_focusUserOnActivation = false;
        m_user->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QDialog::event(event);
}

void TForm_Senha::keyPressEvent(QKeyEvent *event)
{
    // Enter does nothing by itself: there is no default button to press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_Senha::passwordFocusMoved(QWidget *from, QWidget *to)
{
    if (from == m_password && to && to != m_password && isVisible() && isAncestorOf(to))
        accept();
}
