#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The one door through which the program talks to the user outside its pages:
// prompts, questions, messages, the general error report and the desktop shell.
// The program uses the dialog implementation; tests install a scripted one.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Text prompt with caption, prompt and editable default. Returns false on Cancel;
    // `value` then keeps the default.
    virtual bool askText(const QString &caption, const QString &prompt, QString &value) = 0;
    // Yes/No question; an empty caption means the application title.
    virtual bool askYesNo(const QString &caption, const QString &text) = 0;
    enum class Answer { Yes, No, Cancel };
    // Question with the buttons "Sim", "Não" and "Cancelar"; an empty caption means
    // the application title. Closing the box answers Cancel.
    virtual Answer askYesNoCancel(const QString &caption, const QString &text) = 0;
    // OK/Cancel confirmation (the navigator's "Delete record?").
    virtual bool askOkCancel(const QString &text) = 0;
    // Plain message with OK, application title as caption.
    virtual void showMessage(const QString &text) = 0;
    // The general error report: application title, error icon, OK.
    virtual void showError(const QString &text) = 0;
    // Hands a file or address to the desktop shell. When the desktop has nothing to
    // open it with, the user is told where the file is; the caller goes on either way.
    virtual void openWithShell(const QString &target) = 0;
    // A choice among `items` (not editable); `index` comes in as the one offered and
    // goes out as the one chosen. Returns false on Cancel. Unless a set of dialogs
    // says otherwise, nothing is chosen.
    virtual bool askItem(const QString &caption, const QString &prompt, const QStringList &items,
                         int &index);
    // Files to open, chosen in `folder` among those `filter` names ("Extratos OFX
    // (*.ofx)"); empty when the user cancels. Unless a set of dialogs says otherwise,
    // none is chosen.
    virtual QStringList askOpenFiles(const QString &caption, const QString &folder,
                                     const QString &filter);

    // The application title, caption of every message box without one of its own.
    static QString applicationTitle()
    {
        return QStringLiteral("VODIri - Sistema de controle financeiro");
    }

    // The instance every action uses: the installed one, else the fallback that the
    // program's window sets (its Qt dialogs), else one that shows nothing.
    static Dialogs &instance();
    // Replaces the instance (tests); passing nullptr goes back to the fallback.
    static void install(Dialogs *dialogs);
    static void setFallback(Dialogs *dialogs);

    // The error report text: a full stop is appended when the last character
    // sorts after "." (so nothing is added after ".", "!", ")", "," or a blank).
    static QString errorReportText(const QString &text);
};
