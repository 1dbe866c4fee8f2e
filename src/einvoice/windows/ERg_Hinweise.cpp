// The balloon notes of the e-invoice dialog's controls.
#include "einvoice/windows/ERg.h"

#include "core/windows/Hinweisnotiz.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "platform/grid/windows/TDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace zarfin {

namespace {

// Shared ending for the notes on subject, text and file name. It begins with two breaks, which set
// it off from the text before it by a blank line. Two of the notes replace words in it ("F5-" and
// "beim Senden"), so a change to these words here would make those replacements find nothing.
const QString kVariablen = QStringLiteral(
    "\r\rÜber die F5-Taste kann eine Variablen-Liste aufgerufen werden, die an der aktuellen\r"
    "Position eine Variable einfügt, die beim Senden mit den gespeicherten Daten aus der\r"
    "Datenbank ersetzt wird. Eine Variable ist in geschweiften Klammern anzugeben.\r"
    "Die Variablenliste erledigt die Einfügung in der korrekten Syntax automatisch, außerdem\r"
    "stehen nur die Variablen in der Liste bereit, die für den jeweiligen Kontext auch möglich sind.");

// Lists the built-in units for the note on grid 3. It is put together from
// ZUGFeRDEingebauteEinheiten on each call, so the note follows that list without any text to
// maintain here.
QString eingebauteEinheiten() {
    QStringList zeilen;
    // One line per unit, name and code parted by a tab: an entry of "Stück" with "XPP" would read
    // "Stück", tab, "XPP".
    for (const ZUGFeRDEinheit& e : ZUGFeRDEingebauteEinheiten()) zeilen << e.Einheit + "\t" + e.Code;
    // The join puts breaks between the lines only, so the note does not end with an empty one; an
    // empty list gives an empty string.
    return zeilen.join(QStringLiteral("\r\n"));
}

} // namespace

