/*
 * Asks the three-way question about a modified record and maps the answer onto post, cancel or
 * staying.
 */
#include "prompts/PendingRecord.h"

#include "db/Dataset.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"

bool settlePendingRecord(Dataset &dataset, const QString &recordName)
{
    // A record nobody changed has nothing to lose.
    if (!dataset.isRecordModified())
        return true;
    const QString text = QStringLiteral("O registro %1 ainda não foi gravado.\n"
                                        "Deseja gravá-lo antes de sair?")
                             .arg(recordName);
    switch (Dialogs::instance().askYesNoCancel(QStringLiteral("Sair"), text)) {
    case Dialogs::Answer::Yes:
        // guarded reports a refused post and returns false, so the caller stays with the record.
        return guarded([&dataset] { dataset.post(); });
    case Dialogs::Answer::No:
        dataset.cancel();
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    // Only the Cancel answer reaches this line.
    return false;
}
