// What the composer's "Mail senden" does, without the window: the serial
// address list, one mail built from the inputs with its placeholders expanded,
// the "mailto:" link, the mail-module sequence, and one mail per person of a
// list. Each way of sending returns its outcome; nothing is recorded.
#pragma once

#include "platform/log/Ergebnis.h"
#include "platform/mail/Mailmodul.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace zarfin {

class Fortschritt;
namespace jet {
class Recordset;
}

// The serial modes of the composer; Keiner outside serial mode.
enum class SerienArt { Keiner = -1, SichtbarCC = 0, UnsichtbarBCC = 1, Einzeln = 2 };

// The rows a serial mail goes to: the bookmarks (element 0 unused, as the list
// window passes them) when selective, else every row of the recordset.
struct Serienauswahl {
    bool Selektiv = false;
    QList<QByteArray> Bookmarks{};
};

// The addresses (BTX) of the rows joined by the separator. A row without an
// address adds nothing before the first address and an empty entry after it.
// Selective without bookmarks gives an empty list. The recordset stays on the
// last row visited.
QString SerienAdressenEintragen(jet::Recordset& Daten, const Serienauswahl& Auswahl, const QString& Trenner);

// The composer's inputs and options at sending.
struct EMailEingaben {
    QString An, Betreff, Text;
    int Art = 2;                        // call kind: 2 account, 3 transaction, else serial letter
    SerienArt Serie = SerienArt::Keiner;
    bool LeerzeichenErsetzen = false;
    bool SonderzeichenUmwandeln = false;
    int AnhangFeld = 0;                 // transactions: Variofeld n names the attachments; 0 none
};

// One mail; the attachments are full paths separated by TAB.
struct EMailNachricht {
    QString An, CC, BCC, Betreff, Text, Dateianhänge;
};

// Builds the mail from the inputs: placeholders of `Daten`'s current row (in
// the CC and BCC modes none, so the list's fields stay as written), for a
// transaction also of KundenSatz, the date variables and the line layout; the
// addresses moved to CC or BCC in those modes; with the option every blank of
// the text (not the subject) a no-break space; a transaction's article files.
EMailNachricht MailBauen(const EMailEingaben& Eingaben, const jet::Recordset& Daten);

// "mailto:" + to, then "?" and CC, BCC, Subject and Body as far as they are not
// empty, each value encoded for the link.
QString MailtoLink(const EMailNachricht& Mail, bool SonderzeichenUmwandeln);

// The message for a shell result of opening the link: 2, 3, 5 and 31; empty for
// every other result.
QString ShellFehlermeldung(int Ergebnis);
// Failed, naming each recipient of the mail that is not one mail address.
Ergebnis EmpfängerPrüfen(const EMailNachricht& Mail);
// Opens the link of `Mail` through `öffnen` (the shell's result) where each of its
// recipients is one mail address; failed with the message.
Ergebnis MailtoAufrufen(const EMailNachricht& Mail, const QString& Link,
                        const std::function<int(const QString&)>& öffnen);

// The mail-module sequence: open a job, set the options in their fixed order,
// send with or without the review, close. Subject and text go as written: the
// module sends by SMTP or hands the mail to the mail program, and both carry
// umlauts as they are ("Sonderzeichen umwandeln" is for the "mailto:" link
// alone). `Startfehler` is the caller's message for a module that gives no job.
Ergebnis MailmodulSenden(mail::Mailmodul& Modul, const EMailNachricht& Mail, const QString& Provider,
                         const mail::Prüfung& Prüfung,
                         const QString& Startfehler = QStringLiteral("Fehler beim Initialisieren der EMail-Funktion!"));

// One mail per person: `Daten` goes to each row of the selection in turn and
// `senden` runs for it with the row's address as recipient. A failing mail
// does not stop the others; `gesendet` hears each outcome. Stops early only
// when the user asks through the progress.
void EinzelnSenden(jet::Recordset& Daten, const Serienauswahl& Auswahl, Fortschritt& fortschritt,
                   const std::function<Ergebnis(const QString& An)>& senden,
                   const std::function<void(const Ergebnis&)>& gesendet);

} // namespace zarfin
