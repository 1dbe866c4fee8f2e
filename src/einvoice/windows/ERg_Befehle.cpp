// The ten buttons of the e-invoice dialog and the handlers around them: the
// XML under its templated name with the mail step and the post request, the
// preview in the viewer, the check table with print and CSV, the settings
// copy, the folder and viewer choice, text blocks and the mail set-up.
#include "einvoice/windows/ERg.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/FremdesProgramm.h"
#include "core/Nachschlagen.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "database/DatenbankZustand.h"
#include "einvoice/ERechnungAufbereitung.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/ERgAusgabe.h"
#include "einvoice/ERgEinstellungen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/LogError.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileName.h"
#include "shell/windows/Aufrufe.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/Auswahlhilfen.h"
#include "ui/windows/EMailPruefung.h"
#include "ui/windows/GridDrucken.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace zarfin {

namespace {

// Gives one field of the current row as text, or an empty string when the recordset is closed, has
// no current row or the read throws. Callers put the result straight into titles and paths, so
// they must cope with an empty IdentNr.
QString vorgangsfeld(const jet::Recordset& vorgang, const char* name) {
    try {
        // isOpen comes first, so that Eof and Bof are asked of an open recordset only.
        if (vorgang.isOpen() && !vorgang.Eof() && !vorgang.Bof()) return WertAlsText(vorgang.value(QString::fromLatin1(name)));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ERg"), fehler);
    }
    return {};
}

} // namespace

void ERg::Command1_Click(int index) {
    // Cleared on every click, so a posting request never outlives the command that made it: only
    // an ausgeben that gets through to its end sets the flag again.
    nachAusgabeVerbuchen_ = false;
    // The writer reads these two from the settings.
    if (index == 1 || index == 6) ERgSchreiberEinstellungenSpeichern(Check4->isChecked(), ArtikelFreitext->currentText());
    // The case numbers are the positions in Command1; moving a button in that array means moving
    // its case here.
    switch (index) {
    case 0: return schließen();
    case 1: return ausgeben();
    case 2: return ordnerWählen();
    case 3: return textbaustein();
    case 4: return mailKonfigurieren();
    case 5: return viewerWählen();
    case 6: return vorschau();
    case 7: return einstellungenKopieren();
    case 8: return prüfungDrucken();
    case 9: return prüfungSpeichern();
    default: return;
    }
}

// Does nothing until Aktiviert is set; from then on the mail controls follow the tick.
void ERg::Check2_Click() {
    if (Aktiviert) {
        const bool an = Check2->isChecked();
        for (QWidget* w : {Msktext[0], Msktext[1], Msktext[2], static_cast<QWidget*>(Command1[3]),
                           static_cast<QWidget*>(SonderzeichenUmwandeln), static_cast<QWidget*>(MitEmailDialog),
                           static_cast<QWidget*>(Leerzeichenersetzen), static_cast<QWidget*>(LetzteEMailSpeichern),
                           static_cast<QWidget*>(MailRahmen)})
            w->setEnabled(an);
        // Kept out of the loop because this button needs two conditions: with mail ticked but the
        // mailto way chosen it stays grey.
        Command1[4]->setEnabled(an && Option1[1]->isChecked());
    }
}

// The set-up button and the dialog option concern the mail module; the mailto branch of mailSenden
// reads neither.
void ERg::Option1_Click() {
    if (!Aktiviert) return;
    const bool modul = Option1[1]->isChecked();
    Command1[4]->setEnabled(modul);
    MitEmailDialog->setEnabled(modul);
}

void ERg::C1Tab1_Switch(int seite) {
    // Only page 2, the check, has work to do, and only once the data is loaded.
    if (!geladen_ || seite != 2) return;
    // Grids 0 to 3 are taken over in turn before the check runs; grid 4 shows its result. The
    // first refusal ends the switch, so the later grids are not taken over and the check is not
    // refreshed.
    for (int i = 0; i < 4; ++i) {
        // The check shows what is stored: a table that holds a refused cell keeps its page.
        if (!tabelleÜbernehmen(i)) {
            SeiteZeigen(TDBGrid1[std::size_t(i)]);
            return;
        }
        // Called by hand so that the grid's leaving work is done before prüfungAktualisieren reads
        // the data.
        TDBGrid1_LostFocus(i);
    }
    TDBGrid1[4]->view()->setFocus();
    prüfungAktualisieren();
}

