// The bookkeeping link's steps on the database structure: preparing the
// bookkeeping program's `Personenkonten` before it stands in for `Kunden`, and
// tidying up when the link is released.
#pragma once

#include <QString>

namespace zarfin {

// Gives `Personenkonten` of the bookkeeping database every field of the
// template's `Kunden`, a Memo `Bemerkung` and empty texts allowed. Returns
// false (Fehlgeschlagen) when the bookkeeping database, its `Personenkonten`,
// the template or its `Kunden` cannot be opened; nothing is changed then.
bool BuchhaltungStrukturPrüfen(const QString& pfad);

// With the local `Kunden` back: offers to delete the special prices without a
// customer and re-creates the relation `KundenSonderpreise`.
void BuchhaltungVerbindungAuflösen();

} // namespace zarfin
