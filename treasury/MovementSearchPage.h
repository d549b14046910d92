#pragma once

#include "widgets/PageStyle.h"

#include <QWidget>

class MainDatasets;
class DBGrid;
class QComboBox;
class QLineEdit;
class QueryDataset;

// The search of the treasury movements: a field chooser, one or two search texts, and
// a grid over the movement search query. A double click, or the back picture, is only
// announced; the main window brings the treasury page to the movement.
class MovementSearchPage : public QWidget
{
    Q_OBJECT
public:
    explicit MovementSearchPage(MainDatasets &data, QWidget *parent = nullptr);

    QueryDataset *query() const { return m_query; }
    // Runs the search with the chooser and the texts as they stand. Throws DbError (a
    // chooser text that is none of the items): callers run it in their guard.
    void search();

    QSize sizeHint() const override { return PageStyle::windowSize; }

public slots:
    void PesquisarClick();

signals:
    void gridDoubleClicked();
    void backRequested();

private:
    QueryDataset *m_query;
    QLineEdit *m_text1;
    QLineEdit *m_text2;
    QComboBox *m_choice;
    DBGrid *m_grid;
};
