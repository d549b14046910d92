#include "widgets/DBNavigator.h"

#include "db/Dataset.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

struct ButtonInfo {
    DBNavigator::Button button;
    const char *name;
    const char *hint;
};

const ButtonInfo buttonInfo[] = {
    {DBNavigator::First, "First", "Primeiro registro"},
    {DBNavigator::Prior, "Prior", "Registro anterior"},
    {DBNavigator::Next, "Next", "Próximo registro"},
    {DBNavigator::Last, "Last", "Último registro"},
    {DBNavigator::Insert, "Insert", "Inserir registro"},
    {DBNavigator::Delete, "Delete", "Excluir registro"},
    {DBNavigator::Edit, "Edit", "Editar registro"},
    {DBNavigator::Post, "Post", "Gravar alterações"},
    {DBNavigator::Cancel, "Cancel", "Cancelar alterações"},
    {DBNavigator::Refresh, "Refresh", "Atualizar dados"},
};

// The classic navigator glyphs, drawn so they look the same with any font.
QIcon glyph(DBNavigator::Button button)
{
    const int s = 16;
    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap pixmap(s, s);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const bool enabled = mode == QIcon::Normal;
        QColor ink = enabled ? QColor(0x1f, 0x4e, 0x79) : QColor(0xb0, 0xb0, 0xb0);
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
            p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 280 * 16);
            QPolygonF t;
            t << QPointF(10, 1.5) << QPointF(14.5, 4.5) << QPointF(10, 7);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(t);
            break;
        }
        case DBNavigator::All:
            break;
        }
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
        b->setToolTip(QString::fromUtf8(info.hint));
        b->setFixedSize(26, 24);
        b->setFocusPolicy(Qt::NoFocus);
        const Button which = info.button;
        connect(b, &QToolButton::clicked, this, [this, which] { act(which); });
        layout->addWidget(b);
        m_all.append(b);
    }
    setButtons(All);
}

DBNavigator::DBNavigator(Dataset *dataset, Buttons buttons, QWidget *parent) : DBNavigator(parent)
{
    setButtons(buttons);
    setDataset(dataset);
}

void DBNavigator::setDataset(Dataset *dataset)
{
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
    if (QToolButton *b = button(which); b && b->isEnabled())
        act(which);
}

void DBNavigator::updateButtons()
{
    Dataset *ds = m_dataset;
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
    button(Delete)->setEnabled(modifiable && (count > 0 || editing));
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
