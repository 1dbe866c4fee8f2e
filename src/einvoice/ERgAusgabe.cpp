/*
 * Builds the XML of an e-invoice from a transaction and handles what goes with it: the check table
 * as CSV, the copying of settings and the mail. ERgErzeugen settles the profile and the path
 * first, then runs its checks, and calls the writer last, so an early return comes before anything
 * is written by it. Values put into file names, for the XML as for the check table, go through
 * namenswertBereinigen. Database errors caught here are logged and become a result text or an
 * early return. The global DatenbankPfad and HauptDatenbank decide where the check table and the
 * copied settings go.
 */
#include "einvoice/ERgAusgabe.h"

#include "core/DateiGeschrieben.h"
#include "core/DateiHilfen.h"
#include "core/TextHilfen.h"
#include "correspondence/Mailtext.h"
#include "correspondence/Textvariablen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "einvoice/ERechnung.h"
#include "einvoice/KaeuferPartei.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/system/StoredOutput.h"

#include <QDir>

namespace zarfin {

namespace {

// A value put into a file name: nothing in it may name another folder or a
// character a file name cannot hold.
QString namenswertBereinigen(const QString& wert) {
    QString w = wert;
    // Each forbidden character becomes one underscore, then each pair of dots does too: "A/../B"
    // turns into "A_.._B" and then "A___B". The replacement holds no dot, so the loop ends. A
    // single dot stays, as in "Nr.5".
    for (QChar c : {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) w.replace(c, u'_');
    while (w.contains(QLatin1String(".."))) w.replace(QLatin1String(".."), QLatin1String("_"));
    return w;
}

// The order is that of columns 0 to 2 of the check table; ERgKäuferZeigen fills its rows by the
// same positions.
const QString prüfungsKöpfe[] = {QStringLiteral("Bereich"), QStringLiteral("Variable / Inhalt"),
                                 QStringLiteral("Hinweis")};

} // namespace

// An index outside 0 to 3, such as the -1 ERgEinstellungenLesen gives for an unusable entry,
// yields the empty text, and ERgErzeugen then takes ERechnungVersion.
QString ERgProfil(int Format) {
    switch (Format) {
    case 0: return ERechnungsprofil::ZUGFeRD20;
    case 1: return ERechnungsprofil::ZUGFeRD21;
    case 2: return ERechnungsprofil::EN16931;
    case 3: return ERechnungsprofil::XRechnung30;
    default: return {};
    }
}

QString ERgDateiname(const QString& Ordner, const QString& Name, const jet::Recordset& Vorgang, const QString& Profil,
                     const QString& KundenSuchname) {
    QString name = Name;
    // The ending is judged on the template before values are filled in: "Rechnung.XML" stays,
    // "Rechnung.pdf" becomes "Rechnung.pdf.xml".
    if (name.right(4).toUpper() != QLatin1String(".XML")) name += QLatin1String(".xml");
    if (name.contains(u'{')) {
        // The cleaning function is handed over so that it works on the inserted values and not on
        // the template, whose own backslashes must survive.
        name = TextVariablenErsetzen(name, Vorgang, nullptr, false, true, namenswertBereinigen);
        // The backslash is not in this list, because one typed in the template still separates a
        // sub-folder. Profile and search name are put in after this step and therefore have to be
        // cleaned on their own.
        for (QChar c : {u'/', u'*', u'?', u'<', u'>'}) name.replace(c, u'_');
        if (name.contains(u'{')) TextErsetzen(name, "{ZugferdVersion}", namenswertBereinigen(Profil));
        if (name.contains(u'{')) TextErsetzen(name, "{Kunden.Suchname}", namenswertBereinigen(KundenSuchname));
    }
    // No separator is added, so the folder has to end with one: "D:\Aus" and "R1.xml" would give
    // "D:\AusR1.xml".
    return Ordner + name;
}

// The caller has to look at Fehlend and abgebrochen before Ergebnis: when either of them ends the
// generation, Ergebnis still has its initial value. Pfad and Profil are filled in every result.
ERgErzeugung ERgErzeugen(const QString& Ordner, const QString& Name, const jet::Recordset& Vorgang, int Format,
                         const QString& KundenSuchname, const QStringList& Eigene) {
    const QString gewählt = ERgProfil(Format);
    // The one profile chosen here goes into the file name, the check of the required data and the
    // writer, so the three cannot disagree.
    const QString profil = gewählt.isEmpty() ? ERechnungVersion : gewählt;
    ERgErzeugung e;
    e.Profil = profil;
    // The question and the messages name the file that is written, after "..".
    e.Pfad = QDir::cleanPath(DateisystemPfad(ERgDateiname(Ordner, Name, Vorgang, profil, KundenSuchname)));
    // Folder and template come from the company settings, which a colleague may have set.
    if (const QString grund = system::storedOutputRefused(e.Pfad, {QStringLiteral("xml")}); !grund.isEmpty()) {
        e.Ergebnis = {ERechnungsergebnis::Art::Fehlgeschlagen, "Die E-Rechnung wird nicht geschrieben: " + grund};
        return e;
    }
    try {
        // A returned text explains why lines without a tax rate stop the generation and counts as
        // NichtErzeugt. An error while reading the lines is a different outcome, Fehlgeschlagen
        // with the database message.
        if (const std::optional<QString> ohneSatz = ERechnungOhneSteuersatz(Vorgang)) {
            e.Ergebnis = {ERechnungsergebnis::Art::NichtErzeugt, *ohneSatz};
            return e;
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ERgErzeugen"), fehler);
        e.Ergebnis = {ERechnungsergebnis::Art::Fehlgeschlagen,
                      jet::errorMessage(QStringLiteral("Fehler beim Lesen der Einzelzeilen!"), fehler)};
        return e;
    }
    e.Fehlend = ERechnungPflichtangabenPrüfen(Vorgang, profil);
    // This comes before the question about an existing file, so the user is not asked to replace a
    // file that would not be written anyway.
    if (!e.Fehlend.isEmpty()) return e;
    // The comparison is by exact text, so Eigene must hold paths as e.Pfad gave them, after
    // cleanPath. A path found there skips the question, because the second condition is then not
    // evaluated.
    if (!Eigene.contains(e.Pfad) && !DateiErsetzenErlaubt(e.Pfad)) {
        e.abgebrochen = true;
        return e;
    }
    e.Ergebnis = ZUGFeRDXmlErzeugen(Vorgang, e.Pfad, true, profil);
    e.erzeugt = e.Ergebnis.art == ERechnungsergebnis::Art::Geschrieben;
    return e;
}

QString ERgErzeugtHinweis(const QString& Pfad, const QString& IdentNr) {
    return QStringList{"Die E-Rechnung wurde in dieser Datei erzeugt: ",
                       QString(),
                       "Datei: " + DateinameVonPfad(Pfad),
                       "Ordner: " + OrdnerVonPfad(Pfad),
                       "Rechnungs-Nr: " + IdentNr,
                       QString(),
                       "Die Datei kann von Ihnen weiterverarbeitet werden,",
                       " z.B. Versand per EMail etc. Bitte beachten Sie auch",
                       "die gesetzlichen Vorschriften zur Archivierung und die",
                       "Einbindung in Ihre Datensicherung."}
        .join(u'\r');
}

QString PrüfungstabelleText(const grid::DatenArray& Tabelle) {
    QString text = QStringList{prüfungsKöpfe[0], prüfungsKöpfe[1], prüfungsKöpfe[2]}.join(u';') + "\r\n";
    QStringList zeilen;
    // Dimension 1 counts the rows and its upper bound is included. A table without rows leaves the
    // caption line with its CR LF alone.
    for (qint64 z = Tabelle.LowerBound(1); z <= Tabelle.UpperBound(1); ++z) {
        QStringList felder;
        for (int s = 0; s < 3; ++s) felder << WertAlsText(Tabelle.Value(z, s));
        zeilen << felder.join(u';');
    }
    return text + zeilen.join(QStringLiteral("\r\n"));
}

void ERgKäuferZeigen(grid::DatenArray& Tabelle, const jet::Recordset& Vorgang) {
    Käuferanschrift a;
    try {
        const Feldwerte vorgang = Feldwerte::aus(Vorgang);
        // The address is complete before the table is touched, so an error in the lookup leaves
        // the rows as they were.
        a = KäuferanschriftErmitteln(ERechnungKunde(vorgang.text("KundenNr")), vorgang.text("Rechnungsanschrift"));
    } catch (const std::exception& fehler) {
        // The check's own rows already say that the buyer is missing.
        jet::logError(QStringLiteral("ERgKäuferZeigen"), fehler);
        return;
    }
    const std::pair<QString, const char*> teile[] = {
        {a.Name, "Name des Käufers, wie er geschrieben wird"},
        {a.Adresse1, "Straße / Adresszeile 1 des Käufers, wie sie geschrieben wird"},
        {a.Adresse2, "Adresszeile 2 des Käufers, wie sie geschrieben wird"}};
    for (const auto& [wert, was] : teile) {
        if (wert.isEmpty()) continue;
        // The bound is read again for each part, since the insertion before has moved it. With 6
        // as the last row the name goes to 7 and the next part that is not empty to 8, without a
        // gap for a skipped one.
        const qint64 zeile = Tabelle.UpperBound(1) + 1;
        Tabelle.InsertRows(zeile);
        Tabelle.setValue(zeile, 0, QStringLiteral("Empfänger in der E-Rechnung"));
        Tabelle.setValue(zeile, 1, wert);
        Tabelle.setValue(zeile, 2, QString::fromUtf8(was));
    }
}

QString PrüfungstabellePfad(const QString& IdentNr) {
    // A document number may contain a slash: "17/4" gives "ERechnungPrüfung_17_4.CSV" instead of
    // naming a folder.
    return OrdnerVonPfad(DatenbankPfad) + "ERechnungPrüfung_" + namenswertBereinigen(IdentNr) + ".CSV";
}

Ergebnis PrüfungstabelleSpeichern(const grid::DatenArray& Tabelle, const QString& Pfad) {
    QString grund;
    // The file is written under the file system's form of the path, while the message shows the
    // path as it was passed in.
    if (DateiSchreiben(DateisystemPfad(Pfad), PrüfungstabelleText(Tabelle), &grund)) return Ergebnis::erledigt();
    return Ergebnis::fehlgeschlagen("Die Prüfungstabelle konnte nicht gespeichert werden:\r\r" + Pfad, grund);
}

QString ERgKopierartText(ERgKopierart Art) {
    switch (Art) {
    case ERgKopierart::Absenderdaten: return QStringLiteral("Absenderdaten");
    case ERgKopierart::Empfängerdaten: return QStringLiteral("Empfängerdaten");
    case ERgKopierart::Mengeneinheiten: return QStringLiteral("Mengeneinheiten");
    }
    // Reached only by a value outside the enumeration, for example one cast from an option number.
    return {};
}

QString ERgKopierFrage(ERgKopierart Art, const QString& Quelle) {
    const QString was = ERgKopierartText(Art);
    return QStringList{"Möchten Sie die folgenden Einstellungen kopieren?", QString(),
                       "Der Import erfolgt aus dieser Datei: " + Quelle, "Kopiert werden: " + was, QString(),
                       "Vor dem Import werden alle bestehenden " + was + " gelöscht!"}
        .join(u'\r');
}

Ergebnis ERgEinstellungenKopieren(ERgKopierart Art, const QString& Quelle) {
    // Only the alternative customer mapping is copied; the standard one is built in.
    const char* muster = Art == ERgKopierart::Absenderdaten    ? "ZUGFeRDVariable*"
                         : Art == ERgKopierart::Empfängerdaten ? "ZUGFeRDKundenFeldAlternativ*"
                                                               : "ZUGFeRDUnitCodes*";
    // Both statements share this condition, so exactly the family that is deleted is filled again.
    // The "*" is Jet's wildcard and also matches nothing, so the single key "ZUGFeRDUnitCodes" is
    // found by its pattern. The patterns must keep to the key prefixes used in saving.
    const QString bedingung = " WHERE Einstellung Like " + jet::sql::quoted(QString::fromUtf8(muster));
    try {
        // Has to be open before the deletion: an error in either statement leaves the block before
        // commit, and the deletion must not stand alone.
        database::Transaktion transaktion;
        HauptDatenbank.Execute("DELETE * FROM Einstellungen" + bedingung, jet::dbFailOnError);
        // The IN clause makes the SELECT read the table of the other database, while the target is
        // the table of the open one. With dbFailOnError a row that cannot be inserted raises an
        // error instead of being dropped silently.
        HauptDatenbank.Execute("INSERT INTO Einstellungen SELECT Einstellungen.* FROM Einstellungen " +
                                   jet::sql::inFile(Quelle) + bedingung,
                               jet::dbFailOnError);
        transaktion.commit();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ERgEinstellungenKopieren"), fehler);
        return Ergebnis::fehlgeschlagen("Die " + ERgKopierartText(Art) +
                                            " konnten nicht kopiert werden; die bisherigen bleiben erhalten.",
                                        jet::errorMessage(QString(), fehler));
    }
    return Ergebnis::erledigt();
}

EMailNachricht ERgMailBauen(const QString& An, const QString& Betreff, const QString& Text, bool LeerzeichenErsetzen,
                            const QString& Anhang, const jet::Recordset& Vorgang) {
    EMailEingaben eingaben{An, Betreff, Text};
    eingaben.Art = 3;
    eingaben.LeerzeichenErsetzen = LeerzeichenErsetzen;
    EMailNachricht mail = MailBauen(eingaben, Vorgang);
    // Set on the finished message, so MailBauen does not see the path and replaces no placeholders
    // in it.
    mail.Dateianhänge = Anhang;
    return mail;
}

QString ERgMailtoLink(const EMailNachricht& Mail, bool SonderzeichenUmwandeln) {
    QString link = MailtoLink(Mail, SonderzeichenUmwandeln);
    // Without subject and text the attachment starts the query: no value holds a "?" of its own.
    const bool abfrage = link.contains(u'?');
    // A link "mailto:x?subject=A" goes on with "&Attachment=", a bare "mailto:x" with
    // "?Attachment=". The path is encoded, the double quotes around it are not. Without an
    // attachment the link stays unchanged.
    if (!Mail.Dateianhänge.isEmpty())
        link += (abfrage ? QStringLiteral("&") : QStringLiteral("?")) + "Attachment=\"" +
                MailtoLinkKodieren(Mail.Dateianhänge, false) + "\"";
    return link;
}

} // namespace zarfin
