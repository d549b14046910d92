/*
 * Builds a row of tool buttons from a fixed table, one per entry, each with a drawn glyph, a hint
 * naming its key, and a window shortcut. A click or a shortcut reaches act(), which runs the
 * dataset operation inside guarded() and then works out again which buttons are enabled. The
 * dataset's state, current-record, reset and field signals trigger that same update. An event
 * filter on the whole application claims the navigator's keys before an entry can keep them. Esc
 * goes through escape(), so a modified record is settled rather than silently dropped.
 */
#include "widgets/DBNavigator.h"

#include "db/Dataset.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"
#include "prompts/PendingRecord.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>

namespace {

// One row of the table: which button it is, its object name, the hint shown in the tooltip and the
// key that triggers it.
struct ButtonInfo {
    DBNavigator::Button button;
    const char *name;
    const char *hint;
    QKeyCombination key;
};

// The table's order is the order of the buttons on screen and also the index into m_all: button()
// and setButtons() pair buttonInfo[i] with m_all[i], so adding an entry here adds a button in the
// same place.
const ButtonInfo buttonInfo[] = {
    {DBNavigator::First, "First", "Primeiro registro", Qt::CTRL | Qt::Key_Home},
    {DBNavigator::Prior, "Prior", "Registro anterior", Qt::CTRL | Qt::Key_PageUp},
    {DBNavigator::Next, "Next", "Próximo registro", Qt::CTRL | Qt::Key_PageDown},
    {DBNavigator::Last, "Last", "Último registro", Qt::CTRL | Qt::Key_End},
    {DBNavigator::Insert, "Insert", "Inserir registro", Qt::CTRL | Qt::Key_N},
    {DBNavigator::Delete, "Delete", "Excluir registro", Qt::CTRL | Qt::Key_Delete},
    {DBNavigator::Edit, "Edit", "Editar registro", Qt::CTRL | Qt::Key_E},
    {DBNavigator::Post, "Post", "Gravar alterações", Qt::CTRL | Qt::Key_S},
    {DBNavigator::Cancel, "Cancel", "Cancelar alterações", QKeyCombination(Qt::Key_Escape)},
    {DBNavigator::Refresh, "Refresh", "Atualizar dados", QKeyCombination(Qt::Key_F5)},
};

// Linear search of the table; All, or any value that is not a single listed button, gives null, so
// key() then returns an empty sequence.
const ButtonInfo *infoOf(DBNavigator::Button which)
{
    for (const ButtonInfo &info : buttonInfo)
        if (info.button == which)
            return &info;
    return nullptr;
}

// The classic navigator glyphs, drawn so they look the same with any font.
QIcon glyph(DBNavigator::Button button)
{
    // Each icon holds two 16 by 16 pixmaps, one for the Normal mode in the blue ink and one for
    // Disabled in grey, so a disabled button shows a grey glyph drawn here rather than Qt's own
    // dimming.
    const int s = 16;
    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap pixmap(s, s);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const bool enabled = mode == QIcon::Normal;
        QColor ink = enabled ? QColor(0x1f, 0x4e, 0x79) : QColor(0xb0, 0xb0, 0xb0);
        // A filled arrowhead 6 wide whose flat side or apex sits at x and which spans y 3 to 13;
        // First uses x 6 after a bar at x 3, and Last uses x 4 before a bar at x 11.
        auto triangle = [&](bool left, int x) {
            QPolygonF t;
            if (left)
                t << QPointF(x + 6, 3) << QPointF(x, 8) << QPointF(x + 6, 13);
            else
                t << QPointF(x, 3) << QPointF(x + 6, 8) << QPointF(x, 13);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(t);
        };
        QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        switch (button) {
        case DBNavigator::First:
            p.fillRect(QRectF(3, 3, 2, 10), ink);
            triangle(true, 6);
            break;
        case DBNavigator::Prior:
            triangle(true, 5);
            break;
        case DBNavigator::Next:
            triangle(false, 5);
            break;
        case DBNavigator::Last:
            triangle(false, 4);
            p.fillRect(QRectF(11, 3, 2, 10), ink);
            break;
        case DBNavigator::Insert:
            p.setPen(pen);
            p.drawLine(QPointF(8, 3), QPointF(8, 13));
            p.drawLine(QPointF(3, 8), QPointF(13, 8));
            break;
        case DBNavigator::Delete:
            p.setPen(pen);
            p.drawLine(QPointF(3, 8), QPointF(13, 8));
            break;
        case DBNavigator::Edit: {
            QPolygonF t;
            t << QPointF(8, 3) << QPointF(14, 12) << QPointF(2, 12);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(t);
            break;
        }
        case DBNavigator::Post:
            // Post and Cancel take green and red only in the enabled pixmap; their disabled glyph
            // stays grey like the rest.
            if (enabled)
                ink = QColor(0x2e, 0x8b, 0x3a);
            p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF() << QPointF(3, 8.5) << QPointF(6.5, 12) << QPointF(13, 4));
            break;
        case DBNavigator::Cancel:
            if (enabled)
                ink = QColor(0xb2, 0x22, 0x22);
            p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        case DBNavigator::Refresh: {
            p.setPen(pen);
            // Qt measures arcs in sixteenths of a degree: the circle starts at 30 degrees and runs
            // 280, leaving a gap near the top right where the arrowhead sits.
            p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 280 * 16);
            QPolygonF t;
            t << QPointF(10, 1.5) << QPointF(14.5, 4.5) << QPointF(10, 7);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(t);
            break;
        }
        // All is not a button of its own, so it gets an empty icon.
        case DBNavigator::All:
            break;
        }
        // The painter is ended before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

} // namespace

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const ButtonInfo &info : buttonInfo) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(info.name));
        b->setIcon(glyph(info.button));
        b->setToolTip(
            QStringLiteral("%1 (%2)").arg(QString::fromUtf8(info.hint), keyText(info.button)));
        b->setFixedSize(26, 24);
        // NoFocus keeps the buttons out of the Tab order, so Tab moves only between the page's
        // entries.
        b->setFocusPolicy(Qt::NoFocus);
        const Button which = info.button;
        connect(b, &QToolButton::clicked, this, [this, which] { act(which); });
        layout->addWidget(b);
        m_all.append(b);

        // Shortcuts of the window that live on the navigator, so that only the page
        // shown answers them. Only moving repeats while the key is held down.
        auto *shortcut = new QShortcut(QKeySequence(info.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // Holding Ctrl+PgUp or Ctrl+PgDown steps through records; every other key fires once per
        // press.
        shortcut->setAutoRepeat(which == Prior || which == Next);
        connect(shortcut, &QShortcut::activated, this, [this, which] { keyPressed(which); });
    }
    // Shows every button and sets the enabled state; with no dataset yet, every button starts
    // disabled.
    setButtons(All);
    // The entries take some of these keys for themselves (Ctrl+Home, Ctrl+End and
    // Ctrl+E move the cursor in a line); the navigator's keys come first.
    qApp->installEventFilter(this);
}

