#include "widgets/DBNavigator.h"

#include "db/Dataset.h"
#include "widgets/Dialogs.h"
#include "widgets/Guard.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct ButtonInfo
{
    DBNavigator::Button button;
    const char *name;
    const char *glyph;
    const char *hint;
};

const ButtonInfo buttonInfo[] = {
    {DBNavigator::First, "First", "⏮", "Primeiro registro"},
    {DBNavigator::Prior, "Prior", "◀", "Registro anterior"},
    {DBNavigator::Next, "Next", "▶", "Próximo registro"},
    {DBNavigator::Last, "Last", "⏭", "Último registro"},
    {DBNavigator::Insert, "Insert", "+", "Inserir registro"},
    {DBNavigator::Delete, "Delete", "−", "Excluir registro"},
    {DBNavigator::Edit, "Edit", "▲", "Editar registro"},
    {DBNavigator::Post, "Post", "✔", "Gravar alterações"},
    {DBNavigator::Cancel, "Cancel", "✖", "Cancelar alterações"},
    {DBNavigator::Refresh, "Refresh", "↻", "Atualizar dados"},
};

} // namespace

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const ButtonInfo &info : buttonInfo) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(info.name));
        b->setText(QString::fromUtf8(info.glyph));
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
