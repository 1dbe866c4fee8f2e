// The balloon notes of the composer's controls.
#include "correspondence/windows/EmailVersand.h"

#include "core/windows/Hinweisnotiz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zarfin {

namespace {

// Begins with a blank because it is appended to a finished sentence. The part "F5-" must stay in
// the wording, since the note of the text input replaces it; if it were missing, the replacement
// would do nothing and give no error.
const QString kVariablenhilfe = QStringLiteral(
    " Über die F5-Taste kann eine Variablen-Liste aufgerufen werden,\r"
    "die an der aktuellen Position eine Variable einfügt, die beim Senden mit den gespeicherten\r"
    "Daten aus der Datenbank ersetzt wird. Eine Variable ist in geschweiften Klammern anzugeben.\r"
    "Die Variablenliste erledigt die Einfügung in der korrekten Syntax automatisch, außerdem\r"
    "stehen nur die Variablen in der Liste bereit, die für den jeweiligen Kontext auch möglich sind.");

// The leading "\r\r" sets it off as its own paragraph. The option it quotes has to match the
// caption of the third serial button in aufbauen, or users will look for a name that is not there.
const QString kSerienHinweis = QStringLiteral(
    "\r\rBeachten Sie bitte, dass die Einfügung nur für eine Einzel-Email erfolgt. Bei einer Serien-Email\r"
    "werden die Variablen nur ersetzt, wenn die Einstellung 'Einzelne Mails mit Variablen-Einfügung'\r"
    "gemacht wird.");

} // namespace

