// The login: the exact comparison, the messages and their order, and the dialog's
// ways of closing (there is no cancel) and of not closing.

#include "GuiTestHelpers.h"
#include "ScriptedDialogs.h"
#include "app/Login.h"
#include "app/dialogs/TForm_Senha.h"
#include "resources/Resources.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// These texts must match exactly, and in order, the messages collected by ScriptedDialogs.
const QString UserMessage = QStringLiteral("Usuário Incorreto! O sistema será finalizado.");
const QString PasswordMessage = QStringLiteral("Senha Incorreta! O sistema será finalizado.");

// How the user ends the dialog.
enum class Ending {
    // A click on the picture label inside the Confirmar PictureButton.
    ConfirmPicture,
    // A click at the button's top-left corner, outside its labels.
    ConfirmFrame,
    // A click on the centre of the button's caption label.
    ConfirmCaption,
    TabOutOfPassword,
    // A click back into the user entry after the password was typed.
    ClickUserAfterPassword,
    Escape,
    // Ended through close(), the same close-event path the title-bar button takes.
    TitleBarClose,
    KeyboardAlone, // typed and left by the keyboard only, from the entry the dialog starts in
};

QLineEdit *userEdit(QWidget *dialog)
{
    // Each lookup goes by object name and returns nullptr when the dialog has no such child.
    return dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"));
}

QLineEdit *passwordEdit(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("MaskEdit1"));
}

PictureButton *confirmButton(QWidget *dialog)
{
    return dialog->findChild<PictureButton *>(QStringLiteral("Panel2"));
}

using GuiTest::clickAt;

void clickOn(QWidget *widget)
{
    // Clicks with clickAt's default point.
    clickAt(widget);
}

QPoint captionCentre(PictureButton *button)
{
    const auto labels = button->findChildren<QLabel *>();
    // The label reading "Confirmar" is picked, not the picture label. Its centre is taken from
    // geometry(), which is in its parent's coordinates. If no such label exists, a null QPoint is
    // returned.
    for (QLabel *label : labels)
        if (label != button->pictureLabel() && label->text() == QLatin1String("Confirmar"))
            return label->geometry().center();
    return {};
}

// Types the credentials the way a user does: click into the user entry, type, move on.
void typeCredentials(QWidget *dialog, const QString &user, const QString &password)
{
    QTest::keyClicks(userEdit(dialog), user);
    // The password entry is reached by a click, so that the Ending that follows starts with the
    // focus in the password entry.
    clickOn(passwordEdit(dialog));
    QTest::keyClicks(passwordEdit(dialog), password);
}

void end(QWidget *dialog, Ending ending)
{
    PictureButton *confirm = confirmButton(dialog);
    // The Ending values map to one action each. TabOutOfPassword and KeyboardAlone both send Tab
    // from the password entry.
    switch (ending) {
    case Ending::ConfirmPicture:
        clickOn(confirm->pictureLabel());
        break;
    case Ending::ConfirmFrame:
        clickAt(confirm, QPoint(0, 0));
        break;
    case Ending::ConfirmCaption:
        clickAt(confirm, captionCentre(confirm));
        break;
    case Ending::TabOutOfPassword:
        QTest::keyClick(passwordEdit(dialog), Qt::Key_Tab);
        break;
    case Ending::ClickUserAfterPassword:
        clickOn(userEdit(dialog));
        break;
    case Ending::Escape:
        QTest::keyClick(passwordEdit(dialog), Qt::Key_Escape);
        break;
    case Ending::TitleBarClose:
        dialog->close();
        break;
    case Ending::KeyboardAlone:
        QTest::keyClick(passwordEdit(dialog), Qt::Key_Tab);
        break;
    }
}

// Runs `steps` on the login dialog once it is the active modal window. The watch
// belongs to `scope`, so it ends with the test that started it.
void whenDialogUp(QObject *scope, std::function<void(QWidget *)> steps, bool *seen)
{
    GuiTest::whenModalUp<TForm_Senha>(scope, [steps, seen](TForm_Senha *dialog) {
        *seen = true;
        steps(dialog);
    });
}

} // namespace

