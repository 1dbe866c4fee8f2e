/*
 * Builds mails from the composer's inputs and sends them as a "mailto:" link or through the mail
 * module. MailBauen expands the placeholders and places the addresses; its result goes to
 * MailtoLink and MailtoAufrufen, or to MailmodulSenden. For serial mail, one row walker serves
 * both the joined address list and the run of single mails, and it moves the caller's recordset as
 * it goes. Failures in sending come back as an Ergebnis, whose text is meant for the user.
 */
#include "correspondence/MailSenden.h"

#include "core/TextHilfen.h"
#include "correspondence/Mailtext.h"
#include "correspondence/Textvariablen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

namespace zarfin {

namespace {

QString adresse(const jet::Recordset& satz) {
    try {
        return WertAlsText(satz.value("BTX"));
    } catch (const std::exception& fehler) {
        // A list without the address field sends with an empty recipient.
        jet::logIgnored(QStringLiteral("Serien-EMail"), fehler);
        return {};
    }
}

// Visits the rows of the selection in order; the recordset stays on the last.
void zeilenDurchlaufen(jet::Recordset& daten, const Serienauswahl& auswahl, const std::function<bool()>& zeile) {
    // The callback returns false to end the walk early, in both branches.
    if (auswahl.Selektiv) {
        for (qsizetype i = 1; i < auswahl.Bookmarks.size(); ++i) {
            daten.setBookmark(auswahl.Bookmarks[i]);
            if (!zeile()) return;
        }
        return;
    }
    // Both flags set means there are no rows, and MoveFirst must not be called then.
    if (daten.Eof() && daten.Bof()) return;
    for (daten.MoveFirst(); !daten.Eof(); daten.MoveNext())
        if (!zeile()) return;
}

// Guards reads of a current row: a recordset that is closed or stands before the first or past the
// last row has none.
bool aufZeile(const jet::Recordset& satz) { return satz.isOpen() && !satz.Eof() && !satz.Bof(); }

} // namespace

QString SerienAdressenEintragen(jet::Recordset& Daten, const Serienauswahl& Auswahl, const QString& Trenner) {
    QString liste;
    try {
        zeilenDurchlaufen(Daten, Auswahl, [&] {
            // The test looks at the text so far, not at the row count: with ";" the addresses "",
            // "a", "", "b" give "a;;b".
            if (!liste.isEmpty()) liste += Trenner;
            liste += adresse(Daten);
            return true;
        });
    } catch (const std::exception& fehler) {
        // The list keeps the addresses read so far.
        jet::logError(QStringLiteral("SerienAdressenEintragen"), fehler);
    }
    return liste;
}

EMailNachricht MailBauen(const EMailEingaben& Eingaben, const jet::Recordset& Daten) {
    const bool vorgang = Eingaben.Art == 3;
    const bool verteiler = Eingaben.Serie == SerienArt::SichtbarCC || Eingaben.Serie == SerienArt::UnsichtbarBCC;
    // One mail to the whole list fills no placeholder of the list's fields.
    jet::Recordset ohneZeile;
    if (verteiler && Daten.isOpen()) {
        // The move past the end is made on a clone, so the caller's recordset keeps its row. With
        // no current row, TextVariablenErsetzen skips the fields and leaves their placeholders
        // standing; an empty recordset is already in that state.
        ohneZeile = Daten.Clone();
        if (!ohneZeile.Eof() || !ohneZeile.Bof()) {
            ohneZeile.MoveLast();
            ohneZeile.MoveNext();
        }
    }
    const jet::Recordset& quelle = verteiler ? ohneZeile : Daten;
    // KundenSatz is shared, so it is passed on only for a transaction and only while it stands on
    // a row.
    const jet::Recordset* kunde = vorgang && aufZeile(KundenSatz) ? &KundenSatz : nullptr;
    auto ersetzen = [&](const QString& text) { return TextVariablenErsetzen(text, quelle, kunde, vorgang, vorgang); };

    EMailNachricht mail;
    mail.Betreff = ersetzen(Eingaben.Betreff);
    mail.Text = ersetzen(Eingaben.Text);
    if (Eingaben.Serie == SerienArt::SichtbarCC) mail.CC = Eingaben.An;
    else if (Eingaben.Serie == SerienArt::UnsichtbarBCC) mail.BCC = Eingaben.An;
    else mail.An = Eingaben.An;
    // Runs after the placeholders are filled, so blanks in inserted values and in the
    // column-aligned transaction lines are replaced as well.
    if (Eingaben.LeerzeichenErsetzen) mail.Text.replace(u' ', QChar(160));
    if (vorgang && Eingaben.AnhangFeld > 0 && aufZeile(Daten)) {
        try {
            // An AnhangFeld of 3 reads the article field "Variofeld3".
            mail.Dateianhänge = ArtikelDateianhaengeErmitteln(Daten.value("Nummer").toLongLong(),
                                                              "Variofeld" + QString::number(Eingaben.AnhangFeld));
        } catch (const std::exception& fehler) {
            // Without the transaction's number the mail goes without attachments.
            jet::logIgnored(QStringLiteral("MailBauen"), fehler);
        }
    }
    return mail;
}

QString MailtoLink(const EMailNachricht& Mail, bool SonderzeichenUmwandeln) {
    QString abfrage;
    auto anfügen = [&](const char* name, const QString& wert) {
        // Each part starts with "&", and the first one is turned into "?" below. Without CC and
        // BCC, subject "Hallo" and text "A&B" give "&Subject=Hallo&Body=A%26B", then
        // "?Subject=Hallo&Body=A%26B".
        if (!wert.isEmpty()) abfrage += u'&' + QLatin1String(name) + u'=' + MailtoLinkKodieren(wert, SonderzeichenUmwandeln);
    };
    anfügen("CC", Mail.CC);
    anfügen("BCC", Mail.BCC);
    anfügen("Subject", Mail.Betreff);
    anfügen("Body", Mail.Text);
    // With no parts at all there is no first character to change, and the link ends after the
    // recipient.
    if (!abfrage.isEmpty()) abfrage[0] = u'?';
    return "mailto:" + MailtoLinkKodieren(Mail.An, SonderzeichenUmwandeln) + abfrage;
}

QString ShellFehlermeldung(int Ergebnis) {
    switch (Ergebnis) {
    case 2: return QStringLiteral("Datei nicht gefunden.");
    case 3: return QStringLiteral("Verzeichnis nicht gefunden.");
    case 5:
        return QStringLiteral("Zugriff wurde verweigert. (Evtl. ist der zu übergebende Text zu lang. Hinweis: Bei Aufruf "
                              "über Report-Funktionen sind längere Texte möglich.)");
    case 31: return QStringLiteral("Es gibt keine Assoziierung mit einem Email-Programm.");
    // MailtoAufrufen takes an empty message as done, so a case added here turns that result into a
    // failure there.
    default: return {};
    }
}

Ergebnis EmpfängerPrüfen(const EMailNachricht& Mail) {
    return mail::checkRecipients(
        {mail::splitAddresses(Mail.An), mail::splitAddresses(Mail.CC), mail::splitAddresses(Mail.BCC), {}, {}, {}});
}

Ergebnis MailtoAufrufen(const EMailNachricht& Mail, const QString& Link,
                        const std::function<int(const QString&)>& öffnen) {
    // Checked before the link is opened, so a bad recipient opens nothing. The check reads Mail
    // and not Link, so the caller must pass the link built from this same mail.
    if (const Ergebnis adressen = EmpfängerPrüfen(Mail); !adressen.istErledigt()) return adressen;
    const QString meldung = ShellFehlermeldung(öffnen(Link));
    return meldung.isEmpty() ? Ergebnis::erledigt() : Ergebnis::fehlgeschlagen(meldung);
}

Ergebnis MailmodulSenden(mail::Mailmodul& Modul, const EMailNachricht& Mail, const QString& Provider,
                         const mail::Prüfung& Prüfung, const QString& Startfehler) {
    const long job = Modul.jobÖffnen();
    // Without a job there is nothing to close, so the sequence ends here.
    if (job < 1) return Ergebnis::fehlgeschlagen(Startfehler);
    Modul.optionSetzen(job, QStringLiteral("Export.Mail.To"), Mail.An);
    Modul.optionSetzen(job, QStringLiteral("Export.Mail.CC"), Mail.CC);
    Modul.optionSetzen(job, QStringLiteral("Export.Mail.BCC"), Mail.BCC);
    Modul.optionSetzen(job, QStringLiteral("Export.Mail.Subject"), Mail.Betreff);
    Modul.optionSetzen(job, QStringLiteral("Export.Mail.Body"), Mail.Text);
    if (!Mail.Dateianhänge.isEmpty())
        Modul.optionSetzen(job, QStringLiteral("Export.Mail.AttachmentList"), Mail.Dateianhänge);
    if (!Provider.isEmpty()) Modul.optionSetzen(job, QStringLiteral("Export.Mail.Provider"), Provider);
    // The outcome is kept rather than returned at once, because the job still has to be closed.
    const Ergebnis ergebnis = Modul.senden(job, Prüfung);
    Modul.jobSchließen(job);
    return ergebnis;
}

void EinzelnSenden(jet::Recordset& Daten, const Serienauswahl& Auswahl, Fortschritt& fortschritt,
                   const std::function<Ergebnis(const QString& An)>& senden,
                   const std::function<void(const Ergebnis&)>& gesendet) {
    int nummer = 0;
    try {
        zeilenDurchlaufen(Daten, Auswahl, [&] {
            fortschritt.melden("EMail " + QString::number(++nummer) + " wird gesendet ...");
            // The recordset already stands on this row, so the callback can build the mail from
            // its fields. A failed Ergebnis is only reported and the run goes on, but an exception
            // from either callback ends it.
            gesendet(senden(adresse(Daten)));
            // Asked after the mail is sent and reported, so a cancelled run still accounts for its
            // last mail.
            return !fortschritt.abbruchGewünscht();
        });
    } catch (const std::exception& fehler) {
        // A row that cannot be reached ends the run; the mails before it are out.
        jet::logError(QStringLiteral("EinzelnSenden"), fehler);
        // This is an extra report for the run as a whole, so the callback can be called once more
        // than there were mails.
        gesendet(Ergebnis::fehlgeschlagen(QStringLiteral("Die Serien-EMail wurde nicht an alle Empfänger gesendet."),
                                          jet::errorDescription(fehler)));
    }
}

} // namespace zarfin