// Delegates to the plain constructor for the buttons, keys and filter, then narrows the visible
// buttons and binds the dataset.
DBNavigator::DBNavigator(Dataset *dataset, Buttons buttons, QWidget *parent) : DBNavigator(parent)
{
    setButtons(buttons);
    setDataset(dataset);
}

void DBNavigator::setDataset(Dataset *dataset)
{
    // Drops every connection from the previous dataset to this navigator, so its signals no longer
    // touch these buttons.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::stateChanged, this, &DBNavigator::updateButtons);
        connect(dataset, &Dataset::currentChanged, this, &DBNavigator::updateButtons);
        connect(dataset, &Dataset::rowsReset, this, &DBNavigator::updateButtons);
        connect(dataset, &Dataset::fieldChanged, this, &DBNavigator::updateButtons);
    }
    updateButtons();
}

void DBNavigator::setButtons(Buttons buttons)
{
    m_buttons = buttons;
    // m_all and buttonInfo share one index; hidden buttons still exist, keep their enabled state
    // and are still found by button().
    for (int i = 0; i < m_all.size(); ++i)
        m_all[i]->setVisible(buttons.testFlag(buttonInfo[i].button));
    updateButtons();
}

QToolButton *DBNavigator::button(Button which) const
{
    for (int i = 0; i < m_all.size(); ++i)
        if (buttonInfo[i].button == which)
            return m_all[i];
    return nullptr;
}

void DBNavigator::click(Button which)
{
    // The enabled check stops a call from code or a shortcut from running an action the dataset's
    // state does not allow, such as Post with no record in edit.
    if (QToolButton *b = button(which); b && b->isEnabled())
        act(which);
}

QKeySequence DBNavigator::key(Button which)
{
    const ButtonInfo *info = infoOf(which);
    return info ? QKeySequence(info->key) : QKeySequence();
}

QString DBNavigator::keyText(Button which)
{
    // Qt's own names, the same in every language ("Ctrl+PgDown", "Esc").
    return key(which).toString(QKeySequence::PortableText);
}

