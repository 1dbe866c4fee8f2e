// Posting the recorded stock receipts: each unposted row of `Artikelzugang`
// changes its article's `Bestand`, registers the serial number of a single
// received piece and is marked posted. The three steps of one receipt are one
// transaction, so stock, serial numbers and marks agree after any failure.
#pragma once

#include <QString>

namespace zarfin {

class Fortschritt;

struct ZugangsVerbuchung {
    int verbucht = 0;
    int falscheArtikelNr = 0;
    int fehler = 0;
};

inline const QString ZugangVerbuchenFrage =
    QStringLiteral("Hiermit werden alle erfaßten und noch nicht verbuchten Artikelzugänge aus dem Protokoll verbucht.\r"
                   "Möchten Sie die Verbuchung jetzt durchführen?");

// Posts every unposted receipt. A receipt whose article is missing stays
// unposted and is counted; one that cannot be written is rolled back alone and
// counted as an error. Throws JetError only when the receipts cannot be read.
ZugangsVerbuchung ArtikelzugängeVerbuchen(Fortschritt& fortschritt);

// "Es wurden n Datensätze verbucht." with a line per count above 0.
QString ZugangsVerbuchungMeldung(const ZugangsVerbuchung& v);

} // namespace zarfin
