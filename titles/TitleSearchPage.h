#pragma once

#include "titles/TitleKind.h"

#include "widgets/PageStyle.h"

#include <QWidget>

class MainDatasets;
class DBGrid;
class QComboBox;
class QLineEdit;
class QueryDataset;

// The receivables or payables search page: a field chooser, one or two search texts
// and a grid over the page's search query. A double click on the grid, or the back
// picture, is only announced; the main window knows where the page was opened from.
class TitleSearchPage : public QWidget
{
    Q_OBJECT
public:
    TitleSearchPage(MainDatasets &data, TitleKind kind, QWidget *parent = nullptr);

    TitleKind kind() const { return m_kind; }
    QueryDataset *query() const { return m_query; }

    // Runs the search with the chooser and the texts as they stand. Throws DbError
    // (an unknown chooser text, a refused statement): callers run it in their guard.
    void search();
    // The first column of the grid's current row, the title number; empty when the
    // grid has no rows.
    QString selectedTitleNumber() const;

    QSize sizeHint() const override { return PageStyle::windowSize; }

public slots:
    // The search button (frame and picture): receivables Panel23, payables Panel26.
    void Panel23Click();
    void Panel26Click();

signals:
    void gridDoubleClicked();
    void backRequested();

private:
    void runSearch();

    const TitleKind m_kind;
    QueryDataset *m_query;
    QLineEdit *m_text1;
    QLineEdit *m_text2;
    QComboBox *m_choice;
    DBGrid *m_grid;
};