// Registered so that Ending can be a QTest data column.
Q_DECLARE_METATYPE(Ending)

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initVodiriResources(); }
    // The messages of the login land here instead of in message boxes.
    void init() { m_dialogs = std::make_unique<ScriptedDialogs>(); }
    // Frees the collector, so no messages carry over into the next test.
    void cleanup() { m_dialogs.reset(); }

    // These tests call the comparison function directly, without any dialog.
    void checkLogin_data();
    void checkLogin();

    // These tests call runLogin, which shows the modal dialog and is driven from inside it.
    void runLoginWithoutRecordedUser();
    void runLogin_data();
    void runLogin();

    // These tests build TForm_Senha directly and check its own behaviour.
    void focusStartsOnUser();
    void dialogCloses_data();
    void dialogCloses();
    void doesNotClose_data();
    void doesNotClose();
    void focusToAnotherWindowKeepsDialog();
    void passwordShowsStars_data();
    void passwordShowsStars();
    void dialogTexts();

private:
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestLogin::checkLogin_data()
{
    QTest::addColumn<QString>("recordedUser");
    QTest::addColumn<QString>("recordedPassword");
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<bool>("userOk");
    QTest::addColumn<bool>("passwordOk");
    QTest::addColumn<QStringList>("messages");

    // The rows vary case, blanks, accents and empty strings against these values; only an exact
    // match of both strings passes.
    const QString u = QStringLiteral("maria");
    const QString p = QStringLiteral("s3nha");
    QTest::newRow("exact match") << u << p << u << p << true << true << QStringList();
    QTest::newRow("user in other capitals")
        << u << p << QStringLiteral("Maria") << p << false << true << QStringList{UserMessage};
    QTest::newRow("password in other capitals")
        << u << p << u << QStringLiteral("S3NHA") << true << false << QStringList{PasswordMessage};
    QTest::newRow("trailing blank recorded, not typed")
        << QStringLiteral("maria ") << p << u << p << false << true << QStringList{UserMessage};
    QTest::newRow("trailing blank recorded and typed")
        << QStringLiteral("maria ") << p << QStringLiteral("maria ") << p << true << true
        << QStringList();
    QTest::newRow("blank typed but not recorded")
        << u << p << QStringLiteral(" maria") << p << false << true << QStringList{UserMessage};
    QTest::newRow("accent counts") << QStringLiteral("joão") << p << QStringLiteral("joao") << p
                                   << false << true << QStringList{UserMessage};
    // An empty recorded password accepts only an empty typed one.
    QTest::newRow("empty recorded password, empty typed")
        << u << QString() << u << QString() << true << true << QStringList();
    QTest::newRow("empty recorded password, something typed")
        << u << QString() << u << QStringLiteral("x") << true << false
        << QStringList{PasswordMessage};
    QTest::newRow("password typed only in part")
        << u << p << u << QStringLiteral("s3n") << true << false << QStringList{PasswordMessage};
    // Both parts are checked, and the user message always comes before the password message.
    QTest::newRow("both wrong: user message first")
        << u << p << QStringLiteral("jose") << QStringLiteral("x") << false << false
        << QStringList{UserMessage, PasswordMessage};
    QTest::newRow("wrong user, right password")
        << u << p << QStringLiteral("jose") << p << false << true << QStringList{UserMessage};
}

void TestLogin::checkLogin()
{
    QFETCH(QString, recordedUser);
    QFETCH(QString, recordedPassword);
    QFETCH(QString, typedUser);
    QFETCH(QString, typedPassword);
    QFETCH(bool, userOk);
    QFETCH(bool, passwordOk);
    QFETCH(QStringList, messages);

    // Qualified with `::` so the free function is called, not this slot of the same name.
    const LoginOutcome outcome =
        ::checkLogin(recordedUser, recordedPassword, typedUser, typedPassword);
    QCOMPARE(outcome.userOk, userOk);
    QCOMPARE(outcome.passwordOk, passwordOk);
    QCOMPARE(outcome.messages, messages);
}