void ERg::prüfungAktualisieren() {
    const QString profil = ERgProfil(ERgFormat->currentIndex());
    // A format without a profile of its own is checked against ERechnungVersion instead.
    ERechnungDatenPruefen(Pruefungstabelle, VorgangSatz, profil.isEmpty() ? ERechnungVersion : profil);
    // Works on the table the check has just filled, so it has to come after it and before the grid
    // is given the array.
    ERgKäuferZeigen(Pruefungstabelle, VorgangSatz);
    TDBGrid1[4]->setArray(&Pruefungstabelle);
}

// Maps the result of ERgErzeugen to one of four outcomes. The order of the tests matters: the
// user's refusal first, then missing data, and only then the general failure, so that the caller
// gets the most exact reason.
ERg::Erzeugung ERg::generieren(const QString& ordner, const QString& name, bool vorschau, QString& pfad, QString& grund) {
    if (!ERechnungAufbereitungSicherstellen()) {
        grund = ERechnungAusgeschaltetText();
        return Erzeugung::Fehlgeschlagen;
    }
    // Only a preview hands over the list of earlier preview files; a real output passes an empty
    // one.
    const ERgErzeugung e = ERgErzeugen(ordner, name, VorgangSatz, ERgFormat->currentIndex(), kundenSuchname_,
                                       vorschau ? VorschauDateien : QStringList{});
    pfad = e.Pfad;
    // `grund` stays empty here, and nichtErzeugtMelden shows nothing for this outcome.
    if (e.abgebrochen) return Erzeugung::Abgebrochen;
    if (!e.Fehlend.isEmpty()) {
        grund = ERechnungPflichtText(e.Fehlend, e.Profil);
        return Erzeugung::FehlendeAngaben;
    }
    // What the profile requires was there: the items the check still lists are optional, not the cause.
    if (!e.erzeugt) grund = e.Ergebnis.Meldung;
    // Tests the result and not `erzeugt`, so a failure reported along with a finished file is
    // logged too.
    if (e.Ergebnis.fehlgeschlagen()) errorlog::record(QStringLiteral("ERg"), 0, e.Ergebnis.Meldung);
    return e.erzeugt ? Erzeugung::Erzeugt : Erzeugung::Fehlgeschlagen;
}

// Text about missing data is complete and shown as it is. A failure gets the heading, which stands
// alone when `grund` is empty.
void ERg::nichtErzeugtMelden(Erzeugung erzeugung, const QString& grund) {
    if (erzeugung == Erzeugung::FehlendeAngaben)
        dialogs::message(grund, dialogs::Icon::Warning);
    else if (erzeugung == Erzeugung::Fehlgeschlagen)
        dialogs::message(grund.isEmpty() ? QStringLiteral("Fehler beim Erzeugen der Datei")
                                         : "Fehler beim Erzeugen der Datei\r\r" + grund);
}

void ERg::ausgeben() {
    QString pfad, grund;
    const Erzeugung erzeugung = generieren(ERgOrdner->text(), msktext(3), false, pfad, grund);
    if (erzeugung != Erzeugung::Erzeugt) {
        nichtErzeugtMelden(erzeugung, grund);
        // After the user's "Nein" the window stays as it is, for another name or folder.
        if (erzeugung != Erzeugung::Abgebrochen) Command1[0]->setFocus();
        return;
    }
    // Mail goes before the note: with both boxes ticked the mail step runs and the "erzeugt"
    // message is left out.
    if (Check2->isChecked()) {
        mailSenden(pfad);
    } else if (Check5->isChecked()) {
        dialogs::message(ERgErzeugtHinweis(pfad, vorgangsfeld(VorgangSatz, "IdentNr")), dialogs::Icon::Information,
                         dialogs::programTitle() + " / E-Rechnung erzeugen");
    }
    // The mail's outcome changes neither: the file is made.
    nachAusgabeVerbuchen_ = Check1->isChecked();
    entladen();
    // Closes with the accepted result, unlike schließen, which goes through close().
    accept();
}

// Builds the mail once and then sends it one of two ways: as a mailto link through the shell, or
// through the mail module. Only a failure is shown; the caller goes on either way.
void ERg::mailSenden(const QString& pfad) {
    const EMailNachricht mail =
        ERgMailBauen(msktext(0), msktext(1), msktext(2), Leerzeichenersetzen->isChecked(), pfad, VorgangSatz);
    Ergebnis ergebnis = Ergebnis::erledigt();
    if (Option1[0]->isChecked()) {
        ergebnis = MailtoAufrufen(mail, ERgMailtoLink(mail, SonderzeichenUmwandeln->isChecked()), öffnen_);
    } else {
        mail::Prüfung prüfung;
        // Without the dialog option `prüfung` stays empty, and the mail goes to the module with no
        // EMailPrüfen step.
        if (MitEmailDialog->isChecked()) prüfung = [this](mail::Message& m) { return EMailPrüfen(this, m); };
        // modul_ is dereferenced without a test, so a module must have been set before this branch
        // is reached.
        ergebnis = MailmodulSenden(*modul_, mail, EmailVorgabeProvider, prüfung, ERgMailStartfehler);
    }
    if (ergebnis.istFehlgeschlagen()) dialogs::message(ergebnis.meldung(), dialogs::Icon::Warning);
}

