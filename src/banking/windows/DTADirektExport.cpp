/*
 * Supplies the bank-code variant of the direct-debit dialog: its input fields, their prefilling
 * and their reading back as a DtaEingaben value. The base class drives the flow and calls the
 * overrides here to load, check, export and save settings. Checking and exporting both go through
 * Eingaben, so they see the same values.
 */
#include "banking/windows/DTADirektExport.h"

#include "banking/DtaLastschrift.h"
#include "banking/windows/Lastschriftfelder.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"

#include <QCheckBox>
#include <QGridLayout>

namespace zarfin {

DTADirektExport::DTADirektExport(QWidget* parent) : DirektExportDialog(Zahlungsprogramm::Tolvu, parent) {
    setObjectName(QStringLiteral("DTADirektExport"));
    auto* raster = new QGridLayout;
    Lastschriftfelder felder{this, raster};
    MskText[0] = felder.text(0, "Name &1", 27);
    MskText[1] = felder.text(1, "Name &2", 27);
    MskText[2] = felder.text(2, "&Textschlüssel", 5, "9");
    MskText[3] = felder.text(3, "&Bankleitzahl", 8, "9");
    MskText[4] = felder.text(4, "&Konto-Nummer", 10, "9");
    MskText[5] = felder.text(5, "&Verwendungszweck", 0);
    MskZahl = felder.betrag();
    BLZPrüfen = felder.schalter("BLZPrüfen", "BLZ &prüfen", "Bankleitzahl vor dem Speichern prüfen");
    BankSpeichern = felder.schalter("BankSpeichern", "Bankangaben &speichern",
                                    "Bankverbindung in Kunden-Daten nach Export speichern");
    rahmenAufbauen(raster);
    // Connected after all fields exist, since prüffelder returns the member pointers. The amount
    // reports through valueChanged, which prüfenBeiÄnderung does not cover.
    for (QWidget* feld : prüffelder()) prüfenBeiÄnderung(feld);
    connect(MskZahl, &input::TDBNumber::valueChanged, this, [this] { EingabenPrüfen(false); });
}

void DTADirektExport::eingabenLaden(const LastschriftRechnung& rechnung) {
    const DtaEinstellungen einstellungen = DtaEinstellungenLesen();
    const DtaEingaben e = DtaVorbelegen(einstellungen, rechnung);
    MskText[0]->setText(e.name1);
    MskText[1]->setText(e.name2);
    MskText[2]->setText(e.textschlüssel);
    MskText[3]->setText(e.blz);
    MskText[4]->setText(e.kontoNr);
    MskText[5]->setText(e.verwendungszweck);
    // A missing amount leaves the field empty instead of showing 0.
    MskZahl->setValue(e.betrag ? std::optional<double>(e.betrag->toDouble()) : std::nullopt);
    BLZPrüfen->setChecked(e.blzPrüfen);
    BankSpeichern->setChecked(e.bankSpeichern);
    ZahlungsDatenbankPfad = einstellungen.datenbankPfad;
    AbsenderNummer = einstellungen.absenderNummer;
    // Comes last because it uses the path and sender set just above and ends by checking the
    // inputs, which must already be filled.
    AbsenderListeLaden();
}

DtaEingaben DTADirektExport::Eingaben() const {
    DtaEingaben e;
    e.name1 = MskText[0]->text();
    e.name2 = MskText[1]->text();
    e.textschlüssel = MskText[2]->text();
    e.blz = MskText[3]->text();
    e.kontoNr = MskText[4]->text();
    e.verwendungszweck = MskText[5]->text();
    e.betrag = Lastschriftfelder::betragVon(MskZahl);
    e.absenderNummer = AbsenderNummer;
    e.blzPrüfen = BLZPrüfen->isChecked();
    e.bankSpeichern = BankSpeichern->isChecked();
    return e;
}

QList<QWidget*> DTADirektExport::eingabefelder() const {
    return {MskText[0], MskText[1], MskText[2], MskText[3], MskText[4], MskText[5], MskZahl};
}

// The order must match the flags from DtaEingabenPrüfen, as the base class pairs them by index: 3
// is the bank code, 6 the amount.
QList<QWidget*> DTADirektExport::prüffelder() const { return eingabefelder(); }

Eingabeprüfung DTADirektExport::prüfen() const { return DtaEingabenPrüfen(Eingaben()); }

LastschriftErgebnis DTADirektExport::ausführen() {
    return DtaExportAusführen(ZahlungsDatenbank, rechnung_, Eingaben(), KundenNummer);
}

QWidget* DTADirektExport::bankfeld() const { return MskText[3]; }

// Runs when the dialog closes, after a cancel as well as after an export. Name, bank details,
// purpose and amount belong to the invoice and are not kept.
void DTADirektExport::einstellungenSchreiben() {
    DtaEinstellungen e;
    e.datenbankPfad = ZahlungsDatenbankPfad;
    e.absenderNummer = AbsenderNummer;
    e.textschlüssel = MskText[2]->text();
    e.blzPrüfen = BLZPrüfen->isChecked();
    e.bankSpeichern = BankSpeichern->isChecked();
    DtaEinstellungenSchreiben(e);
}

} // namespace zarfin