void TestLogin::runLoginWithoutRecordedUser()
{
    // No user name recorded: no dialog at all, the program just starts.
    QObject scope;
    bool dialogShown = false;
    whenDialogUp(
        &scope, [](QWidget *dialog) { end(dialog, Ending::ConfirmPicture); }, &dialogShown);
    QVERIFY(::runLogin(QString(), QStringLiteral("anything"), nullptr));
    // The wait gives a dialog time to appear before `dialogShown` is read.
    QTest::qWait(50);
    QVERIFY(!dialogShown);
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestLogin::runLogin_data()
{
    QTest::addColumn<QString>("recordedUser");
    QTest::addColumn<QString>("recordedPassword");
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QStringList>("messages");

    // The recorded user ends in a blank, so "Admin" without the blank fails the exact comparison.
    const QString u = QStringLiteral("Admin ");
    const QString p = QStringLiteral("123");
    QTest::newRow("right, confirmed")
        << u << p << u << p << Ending::ConfirmPicture << true << QStringList();
    QTest::newRow("right, tab out of password")
        << u << p << u << p << Ending::TabOutOfPassword << true << QStringList();
    // Closing from the title bar still accepts the dialog, so right credentials pass.
    QTest::newRow("right, title-bar close")
        << u << p << u << p << Ending::TitleBarClose << true << QStringList();
    QTest::newRow("user without its trailing blank")
        << u << p << QStringLiteral("Admin") << p << Ending::ConfirmFrame << false
        << QStringList{UserMessage};
    QTest::newRow("both wrong") << u << p << QStringLiteral("admin ") << QStringLiteral("321")
                                << Ending::ConfirmCaption << false
                                << QStringList{UserMessage, PasswordMessage};
    // Clicking back into the user entry closes at once, with the password typed so far.
    QTest::newRow("back to the user entry after part of the password")
        << u << p << u << QStringLiteral("12") << Ending::ClickUserAfterPassword << false
        << QStringList{PasswordMessage};
    // Empty typed values match neither recorded value, so both messages come, user first.
    QTest::newRow("nothing typed, escape") << u << p << QString() << QString() << Ending::Escape
                                           << false << QStringList{UserMessage, PasswordMessage};
    QTest::newRow("right, keyboard alone")
        << u << p << u << p << Ending::KeyboardAlone << true << QStringList();
}

void TestLogin::runLogin()
{
    QFETCH(QString, recordedUser);
    QFETCH(QString, recordedPassword);
    QFETCH(QString, typedUser);
    QFETCH(QString, typedPassword);
    QFETCH(Ending, ending);
    QFETCH(bool, passes);
    QFETCH(QStringList, messages);

    // The watch belongs to this stack object and ends when the test function returns.
    QObject scope;
    bool dialogShown = false;
    whenDialogUp(
        &scope,
        [=](QWidget *dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // Types into whatever has the focus, relying on the focus starting in the user entry
            // and on Tab moving to the password entry. The final Tab closes the dialog, and the
            // return skips end().
            if (ending == Ending::KeyboardAlone) {
                QTRY_COMPARE(QApplication::activeWindow(), dialog);
                QTest::keyClicks(QApplication::focusWidget(), typedUser);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClicks(QApplication::focusWidget(), typedPassword);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                return;
            }
            typeCredentials(dialog, typedUser, typedPassword);
            end(dialog, ending);
        },
        &dialogShown);
    // runLogin blocks while the modal dialog runs; the steps above run from inside that loop.
    QCOMPARE(::runLogin(recordedUser, recordedPassword, nullptr), passes);
    QVERIFY(dialogShown);
    QCOMPARE(m_dialogs->messages, messages);
}

void TestLogin::focusStartsOnUser()
{
    TForm_Senha dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Without any click, the focus must already be in the user entry.
    QCOMPARE(QApplication::focusWidget(), userEdit(&dialog));
}

void TestLogin::dialogCloses_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("Confirmar picture") << Ending::ConfirmPicture;
    QTest::newRow("Confirmar frame") << Ending::ConfirmFrame;
    QTest::newRow("Confirmar caption") << Ending::ConfirmCaption;
    QTest::newRow("Tab out of the password") << Ending::TabOutOfPassword;
    QTest::newRow("click from the password into the user") << Ending::ClickUserAfterPassword;
    QTest::newRow("Escape") << Ending::Escape;
    QTest::newRow("title-bar close") << Ending::TitleBarClose;
}

void TestLogin::dialogCloses()
{
    QFETCH(Ending, ending);

    TForm_Senha dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // After the dialog closes, userName() and password() must still give back these typed values.
    typeCredentials(&dialog, QStringLiteral("ana"), QStringLiteral("pw"));
    QVERIFY(dialog.isVisible());
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy rejected(&dialog, &QDialog::rejected);

    end(&dialog, ending);
    QTRY_VERIFY(!dialog.isVisible());
    // Every way out is the same way out: there is no cancel.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Exactly one accepted signal and no rejected signal, whichever Ending was used.
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(rejected.count(), 0);
    QCOMPARE(dialog.userName(), QStringLiteral("ana"));
    QCOMPARE(dialog.password(), QStringLiteral("pw"));
}

