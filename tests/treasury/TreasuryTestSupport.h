#pragma once

// The main window on a fresh data file, with the helpers the treasury tests share:
// rows put straight into the file, a movement started on the treasury page, and a
// double click on a grid row.

#include "GuiTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestRows.h"
#include "TestWorkspace.h"

#include "app/TFVODIRI1.h"
#include "db/MainDatasets.h"
#include "resources/Resources.h"
#include "treasury/TreasuryPage.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"

#include <QAbstractItemModel>
#include <QTest>
#include <QToolButton>

#include <memory>

struct TreasuryWindow {
    TestWorkspace ws;
    ScriptedDialogs dialogs;
    std::unique_ptr<TFVODIRI1> window;

    TreasuryWindow()
    {
        initVodiriResources();
        window = std::make_unique<TFVODIRI1>(ws.data());
        window->start();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window did not become active");
    }

    MainDatasets &data() { return ws.data(); }
    TreasuryPage *page() const { return window->treasuryPage(); }

    // The window's datasets see the file as it now is.
    void reload()
    {
        for (Dataset *d : data().all())
            if (d->isActive())
                d->refresh();
    }

    int shownPage() const { return window->visiblePage(); }

    // A new movement on the treasury page with its account, date, document and type.
    void startMovement(const QString &account, const QString &date, const QString &document,
                       const QString &type)
    {
        window->LimpaTabShett();
        window->showTabSheet(TFVODIRI1::Page::Treasury);
        TableDataset *m = data().ADOTable_TES310;
        m->insert();
        m->setFieldText("NUMCON", account);
        m->setFieldText("DATMOV", date);
        m->setFieldText("DOCLAN", document);
        m->setFieldText("TIPMOV", type);
    }

    // A double click on row `row` of the grid named `name` (or on its empty area).
    void doubleClick(const char *name, int row)
    {
        auto *grid = window->findChild<DBGrid *>(QLatin1String(name));
        QVERIFY(grid);
        const QModelIndex index = grid->model()->index(row, 0);
        if (index.isValid())
            grid->setCurrentIndex(index);
        const QPoint at = index.isValid() ? grid->visualRect(index).center() : QPoint(5, 5);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // A click on a button of the treasury page's navigator, through the window.
    void clickNavigator(DBNavigator::Button which)
    {
        auto *navigator = window->findChild<DBNavigator *>(QStringLiteral("DBNavigator_TES310"));
        QVERIFY(navigator);
        QToolButton *button = navigator->button(which);
        QVERIFY(button && button->isEnabled());
        GuiTest::clickAt(button);
    }

    // The file's value of one column of the rows that `where` selects, in table order,
    // as text ("" for null).
    // The settlements' history is in the order of its own key.
    QStringList stored(const QString &table, const QString &column, const QString &where)
    {
        const QString order = table == QLatin1String("HISTORICO_BAIXA") ? QStringLiteral("ID")
                                                                        : QStringLiteral("rowid");
        QStringList out;
        for (const auto &row :
             ws.database().select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                      .arg(column, table, where, order)))
            out << (row.first().isNull() ? QString() : row.first().toString());
        return out;
    }
};