void DBNavigator::keyPressed(Button which)
{
    // A button the page does not show has no key either.
    if (!m_buttons.testFlag(which))
        return;
    // Esc does not go straight to act(Cancel), so a modified record is first offered to
    // settlePendingRecord.
    if (which == Cancel)
        escape();
    else
        click(which);
}

// Esc drops the edit, asking first when typed work would be lost, with the question
// that closing the window asks about the same record.
void DBNavigator::escape()
{
    Dataset *ds = m_dataset;
    // A disabled Cancel means there is no edit to drop, so Esc does nothing.
    if (!ds || !button(Cancel)->isEnabled())
        return;
    guarded([&] {
        // Only a record with changes goes to settlePendingRecord, named by m_recordName; an
        // unchanged one is cancelled without a question.
        if (ds->isRecordModified())
            settlePendingRecord(*ds, m_recordName);
        else
            ds->cancel();
    });
    // The buttons are updated after the guarded call as well as on the dataset's signals, so they
    // match the state even when the action failed partway.
    updateButtons();
}

bool DBNavigator::eventFilter(QObject *watched, QEvent *event)
{
    // An entry that takes a key in its ShortcutOverride keeps it from the shortcuts;
    // not answering the override leaves the key to the navigator.
    if (event->type() == QEvent::ShortcutOverride &&
        ownsKey(watched, static_cast<QKeyEvent *>(event))) {
        // Ignoring the override and consuming the event keeps the entry from accepting the key, so
        // Qt's shortcut map then delivers it to the navigator's QShortcut.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool DBNavigator::ownsKey(QObject *target, const QKeyEvent *event) const
{
    const auto *widget = qobject_cast<const QWidget *>(target);
    // Only keys aimed at a widget in this navigator's own window count, and only while the
    // navigator is visible, so a navigator on a hidden page never claims them.
    if (!widget || !isVisible() || widget->window() != window())
        return false;
    // The keypad flag is removed so that Ctrl+End on the number pad matches the table's Ctrl+End.
    const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    for (const ButtonInfo &info : buttonInfo) {
        // Esc stays with whatever wants it first: an open list, a grid cell being
        // edited. The navigator's Esc is what is left over.
        if (info.button == Cancel)
            continue;
        // A key that belongs to a hidden button stays with the entry; for example, Ctrl+E moves
        // the cursor when the page has no Edit button.
        if (info.key == pressed && m_buttons.testFlag(info.button))
            return true;
    }
    return false;
}

void DBNavigator::updateButtons()
{
    Dataset *ds = m_dataset;
    // Example: three records with the second one current give row 1 and count 3, so all four move
    // buttons are enabled. On the last record, row 2, canForward is false because 2 is not below
    // 2. An empty dataset gives count 0, so canForward would need a row below -1 and is false.
    const bool active = ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    const bool modifiable = active && ds->canModify();
    const int row = active ? ds->recNo() : -1;
    const int count = active ? ds->recordCount() : 0;
    const bool canBack = active && row > 0;
    const bool canForward = active && row >= 0 && row < count - 1;
    button(First)->setEnabled(canBack);
    button(Prior)->setEnabled(canBack);
    button(Next)->setEnabled(canForward);
    button(Last)->setEnabled(canForward);
    button(Insert)->setEnabled(modifiable);
    // Delete also stays enabled on an empty table while a record is being edited, such as a new
    // record not yet posted.
    button(Delete)->setEnabled(modifiable && (count > 0 || editing));
    // Edit is disabled while a record is already being edited; Post and Cancel are enabled only
    // then.
    button(Edit)->setEnabled(modifiable && !editing);
    button(Post)->setEnabled(editing);
    button(Cancel)->setEnabled(editing);
    button(Refresh)->setEnabled(active);
}

void DBNavigator::act(Button which)
{
    Dataset *ds = m_dataset;
    if (!ds)
        return;
    // Every dataset call runs inside guarded(), so an error is shown and the buttons are still
    // updated below.
    guarded([&] {
        switch (which) {
        case First:
            ds->first();
            break;
        case Prior:
            ds->prior();
            break;
        case Next:
            ds->next();
            break;
        case Last:
            ds->last();
            break;
        case Insert:
            ds->insert();
            break;
        case Delete:
            // If the user declines the question, the record is left untouched.
            if (Dialogs::instance().askOkCancel(QStringLiteral("Delete record?")))
                ds->remove();
            break;
        case Edit:
            ds->edit();
            break;
        case Post:
            ds->post();
            break;
        case Cancel:
            ds->cancel();
            break;
        case Refresh:
            ds->refresh();
            break;
        case All:
            break;
        }
    });
    updateButtons();
}