void TestLogin::doesNotClose_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");

    // Return and Enter in the user entry, Return in the password entry, and Tab out of the user
    // entry must not close the dialog.
    QTest::newRow("Return in the user entry") << QStringLiteral("Edit1") << int(Qt::Key_Return);
    QTest::newRow("Enter in the user entry") << QStringLiteral("Edit1") << int(Qt::Key_Enter);
    QTest::newRow("Return in the password entry")
        << QStringLiteral("MaskEdit1") << int(Qt::Key_Return);
    QTest::newRow("Tab out of the user entry") << QStringLiteral("Edit1") << int(Qt::Key_Tab);
}

void TestLogin::doesNotClose()
{
    QFETCH(QString, entry);
    QFETCH(int, key);

    TForm_Senha dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *edit = dialog.findChild<QLineEdit *>(entry);
    QVERIFY(edit);
    // The click puts the focus into the chosen entry before typing.
    clickOn(edit);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key(key));
    // A short wait lets any queued close take effect before visibility is checked.
    QTest::qWait(20);
    QVERIFY(dialog.isVisible());
    // The key must also leave the typed text unchanged.
    QCOMPARE(edit->text(), QStringLiteral("abc"));
}

void TestLogin::focusToAnotherWindowKeepsDialog()
{
    // Switching to another window is not leaving the password entry for another
    // control of the dialog, and coming back must not pull the focus to the user entry.
    TForm_Senha dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    clickOn(passwordEdit(&dialog));
    QCOMPARE(QApplication::focusWidget(), passwordEdit(&dialog));

    QWidget other;
    // Owned by `other`, so it is deleted along with it.
    auto *otherEntry = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // QTRY is used because the focus moves asynchronously once the window is activated.
    QTRY_COMPARE(QApplication::focusWidget(), otherEntry);
    QVERIFY(dialog.isVisible());

    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(dialog.isVisible());
    // The focus must come back to the password entry, not jump to the user entry.
    QCOMPARE(QApplication::focusWidget(), passwordEdit(&dialog));
}

void TestLogin::passwordShowsStars_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("blanks and accents") << QStringLiteral(" é ");
}

void TestLogin::passwordShowsStars()
{
    QFETCH(QString, typed);

    TForm_Senha dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *password = passwordEdit(&dialog);
    // setText places blanks and accents without key events. Each character then shows as one '*',
    // so " é " displays as "***".
    password->setText(typed);
    QCOMPARE(password->displayText(), QString(typed.size(), QLatin1Char('*')));
    // The real text stays readable through password() while the entry shows stars.
    QCOMPARE(dialog.password(), typed);
}

void TestLogin::dialogTexts()
{
    TForm_Senha dialog;
    // The title is checked before show().
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Senha de Usuário"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog size is fixed at 379 by 236.
    QCOMPARE(dialog.size(), QSize(379, 236));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));

    auto *explanation = dialog.findChild<QPlainTextEdit *>();
    QVERIFY(explanation);
    QVERIFY(explanation->isReadOnly());
    const QStringList lines = explanation->toPlainText().split(QLatin1Char('\n'));
    // Twelve lines, where the empty line at index 6 separates two paragraphs.
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.at(0), QStringLiteral("A senha de usuário é a "));
    QCOMPARE(lines.at(5), QStringLiteral("financeiros de sua empresa."));
    QCOMPARE(lines.at(6), QString());
    QCOMPARE(lines.at(11), QStringLiteral("dados de sua empresa."));
    // All twelve lines are visible without scrolling in the fixed client area.
    const QFontMetrics metrics(explanation->font());
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // The width must fit the widest line, and the height must fit 12 × lineSpacing, so that
    // nothing needs a scroll bar.
    QVERIFY(explanation->viewport()->width() >= widest);
    QVERIFY(explanation->viewport()->height() >= 12 * metrics.lineSpacing());
    // Rectangles are checked in the dialog's own coordinates, so a direct child must lie fully
    // inside the dialog.
    QVERIFY(dialog.rect().contains(explanation->geometry()));
    QVERIFY(dialog.rect().contains(confirmButton(&dialog)->geometry()));
}

// Creates the QApplication and runs every private slot above in declaration order.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