void ERg::vorschau() {
    QString pfad, grund;
    // The preview goes to the database folder and not to ERgOrdner, and the prefix keeps it apart
    // from the real file: a name of "4711.xml" becomes "Vorschau_4711.xml".
    const Erzeugung erzeugung = generieren(OrdnerVonPfad(DatenbankPfad), "Vorschau_" + msktext(3), true, pfad, grund);
    if (erzeugung != Erzeugung::Erzeugt) {
        nichtErzeugtMelden(erzeugung, grund);
        return;
    }
    // Noted before any viewer starts, so schließen removes the file even if showing it fails. A
    // repeated preview with the same path is listed once.
    if (!VorschauDateien.contains(pfad)) VorschauDateien << pfad;
    const QString viewer = msktext(4).trimmed();
    if (viewer.isEmpty()) {
        // The file lies in the company folder, where a colleague may have replaced it.
        if (!FremdesDokumentFreigeben(pfad)) return;
        const int ergebnis = öffnen_(pfad);
        // The shell's "open" reports success with a number above 32: 33 passes, while 32 and below
        // bring the message.
        if (ergebnis <= 32)
            dialogs::message("Für die Datei gibt es kein zugeordnetes Programm:\r\r" + pfad, dialogs::Icon::Warning);
        return;
    }
    const QString programm =
        FremdesProgrammFreigeben(DateisystemPfad(viewer), "als externer Viewer für E-Rechnungen");
    // An empty name means the program was not released; the preview ends without a further
    // message.
    if (programm.isEmpty()) return;
    // With Check3 unticked the viewer starts without the file's path.
    const QStringList argumente = Check3->isChecked() ? QStringList{pfad} : QStringList{};
    if (!starten_(programm, argumente, ProgrammOrdner))
        dialogs::message("Das Programm zur Anzeige der E-Rechnung konnte nicht gestartet werden:\r\r" + viewer,
                         dialogs::Icon::Warning);
}

void ERg::prüfungDrucken() {
    GridDrucken(TDBGrid1[4], "Prüfungen E-Rechnung für IdentNr: " + vorgangsfeld(VorgangSatz, "IdentNr"));
}

void ERg::prüfungSpeichern() {
    const QString pfad = PrüfungstabellePfad(vorgangsfeld(VorgangSatz, "IdentNr"));
    const Ergebnis ergebnis = PrüfungstabelleSpeichern(Pruefungstabelle, pfad);
    if (ergebnis.istFehlgeschlagen()) {
        dialogs::message(ergebnis.meldung(), dialogs::Icon::Warning);
        return;
    }
    // Check5 silences only the success note; a failed save is always reported above.
    if (Check5->isChecked())
        dialogs::message(QStringList{"Die Prüfungstabelle wurde in dieser Datei gespeichert und",
                                     "kann in einer Tabellenkalkulation / Text-Editor etc.", "bearbeitet werden:",
                                     QString(), pfad}
                             .join(u'\r'),
                         dialogs::Icon::Information, QStringLiteral("E-Rechnung Prüfungstabelle speichern"));
}

void ERg::einstellungenKopieren() {
    int art = 0;
    // Counts down so that the lowest ticked option wins; with none ticked `art` stays 0.
    for (int i = 2; i >= 0; --i)
        if (Option2[std::size_t(i)]->isChecked()) art = i;
    // The cast relies on Option2 having the same order as the values of ERgKopierart.
    const ERgKopierart kopierart = ERgKopierart(art);
    const QString quelle = ImportDatenbankWählen(ERgKopierartText(kopierart));
    if (quelle.isEmpty()) return;
    // "No" is the default answer, so a careless Enter copies nothing.
    if (dialogs::current().messageBox(ERgKopierFrage(kopierart, quelle), dialogs::programTitle(), dialogs::Buttons::YesNo,
                                      dialogs::Icon::Question, dialogs::Answer::No) != dialogs::Answer::Yes)
        return;
    const Ergebnis ergebnis = ERgEinstellungenKopieren(kopierart, quelle);
    if (ergebnis.istFehlgeschlagen()) dialogs::message(ergebnis.meldung(), dialogs::Icon::Warning);
    // Runs after a failed copy as well, so the grid shows the data as the copy left it. Only the
    // table of the chosen kind is reloaded.
    switch (kopierart) {
    case ERgKopierart::Absenderdaten:
        ZUGFeRDVariablenVorgabe(VariablenTabelle);
        TDBGrid1[0]->setArray(&VariablenTabelle);
        break;
    case ERgKopierart::Empfängerdaten:
        ZUGFeRDKundenFelderVorgabe(KundenFelderTabelle);
        TDBGrid1[1]->setArray(&KundenFelderTabelle);
        break;
    case ERgKopierart::Mengeneinheiten:
        ZUGFeRDEinheitenLaden(EinheitenTabelle);
        TDBGrid1[3]->setArray(&EinheitenTabelle);
        // The table has just been loaded afresh, so no edit in it is waiting to be saved.
        EinheitenGeändert = false;
        break;
    }
}

