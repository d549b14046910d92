#pragma once

#include <QKeySequence>

class TFVODIRI1;

// The keys of the data pages' "?" buttons, which stay out of the Tab key's way: F3 is
// the page's own search (parties, titles, movements) and F2 the register behind the
// entry that has a "?" beside it (the party of a title, the account of a movement).
// Each key acts only while its page is shown, as a click on its button does.
namespace PageKeys {

QKeySequence search();
QKeySequence lookup();

void install(TFVODIRI1 &window);

} // namespace PageKeys
