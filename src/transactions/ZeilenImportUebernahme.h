// The rows the line import hands back, taken into the transaction being edited
// as a value: each row an article line priced as a typed one (the document's
// ArtikelzeilenAnfügen) when its article is stored, its delivered quantity held to the stock where stock
// posting asks it, numbered after the stored lines and appended to them in one
// database transaction. No window and no message: the caller shows the result.
#pragma once

#include "core/Importbilanz.h"
#include "transactions/Beleg.h"
#include "transactions/ZeilenImport.h"

namespace zarfin {

// `beleg` gives the header and customer the pricing reads; its lines are not
// written. The new lines get ZeilenNr from `ersteZeilenNr` on and are stored
// with the document's Nummer. A row whose article is not stored, or whose
// quantity cannot be read (`Mengenfehler`), is refused;
// the result counts the rows taken and refused and names, by file line and
// article, each refusal and each quantity cut to the stock. Throws
// the engine's error when the lines cannot be stored; nothing is stored then.
Importbilanz ImportzeilenAnfügen(const Beleg& beleg, const QList<ImportZeile>& zeilen, int ersteZeilenNr);

} // namespace zarfin