void ERg::ordnerWählen() {
    const QString alt = ERgOrdner->text();
    const std::optional<QString> ordner = dialogs::current().folder(
        QStringLiteral("Speicherordner E-Rg einstellen"), DateisystemPfad(alt),
        QStringLiteral("Speicherordner für E-Rechnungen wählen\r\nAlte Einstellung: ") + alt);
    // A cancelled dialog or an empty choice keeps the old folder. The trailing slash is added
    // here, so the label holds a complete folder path.
    if (ordner && !ordner->isEmpty()) ERgOrdner->setText(PfadMitSchrägstrich(*ordner));
    Command1[2]->setFocus();
}

void ERg::viewerWählen() {
    const std::optional<QString> programm = dialogs::current().openFile(
        QStringLiteral("Externen Viewer für E-Rechnung auswählen"), msktext(4),
        QStringLiteral("Programm-Dateien (*);;Programm-Dateien (*.exe)"));
    if (programm && !programm->isEmpty()) zeile(4)->setText(*programm);
}

void ERg::textbaustein() {
    QString text, betreff;
    EMailTextbausteinAuswaehlen(font(), text, betreff);
    // Without a text nothing is changed, not even the subject.
    if (text.isEmpty()) return;
    static_cast<QPlainTextEdit*>(Msktext[2])->setPlainText(text);
    Msktext[2]->setFocus();
    // A text block without a subject leaves the one already entered.
    if (betreff.isEmpty()) return;
    zeile(1)->setText(betreff);
    Msktext[1]->setFocus();
}

void ERg::mailKonfigurieren() {
    // A false return is taken to mean that the command is not available, and the user is told so.
    if (!BefehlAusführen(QStringLiteral("EMailKonfigurieren"), {QStringLiteral("ERg"), QStringLiteral("Konfigurieren..."), 0, {}}))
        NichtVerfügbar(QStringLiteral("Konfigurieren..."));
    Command1[4]->setFocus();
}

void ERg::schließen() {
    // as_const keeps the loop from detaching the shared list. A file that cannot be removed is
    // only logged and does not stop the window from closing.
    for (const QString& datei : std::as_const(VorschauDateien))
        if (QString grund; system::removeName(datei, &grund) != 0)
            errorlog::record(QStringLiteral("ERg.Schließen"), 0, "Die Vorschaudatei bleibt: " + grund);
    // Emptied even after a failed removal, so a second pass does not try the same files again.
    VorschauDateien.clear();
    close();
}

// Offers a list of variables and puts the chosen one at the cursor of input `index`; 3 is the file
// name, the others belong to the mail.
void ERg::variableEinfügen(int index, bool allgemein) {
    QString variable;
    if (allgemein) {
        AllgemeineVariableEinfuegen(variable);
    } else {
        // The file name offers the transaction's text fields, the mail its fields and the customer's.
        const bool mail = index != 3;
        // With the settings alone there is no open transaction, so a null pointer is passed and
        // the last argument tells the list so.
        StammdatenVariableEinfuegen(VorgangSatz.isOpen() ? &VorgangSatz : nullptr, mail, variable, !mail, true,
                                    !VorgangSatz.isOpen());
    }
    QWidget* eingabe = Msktext[std::size_t(index)];
    // Focus goes back to the input before the test, so a cancelled choice returns there too.
    eingabe->setFocus();
    if (variable.isEmpty()) return;
    if (auto* z = qobject_cast<QLineEdit*>(eingabe)) z->insert(variable);
    else static_cast<QPlainTextEdit*>(eingabe)->insertPlainText(variable);
}

void ERg::adresseWählen() {
    QString adresse;
    EMailAdressenAuswaehlen(font(), adresse);
    // Replaces the whole line, so an address already entered is lost; a cancelled choice keeps it.
    if (!adresse.isEmpty()) zeile(0)->setText(adresse);
    Msktext[0]->setFocus();
}

} // namespace zarfin
