// The two lists of the payment window: the open journal entries that take
// payments, and the journal entries with booked payments, each followed by
// those payments. Read in one go; the window keeps them in memory.
#pragma once

#include "posting/Zahlungserfassung.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace zarfin {

struct ZahlungslistenAuswahl {
    QString Volltext;                         // the search box as typed
    std::optional<jet::Currency> AnzeigeBis;  // open amounts up to it, by its sign; 0 or none: all
    QDate Von, Bis;                           // payment dates of the second list; invalid: open
};

// The statements as the lists run them: the open entries (unordered, see
// OffenePostenLaden); the entries with payments; the payments of those entries
// within the dates, by entry and date.
QString OffenePostenAbfrage(const ZahlungslistenAuswahl& auswahl);
QString GebuchteZahlungenAbfrage(const ZahlungslistenAuswahl& auswahl);
QString ZahlungenDerListeAbfrage(const ZahlungslistenAuswahl& auswahl);

struct OffenerPosten {
    QString Kunde;    // customer number, a blank and the search name
    QString IdentNr;
    QVariant Fällig;  // date or Null
    Zahlungseintrag Eintrag;
};

// A journal row (ZahlungNr 0) or one of its payments below it.
struct Zahlungslistenzeile {
    QString Kunde;
    QString Text;      // the document number, or the payment's remark
    QVariant Datum;    // document date, or payment date
    QVariant Fällig;   // journal rows only
    std::optional<jet::Currency> Gesamt;  // journal rows only
    jet::Currency Zahlung;
    std::optional<jet::Currency> Rest;    // journal rows only
    qint64 ZahlungNr = 0;
    qint64 RgBuchNr = 0;
    QString Währung;  // the journal entry's; empty for the main currency
    Belegkurs Kurs;
    bool istZahlung() const { return ZahlungNr > 0; }
};

// The open entries come by customer number, then due date. Throw JetError when
// the list cannot be read. When the payments cannot be read, the entries show
// without them (logged).
std::vector<OffenerPosten> OffenePostenLaden(const ZahlungslistenAuswahl& auswahl);
std::vector<Zahlungslistenzeile> GebuchteZahlungenLaden(const ZahlungslistenAuswahl& auswahl);

} // namespace zarfin
