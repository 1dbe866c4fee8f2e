/*
 * Supplies the SEPA variant of the direct-debit dialog, with IBAN, BIC and mandate data. The base
 * class drives the flow; the overrides here load the inputs, check them, export them and save the
 * settings, with Eingaben turning the widgets into one value for both check and export. Beyond
 * that the dialog fills an empty mandate reference from a template and lets the keypad step the
 * mandate date.
 */
#include "banking/windows/DTADirektExportSEPA.h"

#include "banking/SepaLastschrift.h"
#include "banking/windows/Lastschriftfelder.h"
#include "core/windows/Eingabefelder.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBMask.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace zarfin {

DTADirektExportSEPA::DTADirektExportSEPA(QWidget* parent) : DirektExportDialog(Zahlungsprogramm::Pelmox, parent) {
    setObjectName(QStringLiteral("DTADirektExportSEPA"));
    auto* raster = new QGridLayout;
    Lastschriftfelder felder{this, raster};
    MskText[0] = felder.text(0, "&Name", 70);
    MskText[1] = felder.text(1, "Mandat-Referenz", 35);
    MskText[2] = felder.text(2, "&Textschlüssel", 5);
    MskText[3] = felder.text(3, "&BIC", 11);
    // The IBAN has its own masked field in place of a fifth text field, so MskText[4] stays null
    // and code that walks the array must skip it.
    MskIBAN = new input::TDBMask(this);
    MskIBAN->setObjectName(QStringLiteral("MskIBAN"));
    MskIBAN->setLookup(QStringLiteral("A-Z,0-9"), true);
    // Eight groups of four and one of two give 34 places, the width of the IBAN column in
    // Zahlungen. The blanks are for reading and are taken out again in Eingaben.
    MskIBAN->setMask(QStringLiteral("???? ???? ???? ???? ???? ???? ???? ???? ??"));
    felder.zeile(MskIBAN, "IBAN", "Eingabefeld: IBAN");
    MskText[5] = felder.text(5, "&Verwendungszweck", 0);
    MskText[6] = felder.text(6, "Schablone bei fehlender Mandat-Referenz", 0);
    MskZahl = felder.betrag();
    MandatDatum = new input::TDBDate(this);
    MandatDatum->setObjectName(QStringLiteral("MandatDatum"));
    DatumsfeldEinrichten(MandatDatum);
    MandatDatum->setToolTip(QStringLiteral("Eingabe, wann das Lastschrift-Mandat erteilt wurde"));
    // Routes the date field's key presses through eventFilter below, which needs them before the
    // field handles them.
    MandatDatum->installEventFilter(this);
    felder.zeile(MandatDatum, "Mandat-&Datum", "Eingabe, wann das Lastschrift-Mandat erteilt wurde");
    MandatArt = new QComboBox(this);
    MandatArt->setObjectName(QStringLiteral("MandatArt"));
    MandatArt->addItems(kMandatArten);
    MandatArt->setCurrentIndex(1);
    felder.zeile(MandatArt, "Mandat-&Art", "Eingabefeld: Mandat-Art");
    BLZPrüfen = felder.schalter("BLZPrüfen", "Vor Export BIC &prüfen",
                                "Internationale Bankleitzahl (BIC) vor dem Speichern prüfen");
    BankSpeichern = felder.schalter("BankSpeichern", "Nach Export Bankangaben &speichern",
                                    "Bankverbindung in Kunden-Daten nach Export speichern");
    ReferenzSpeichern =
        felder.schalter("ReferenzSpeichern", "Nach Export Referenzangaben automatisch belegen und speichern",
                        "Referenzangaben in Kunden-Daten nach Export automatisch belegen und speichern");
    ReferenzHistorie = felder.schalter("ReferenzHistorie", "Nach Export Referenz-Historie speichern",
                                       "Referenzangaben in Kunden-Variotabelle nach Export als Historie speichern");
    rahmenAufbauen(raster);

    // prüfenBeiÄnderung attaches to line edits by their text; amount and date additionally
    // announce changes through valueChanged.
    for (QWidget* feld : prüffelder()) prüfenBeiÄnderung(feld);
    connect(MskZahl, &input::TDBNumber::valueChanged, this, [this] { EingabenPrüfen(false); });
    connect(MandatDatum, &input::TDBDate::valueChanged, this, [this] { EingabenPrüfen(false); });
    // Both fields trigger the same step, so the reference is filled whether the user leaves it
    // empty or enters the template afterwards.
    connect(MskText[1], &QLineEdit::editingFinished, this, &DTADirektExportSEPA::referenzAusSchablone);
    connect(MskText[6], &QLineEdit::editingFinished, this, &DTADirektExportSEPA::referenzAusSchablone);
}

// The order differs from the bank-code dialog: SepaVorbelegen is given the open payment database,
// so path and sender are set and AbsenderListeLaden has run before the inputs are prefilled.
void DTADirektExportSEPA::eingabenLaden(const LastschriftRechnung& rechnung) {
    const SepaEinstellungen einstellungen = SepaEinstellungenLesen();
    ZahlungsDatenbankPfad = einstellungen.datenbankPfad;
    AbsenderNummer = einstellungen.absenderNummer;
    AbsenderListeLaden();
    const SepaEingaben e = SepaVorbelegen(einstellungen, rechnung, ZahlungsDatenbank, heute());
    MskText[0]->setText(e.name);
    MskText[1]->setText(e.mandatReferenz);
    MskText[2]->setText(e.textschlüssel);
    MskText[3]->setText(e.bic);
    MskIBAN->setText(e.iban);
    MskText[5]->setText(e.verwendungszweck);
    MskText[6]->setText(e.schablone);
    MskZahl->setValue(e.betrag ? std::optional<double>(e.betrag->toDouble()) : std::nullopt);
    MandatDatum->setValue(e.mandatDatum);
    MandatArt->setCurrentIndex(e.mandatArt);
    BLZPrüfen->setChecked(e.bicPrüfen);
    BankSpeichern->setChecked(e.bankSpeichern);
    ReferenzSpeichern->setChecked(e.referenzSpeichern);
    ReferenzHistorie->setChecked(e.referenzHistorie);
    // AbsenderListeLaden already ran a check, but on fields that were not filled yet. This one
    // brings colours and export button in line with the loaded values, and false leaves the focus
    // where it is.
    EingabenPrüfen(false);
}

