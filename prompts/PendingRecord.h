#pragma once

#include <QString>

class Dataset;

// A record still being typed that would be lost: closing the window asks about each
// page's record, and Esc on a page about that page's own, with the same question.
// `recordName` names it in the question ("de Contas a Receber"). A record nobody
// changed has nothing to lose and is not asked about. "Sim" posts it (a value the file
// refuses is reported and the record stays in edit), "Não" drops it, "Cancelar"
// leaves it as it is. Returns false when the user stays with the record ("Cancelar")
// or the file refused it.
bool settlePendingRecord(Dataset &dataset, const QString &recordName);
