// The company's letter and dunning texts: the one row of Formulartexte they
// live in, the rich-text field each edit target writes, and the kind of text
// block each input takes.
#pragma once

#include "platform/jet/Database.h"

#include <QString>

namespace zarfin {

// Makes sure the row LfdNr 1 exists, which everything reads; a missing one is
// added with that number, so that texts typed into it are kept.
void FormulartexteZeileSichern(jet::Database& db);

// The field an edit target writes: 0 BriefTextRTF, 1 the template's RTFText,
// 2 to 4 the introductions and 5 to 7 the closings of dunning levels 1 to 3.
QString BriefRtfFeld(int ziel);

// The row LfdNr 1 (made first when missing) and the templates by name, both updatable.
jet::Recordset FormulartexteÖffnen(jet::Database& db);
jet::Recordset BriefvorlagenÖffnen(jet::Database& db);
// The text blocks input `index` takes (read only), and the selection list's base query.
jet::Recordset TextbausteineÖffnen(jet::Database& db, int index);
QString TextbausteineSQL();

// The fields of the six text inputs, by index.
QString BrieftextFeld(int index);
// The condition of the text blocks input `index` takes: subjects ("B") for the
// two subject inputs, texts ("T") for the others.
QString TextbausteinFilter(int index);

} // namespace zarfin