SepaEingaben DTADirektExportSEPA::Eingaben() const {
    SepaEingaben e;
    e.name = MskText[0]->text();
    e.mandatReferenz = MskText[1]->text();
    e.textschlüssel = MskText[2]->text();
    e.bic = MskText[3]->text();
    // Removes the mask's group blanks, so "AB12 3456" becomes "AB123456".
    e.iban = MskIBAN->text().remove(u' ');
    e.verwendungszweck = MskText[5]->text();
    e.schablone = MskText[6]->text();
    e.betrag = Lastschriftfelder::betragVon(MskZahl);
    e.mandatDatum = Lastschriftfelder::datumVon(MandatDatum);
    e.mandatArt = MandatArt->currentIndex();
    e.absenderNummer = AbsenderNummer;
    e.bicPrüfen = BLZPrüfen->isChecked();
    e.bankSpeichern = BankSpeichern->isChecked();
    e.referenzSpeichern = ReferenzSpeichern->isChecked();
    e.referenzHistorie = ReferenzHistorie->isChecked();
    // The amount and date also travel as the text shown in their fields, next to the typed values
    // above.
    e.betragAnzeige = MskZahl->text();
    e.datumAnzeige = MandatDatum->text();
    return e;
}

// Fields that are locked until a sender is chosen. MandatArt is among them, though it is not
// checked and so is absent from prüffelder.
QList<QWidget*> DTADirektExportSEPA::eingabefelder() const {
    return {MskText[0], MskText[1], MskText[2], MskText[3], MskIBAN, MskText[5],
            MskText[6], MskZahl,    MandatArt,  MandatDatum};
}

// The order must match the flags from SepaEingabenPrüfen, which the base class pairs by index: 4
// is the IBAN, 7 the amount, 8 the mandate date. Inserting a field here without its flag would
// colour the wrong ones.
QList<QWidget*> DTADirektExportSEPA::prüffelder() const {
    return {MskText[0], MskText[1], MskText[2], MskText[3], MskIBAN, MskText[5], MskText[6], MskZahl, MandatDatum};
}

// Today's date goes in as an argument, so the outcome can change from one day to the next with the
// same inputs.
Eingabeprüfung DTADirektExportSEPA::prüfen() const { return SepaEingabenPrüfen(Eingaben(), heute()); }

LastschriftErgebnis DTADirektExportSEPA::ausführen() {
    return SepaExportAusführen(ZahlungsDatenbank, rechnung_, Eingaben(), KundenNummer);
}

QWidget* DTADirektExportSEPA::bankfeld() const { return MskText[3]; }

// Called on closing, also after a cancel. Unlike the bank-code dialog this one keeps the purpose
// text and the reference template too; name, mandate, BIC, IBAN and amount are left out because
// they come with the invoice or customer.
void DTADirektExportSEPA::einstellungenSchreiben() {
    SepaEinstellungen e;
    e.datenbankPfad = ZahlungsDatenbankPfad;
    e.absenderNummer = AbsenderNummer;
    e.textschlüssel = MskText[2]->text();
    e.verwendungszweck = MskText[5]->text();
    e.schablone = MskText[6]->text();
    e.bicPrüfen = BLZPrüfen->isChecked();
    e.bankSpeichern = BankSpeichern->isChecked();
    e.referenzHistorie = ReferenzHistorie->isChecked();
    e.referenzSpeichern = ReferenzSpeichern->isChecked();
    SepaEinstellungenSchreiben(e);
}

// Fills an empty reference and leaves an entered one alone. Setting the text emits textChanged,
// which repeats the check, but not editingFinished, so this slot does not call itself.
void DTADirektExportSEPA::referenzAusSchablone() {
    if (!MskText[1]->text().isEmpty() || MskText[6]->text().isEmpty()) return;
    MskText[1]->setText(MandatReferenzFürKunden(MskText[6]->text(), KundenNummer));
}

bool DTADirektExportSEPA::eventFilter(QObject* objekt, QEvent* ereignis) {
    // "+" and "-" of the keypad move the mandate date by a day.
    if (objekt == MandatDatum && ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        const bool plus = taste->key() == Qt::Key_Plus, minus = taste->key() == Qt::Key_Minus;
        // The keypad modifier separates these keys from plus and minus on the main keyboard, which
        // go on to the field as usual.
        if ((plus || minus) && (taste->modifiers() & Qt::KeypadModifier)) {
            // addDays carries over month ends: plus on 28 February 2023 gives 1 March 2023. An
            // empty date has nothing to step from and stays empty.
            if (const std::optional<QDate> datum = Lastschriftfelder::datumVon(MandatDatum))
                MandatDatum->setValue(datum->addDays(plus ? 1 : -1));
            // The key is consumed even without a date, so the sign does not reach the field as
            // input.
            return true;
        }
    }
    return DirektExportDialog::eventFilter(objekt, ereignis);
}

} // namespace zarfin
