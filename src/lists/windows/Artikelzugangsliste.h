// The stock-receipt list (kind 500): its choices, the entry inputs bound to
// the current row with the article picker, the two entry buttons that switch
// between browsing and entering, and the tools "Verbuchen", "Bestellung" and
// "Löschen" (posted receipts).
#pragma once

namespace zarfin {

// Sets the hooks of kind 500; once per run.
void ArtikelzugangslisteEinrichten();

} // namespace zarfin
