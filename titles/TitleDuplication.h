#pragma once

#include "titles/TitleKind.h"

#include <QString>

class Dialogs;
class MainDatasets;
class TableDataset;

// What a title page's entries show, read by the copies: what is on screen, saved or
// not, is what is copied. The page fills it from its editors.
struct TitleEditorTexts {
    QString NUMTIT;
    QString CNPCPF;
    QString DATEMI;
    QString VLRTIT;
    QString DATVEN;
    QString DATPRO;
    QString JURDIA;
    QString VLRJUR;
    QString VLRMUL;
    QString VLRABT;
    QString OBSTIT;
    QString TIPTIT;
    QString SITTIT;
    QString CLAGAS; // payables only
    QString DATBAI;
    QString settled; // VLRREC on receivables, VLRPAG on payables
    QString NUMCON;
    QString DOCLAN;
    QString DATMOV;
    QString NUMNFE;
    QString NUMPAR;
};

// The single duplicate ("Duplicar título"): asks whether to copy the title shown,
// then for the new number, the due date and the instalment (each prompt offers a
// default; Cancel on any of them stops with nothing stored), and posts one copy
// through the page's table dataset, which stays on it. The copy keeps the source's
// situation but none of its settlement; the invoice-of-origin group is copied only
// when it has a date. Conversion errors (an unreadable due date, instalment or
// invoice number on the page) and a refused post (a number that another title
// already has) raise DbError for the general error report; a refused post leaves the
// copy on the page as an unsaved new record.
void duplicateTitle(TableDataset &titles, TitleKind kind, const TitleEditorTexts &shown,
                    Dialogs &dialogs);

// The parcel generator: asks a fixed number part, a count and a starting
// instalment, and inserts into CRE200, for each instalment n after the start, a copy
// of the receivable shown numbered fixed part + "/" + n, unless a receivable with
// that number exists (ignoring case). Runs its insert on ADOQuery_CRE200. A Cancel
// stops before anything; unreadable numbers or editor values stop before the first
// insert; a refused insert stops there, keeping the copies made before it. The
// receivables table is then re-read, staying on its record.
void generateParcels(MainDatasets &data, const TitleEditorTexts &receivable, Dialogs &dialogs);

// The generator's insert, its eight lines joined by line breaks.
QString parcelInsertSql();