// Reads the control pointers without testing them. They start as null in the class, so this must
// run after the controls and the grids have been created.
void ERg::hinweiseSetzen() {
    // Every note passes through Hinweisnotiz here, so a change to how notes look needs no change
    // to the texts. The parameter is a plain QWidget, which lets edit lines, boxes, labels and
    // grids share the one helper.
    auto notiz = [](QWidget* w, const QString& text) { w->setToolTip(Hinweisnotiz(text)); };
    // The address carries no paragraph on variables; adresseWählen fills this line from a list
    // instead.
    notiz(Msktext[0], QStringLiteral("An diese Email-Adresse erfolgt der Versand der Email. Bei einer Serien-Email\r"
                                     "erscheinen die einzelnen Adressen mit dem unten gewählten Trennzeichen\r"
                                     "hintereinander.\r\r"
                                     "Falls keine Adresse eingegeben wird, erfolgt eine Abfrage in Ihrem Email-Programm\r"
                                     "sobald die Email gesendet wird."));
    notiz(Msktext[1], "Betreff-Text für diese Email." + kVariablen);
    // replace() alters the string it is called on, so it works on a copy and kVariablen stays as
    // it is for the next note. "F5-Taste" becomes "F5- bzw. F6-Taste" here.
    notiz(Msktext[2], "Der Text für diese Email." + QString(kVariablen).replace("F5-", "F5- bzw. F6-"));
    // The file name is filled in when the file is written, not when a mail is sent, so "beim
    // Senden" becomes "beim Speichern". The replacement is again made on a copy.
    notiz(Msktext[3], "Hier geben Sie den Dateinamen an, der für die Speicherung der E-Rechnung verwendet werden soll.\r"
                      "Die Dateiendung wird automatisch auf .xml gesetzt, wenn diese nicht eingegeben wird." +
                          QString(kVariablen).replace("beim Senden", "beim Speichern") +
                          "\r\rÜber die F7-Taste kann das Eingabefeld vergrößert werden.\r\r"
                          "Wir empfehlen, z.B. die Variable Vorgang.IdentNr zu verwenden, in der die in der Regel\r"
                          "hochgezählte Rechnungsnummer gespeichert wird.");
    // Belongs to the mailto branch of mailSenden. Neighbouring literals are joined with nothing
    // between them: only \r breaks a line, and a piece that ends inside a line needs its trailing
    // blank.
    notiz(Option1[0],
          QStringLiteral("Einstellung über den Aufruf des Email-Programms. Bei dieser Einstellung erfolgt der Aufruf\r"
                         "über eine Windows-Funktion (Shell). Das auf Ihrem System als Standard-Email-Programm\r"
                         "eingestellte Programm wird damit aufgerufen.\r\r"
                         "Hier besteht eine Einschränkung bei der Textgröße, die je nach Windows-Version bei bis\r"
                         "zu ca. 1500 Zeichen liegt. Der Vorteil liegt in einem schnelleren und einfacheren Aufruf.\r\r"
                         "Bei dieser Variante ist auf jeden Fall der Versand der Email noch manuell von Ihnen "
                         "durchzuführen,\r"
                         "ein komplett automatischer Versand kann nur über 'Report-Funktionen' erfolgen."));
    // Belongs to the branch of mailSenden that uses the mail module. The "Konfigurieren" button
    // named in the text is Command1[4], which Option1_Click enables together with this choice.
    notiz(Option1[1],
          QStringLiteral("Einstellung über den Aufruf des Email-Programms. Bei dieser Einstellung erfolgt der Aufruf\r"
                         "über die Report-Funktionen.\r\r"
                         "Bei dieser Einstellung können Sie außerdem einstellen, dass der Aufruf für das EMail-\r"
                         "Programm mit oder ohne Dialog erfolgen soll. Über den Schalter 'Konfigurieren'\r"
                         "kann eine Anzahl von Einstellungen über den Email-Client vorgenommen werden."));
    // mailSenden hands this box to ERgMailtoLink alone, so it has no part in what the mail module
    // is given.
    notiz(SonderzeichenUmwandeln,
          QStringLiteral("Einstellung, ob in den Texten Betreff und Text die Sonderzeichen umgewandelt werden\r"
                         "sollen. Das sind die deutschen Umlaute und weitere Sonderzeichen.\r\r"
                         "Je nach verwendetem EMail-Programm kann die Einschaltung nötig sein oder nicht.\r"
                         "Bitte nur einschalten, falls die deutschen Umlaute nicht in der Email erscheinen.\r"
                         "In der Regel ist die Option auszuschalten, vor der Benutzung prüfen Sie bitte,\r"
                         "die Umwandlung in einen korrekten EMail-Text umgesetzt wird."));
    notiz(MitEmailDialog,
          QStringLiteral("Einstellung, ob das Email-Programm in einem Dialog angezeigt werden soll oder nicht. Bei\r"
                         "Ausschaltung muss der Versand der Email manuell von Ihnen in dem Dialog des Email-Programms\r"
                         "veranlasst werden. Falls für den Versand der Email noch Angaben fehlen, z.B. die Adresse,\r"
                         "erscheint ebenfalls ein Dialog des Email-Programms."));
    // Unlike the conversion of special characters, this setting goes into ERgMailBauen, before the
    // two ways of sending part, so it counts for both.
    notiz(Leerzeichenersetzen,
          QStringLiteral("Einstellung, ob im Email-Text die Leerzeichen in geschützte Leerzeichen umgewandelt werden\r"
                         "sollen. Dabei wird das Leerzeichen (Ascii 20) durch ein geschütztes Leerzeichen (Ascii-160) "
                         "ersetzt.\r\r"
                         "Je nach verwendetem EMail-Programm kann die Einschaltung nötig sein oder nicht.\r"
                         "Bitte einschalten, falls die Leerzeichen nicht korrekt in der Email erscheinen."));
    // The commands pass on the index of the chosen entry and not its text, so the order of the
    // entries matters more than their wording.
    notiz(ERgFormat, QStringLiteral("Einstellung, welches Format der E-Rechnung erzeugt werden soll."));
    // The folder is kept as the text of a label: ordnerWählen writes it and ausgeben reads it from
    // there, so the label must not show anything but the path.
    notiz(ERgOrdner,
          QStringLiteral("Speicherort, in dem die E-Rechnung erzeugt werden soll. Hier ist ein Laufwerk / Ordner\r"
                         "zu wählen. Wir empfehlen, eine zentrale Stelle auf Ihrem PC zu wählen, in dem ansonsten\r"
                         "keine weiteren Dateien gespeichert werden.\r\r"
                         "Auswahl per Doppelklick oder per Schalter 'Ordner auswählen'."));
    // This grid is one of the four that C1Tab1_Switch takes over before the check, so a category
    // just chosen counts there at once.
    notiz(TDBGrid1[2],
          QStringLiteral("Einstellung der Umsatzsteuer-Kategorien, die in einer E-Rechnung umgesetzt werden.\r\r"
                         "Sie müssen für jeden Umsatzsteuersatz eine Auswahl in der Kategorie-Spalte machen,\r"
                         "ansonsten kann der Steuersatz nicht in der E-Rechnung verarbeitet werden und die\r"
                         "E-Rechnung ist nicht gültig.\r\r"
                         "In diesem Kontext können Sie nur die Kategorien einstellen, die anderen Angaben zu den\r"
                         "Prozentsätzen und FiBu-Konten können Sie bei den allgemeinen Einstellungen vornehmen."));
    // Plain literals instead of QStringLiteral, because the list of units is added at run time. It
    // stands last, so it can grow without moving the text above it.
    notiz(TDBGrid1[3],
          "Verarbeitung der Mengenangaben, die auf die sogenannten Unitcodes umgesetzt werden sollen.\r\r"
          "Jede Mengeneinheit muss in einer E-Rechnung mit einem normierten Kürzel erfolgen, die Sie\r"
          "in der Tabelle eintragen können. Diese werden beim Erzeugen der E-Rechnung als Ersetzung\r"
          "in die XML-Datei aufgenommen, z.B. XPP für Stück etc.\r\r"
          "Falls keine Mengeneinheit vorliegt, wird der Unitcode C62 verwendet. Außerdem haben wir diverse\r"
          "weitere Unitcodes bereits vordefiniert:\r\r" +
              eingebauteEinheiten());
    // An example of the difference: 10.00 divided by 3 gives 3.33, and 3 times 3.33 is only 9.99.
    // With four places it is 3.3333, and 3 times that is 9.9999, which rounds to 10.00 again.
    // Command1_Click stores this box before each output and preview, so a change takes effect with
    // the next file.
    notiz(Check4,
          QStringLiteral("Einstellung, ob Rabatt- oder Aufschlagszeilen bei Rundungsdifferenzen korrigiert werden "
                         "sollen.\r\r"
                         "Solche Differenzen können auftreten, weil die Rabatt- bzw. Aufschlagszeilen von Zarfin komplett\r"
                         "anders konzipiert sind. Bei der Umsetzung dieser Zeilenarten (+/-) wird der Einzelpreis Netto "
                         "berechnet\r"
                         "mit Gesamt Netto geteilt durch Menge. Bei einer Rabattzeile wird zudem die Menge auf Negativ "
                         "gesetzt.\r\r"
                         "Durch die Rundung auf 2 Nachkommastellen können jedoch Differenzen entstehen, die wir mit "
                         "dieser\r"
                         "Einstellung durch eine Berechnung mit 4 Nachkommastellen beheben."));
    // Stored together with Check4 before output and preview. Here the text of the entry is handed
    // over and not its index, so rewording an entry changes the value that is passed on.
    notiz(ArtikelFreitext,
          QStringLiteral("Einstellung, ob bei Artikelzeilen aus den Artikeldaten ein eventuell vorhandener Freitext als "
                         "weitere Inhaltsangabe\r"
                         "eingetragen werden sollen. Dieser kann aus der ArtikelNr in der Artikelzeile ermittelt werden "
                         "und wahlweise aus dem\r"
                         "Bemerkungsfeld oder einer der Variofelder stammen, in der Liste können Sie das gewünschte Feld "
                         "auswählen.\r\r"
                         "Die Einfügung steht jedoch nur in den größeren Formaten zur Verfügung (XRechnung oder EN 16931)."));
}

} // namespace zarfin
