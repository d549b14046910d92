#include "app/PageKeys.h"

#include "app/TFVODIRI1.h"
#include "registers/PartyPage.h"
#include "titles/TitlePage.h"
#include "treasury/TreasuryPage.h"

#include <QShortcut>

namespace PageKeys {

namespace {

// A shortcut of the window that lives on `page`, so that it is alive only while the
// page is shown, and that emits the page's own request, as its button does.
template <typename Page, typename Signal>
void add(Page *page, const QKeySequence &key, Signal signal)
{
    auto *shortcut = new QShortcut(key, page);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, page, signal);
}

} // namespace

QKeySequence search()
{
    return QKeySequence(Qt::Key_F3);
}

QKeySequence lookup()
{
    return QKeySequence(Qt::Key_F2);
}

void install(TFVODIRI1 &window)
{
    add(window.partyPage(), search(), &PartyPage::partySearchRequested);
    for (TitlePage *titles : {window.receivablesPage(), window.payablesPage()}) {
        add(titles, search(), &TitlePage::titleSearchRequested);
        add(titles, lookup(), &TitlePage::partySearchRequested);
    }
    add(window.treasuryPage(), search(), &TreasuryPage::movementSearchRequested);
    add(window.treasuryPage(), lookup(), &TreasuryPage::accountSearchRequested);
}

} // namespace PageKeys