// Called by laden as its first step, when mySerienEmail and myArt are set; called earlier, it
// would use their defaults. Controls not named here, such as most of the buttons and
// LetzteEMailSpeichern, keep the tooltip from aufbauen.
void EmailVersand::hinweiseSetzen() {
    // Each text passes through Hinweisnotiz on its way to the tooltip. The texts mark a line break
    // with "\r" and a new paragraph with "\r\r"; new notes should do the same.
    auto notiz = [](QWidget* w, const QString& text) { w->setToolTip(Hinweisnotiz(text)); };
    // Empty for a single mail, so appending it changes nothing there.
    const QString serie = mySerienEmail ? kSerienHinweis : QString();
    // The list of addresses described here is written by SerienAdressenEintragen; for a single
    // mail the input starts with the address from the call.
    notiz(MskText0, QStringLiteral(
        "An diese Email-Adresse erfolgt der Versand der Email. Bei einer Serien-Email\r"
        "erscheinen die einzelnen Adressen mit dem unten gewählten Trennzeichen\r"
        "hintereinander.\r\r"
        "Falls keine Adresse eingegeben wird, erfolgt eine Abfrage in Ihrem Email-Programm\r"
        "sobald die Email gesendet wird."));
    // Names F5 alone, since eventFilter offers the general list on F6 just in the text input.
    notiz(MskText1, "Betreff-Text für diese Email." + kVariablenhilfe + serie);
    // replace works in place, so it is applied to a copy and the shared constant stays unchanged.
    // "F5-Taste" thus becomes "F5- bzw. F6-Taste", the two keys that eventFilter accepts in this
    // input.
    QString text = "Der Text für diese Email." + QString(kVariablenhilfe).replace("F5-", "F5- bzw. F6-") + serie;
    // The condition must stay the same as the one for F7 in eventFilter and in the label set by
    // laden; otherwise the note would promise a key that does nothing.
    if (myArt == 3)
        text += QStringLiteral("\r\rDer Aufbau von Vorgangs-Einzelzeilen kann per F7 in einem separaten Dialog "
                               "eingestellt werden.");
    notiz(MskText2, text);
    // The separation by caller comes from VorlagenPräfix, which is derived from myArt. A template
    // part that is empty leaves its input unchanged.
    notiz(Combo1[1], QStringLiteral(
        "Hier können Sie aus einer gespeicherten Email-Vorlage die Angaben Betreff und Text\r"
        "einsetzen lassen.\r\r"
        "Die Speicherung erfolgt jeweils getrennt für den einzelnen Aufruf von der Kunden-Maske,\r"
        "der Vorgangs-Maske und dem Serien-Brief."));
    // In a run of single mails the address input receives one address after the other, so the
    // separator matters just for the two kinds of list.
    notiz(Combo1[0], QStringLiteral(
        "Hier können Sie für eine Serien-Email das Trennzeichen für die Aneinanderreihung der\r"
        "einzelnen Email-Adressen auswählen.\r\r"
        "Je nach Email-Programm kommt dafür ein Komma oder ein Semikolon in Frage.\r"
        "Die Benutzung erfolgt nur, wenn eine einzelne Email an einen größeren Verteiler als\r"
        "CC- oder BCC-Einfügung gesendet wird (Einstellung Sichtbarer oder Unsichtbarer Verteiler)."));
    // The button table in aufbauen leaves this tip empty, so this is the one place where the
    // button gets its note.
    notiz(Command1[2], QStringLiteral(
        "Speichert die aktuell vorhandenen Text unter Betreff und Text in einer neuen Vorlage.\r"
        "Der Name für die Vorlage wird separat abgefragt. Hier können Sie einen aussagekräftigen\r"
        "Namen verwenden."));
    // Choosing this way makes wegGewählt lock the dialog option, the configuration and the single
    // serial mails, which is the restriction the note explains.
    notiz(Option1[0], QStringLiteral(
        "Einstellung über den Aufruf des Email-Programms. Bei dieser Einstellung erfolgt der Aufruf\r"
        "über eine Windows-Funktion (Shell). Das auf Ihrem System als Standard-Email-Programm\r"
        "eingestellte Programm wird damit aufgerufen.\r\r"
        "Bei dieser Einstellung kann eine Serien-Email als Variante 'Einzel-Mail mit Variablen-Einfügung'\r"
        "nicht erfolgen. Außerdem besteht eine Einschränkung bei der Textgröße, die je nach Windows-Version\r"
        "bei bis zu ca. 1500 Zeichen liegt. Der Vorteil liegt in einem schnelleren und einfacheren Aufruf.\r\r"
        "Bei dieser Variante ist auf jeden Fall der Versand der Email noch manuell von Ihnen durchzuführen,\r"
        "ein komplett automatischer Versand kann nur über 'Report-Funktionen' erfolgen."));
    // With this choice einzelneMail hands the mail to the module in modul_, and wegGewählt unlocks
    // the controls that the mailto way does not use.
    notiz(Option1[1], QStringLiteral(
        "Einstellung über den Aufruf des Email-Programms. Bei dieser Einstellung erfolgt der Aufruf\r"
        "über die Report-Funktionen.\r\r"
        "Bei dieser Einstellung kann eine Serien-Email als Variante 'Einzel-Mail mit Variablen-Einfügung'\r"
        "erfolgen. Außerdem besteht keine Einschränkung bei der Textgröße und der Aufruf des Email-\r"
        "Programms kann mit oder ohne Dialog erfolgen. Über den Schalter 'Konfigurieren'\r"
        "kann eine Anzahl von Einstellungen über den Email-Client vorgenommen werden."));
    // The setting reaches MailBauen through eingaben, and for the mailto way it is also passed on
    // when the link is made.
    notiz(SonderzeichenUmwandeln, QStringLiteral(
        "Einstellung, ob in den Texten Betreff und Text die Sonderzeichen umgewandelt werden\r"
        "sollen. Das sind die deutschen Umlaute und weitere Sonderzeichen.\r\r"
        "Je nach verwendetem EMail-Programm kann die Einschaltung nötig sein oder nicht.\r"
        "Bitte nur einschalten, falls die deutschen Umlaute nicht in der Email erscheinen.\r"
        "In der Regel ist die Option auszuschalten, vor der Benutzung prüfen Sie bitte,\r"
        "die Umwandlung in einen korrekten EMail-Text umgesetzt wird."));
    notiz(MitEmailDialog, QStringLiteral(
        "Einstellung, ob das Email-Programm in einem Dialog angezeigt werden soll oder nicht. Bei\r"
        "Ausschaltung muss der Versand der Email manuell von Ihnen in dem Dialog des Email-Programms\r"
        "veranlasst werden. Falls für den Versand der Email noch Angaben fehlen, z.B. die Adresse,\r"
        "erscheint ebenfalls ein Dialog des Email-Programms."));
    // The notes of the three serial buttons follow the order of SerienArt; if the captions in
    // aufbauen change places, these must move with them.
    notiz(SerienMail[0], QStringLiteral(
        "Einstellung, ob die Serien-Email über den sichtbarer Verteiler (CC) erfolgen soll. In dem Fall\r"
        "wird die Adresse nicht einzeln übermittelt, sondern als für jeden Empfänger sichtbare Verteilerliste."));
    notiz(SerienMail[1], QStringLiteral(
        "Einstellung, ob die Serien-Email über den unsichtbarer Verteiler (BCC) erfolgen soll. In dem Fall\r"
        "wird die Adresse nicht einzeln übermittelt, sondern als für jeden Empfänger nicht sichtbare Verteilerliste."));
    // Behind this choice senden calls einzelneMail per person, and the mail is built anew each
    // time.
    notiz(SerienMail[2], QStringLiteral(
        "Einstellung, ob die Serien-Email als einzelne Email mit Variablen-Einfügung durchgeführt werden\r"
        "sollen. Bei dieser Einstellung wird für jeden Empfänger eine einzelne Email erzeugt. Außerdem\r"
        "kommt die Variablen-Einfügung zum Einsatz, so dass personalisierte Emails durch die gespeicherten\r"
        "Angaben möglich sind. Eine Variable könnte z.B. eine Briefanrede aus der Kundenmaske in die Email\r"
        "einsetzen."));
    notiz(Leerzeichenersetzen, QStringLiteral(
        "Einstellung, ob im Email-Text die Leerzeichen in geschützte Leerzeichen umgewandelt werden\r"
        "sollen. Dabei wird das Leerzeichen (Ascii 20) durch ein geschütztes Leerzeichen (Ascii-160) ersetzt.\r\r"
        "Je nach verwendetem EMail-Programm kann die Einschaltung nötig sein oder nicht.\r"
        "Bitte einschalten, falls die Leerzeichen nicht korrekt in der Email erscheinen."));
    // Set for every kind of call, although laden hides this list unless myArt is 3. The range of 1
    // to 8 named here matches the rows that laden adds.
    notiz(Combo1[2], QStringLiteral(
        "Einstellung, ob automatisch Dateianhänge aus den Artikelzeilen des Vorgangs ermittelt werden\r"
        "sollen. Dazu werden die Einzelzeilen des Vorgangs auf Artikelzeilen geprüft und ob für den Artikel\r"
        "in dem angegebenen Variofeld (Variofeld1 bis Variofeld8) eine Datei angegeben ist. Eine\r"
        "vorhandene Datei wird dann der Email als Dateianhang hinzugefügt."));
}

} // namespace zarfin
