// The input events of the mask: the article price block recalculated from its
// number inputs, the target profit, the display currency, the long-text editor,
// the bill-of-material, web and e-mail buttons, and which buttons and inputs
// work in browse mode.
#include "core/Einstellungen.h"
#include "core/Preise.h"
#include "core/windows/FokusMerken.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "masterdata/Stammliste.h"
#include "platform/jet/LogError.h"
#include "database/FirmenEinstellungen.h"
#include "masterdata/Eingabeereignisse.h"
#include "masterdata/Preisblock.h"
#include "masterdata/windows/Detailgrids.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBText.h"
#include "ui/windows/GridDatensatzHilfen.h"
#include "platform/input/windows/TDBNumber.h"
#include "shell/windows/Rechner.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>

namespace zarfin {

namespace {
// Ties the mask's number inputs, lists and buttons to handlers by their index, and looks up the
// role of an index in Masken.Sonderelemente; 0 or less stands for an element the mask does not
// have. The price handlers copy the inputs into a Preisblock, have it calculated under the rules
// from Preisregeln() and write the results back. A change of currency sets AnzeigeKurs and
// AnzeigeEinheit first and then runs the same calculation as a changed price. The chosen currency
// is kept as a setting between PreisblockEntladen and the next PreisblockAktivieren.
const QString kAlternativWährung = QStringLiteral("ArtikelMaskeAlternativWährung");
} // namespace

// Gives null for an index of 0 or less and for a control of another kind, so callers can pass an
// unset role index straight in but must check the result.
input::TDBNumber* MaskeAllgemein::Zahlfeld(int index) const {
    return index > 0 ? qobject_cast<input::TDBNumber*>(Maskenfläche->Steuerelement(Steuerelement::MskZahl, index)) : nullptr;
}

// Meant to run once for each built page: the connections are lambdas, which Qt cannot recognise as
// duplicates, so a second run on the same controls would make every handler fire twice.
void MaskeAllgemein::EingabenVerbinden() {
    const SonderelementZustand& s = Masken.Sonderelemente;
    for (int i = 1; i <= Maskenfläche->HöchsterIndex(Steuerelement::MskZahl); ++i)
        if (input::TDBNumber* zahl = Zahlfeld(i)) {
            connect(zahl, &input::TDBNumber::valueChanged, this, [this, i] { MskZahl_Change(i); });
            // The calculator opens in browse mode and on read-only inputs too, but there it may
            // not hand its result over.
            connect(zahl, &input::InputLine::dropDownRequested, this,
                    [this, zahl] { Rechnen(zahl, BearbeitungsModus && !zahl->isReadOnly(), true); });
            if (i == s.ZielGewinnProzentIndex) zahl->installEventFilter(this);
        }
    for (int i = 1; i <= Maskenfläche->HöchsterIndex(Steuerelement::MskCommand); ++i)
        if (auto* knopf = qobject_cast<QPushButton*>(Maskenfläche->Steuerelement(Steuerelement::MskCommand, i)))
            connect(knopf, &QPushButton::clicked, this, [this, i] { MskCommand_Click(i); });
    // F5 works in all three lists, F7 only in lists 1 and 2 and only when StammArtFenster is 2.
    // Setting *verbraucht tells the combo that the key has been dealt with.
    for (int nummer : {1, 2, 5})
        if (grid::TDBCombo* combo = Maskenfläche->MskCB(nummer))
            connect(combo, &grid::TDBCombo::KeyDown, this, [this, nummer](int taste, bool* verbraucht) {
                if (taste == Qt::Key_F5) {
                    *verbraucht = true;
                    MskCB_Textbausteine(nummer);
                } else if (taste == Qt::Key_F7 && StammArtFenster == 2 && nummer != 5) {
                    *verbraucht = true;
                    MskCB_Langtext(nummer);
                }
            });
    if (grid::TDBCombo* währung = Maskenfläche->MskCB(0))
        connect(währung, &grid::TDBCombo::ItemChange, this, [this] { MskCB_ItemChange(0); });
}

// Blocks until the calculator closes. The focus is remembered before the dialog opens, because the
// dialog takes it away.
void MaskeAllgemein::Rechnen(QWidget* ziel, bool übernahme, bool ersetzen) {
    const FokusMerken fokus(ziel);
    Rechner rechner(this, ziel);
    rechner.Übernahme(übernahme);
    rechner.exec();
    // The result is typed into the input once the calculator is gone.
    fokus.zurückgeben();
    // With the whole content selected, the next typed digit replaces the value instead of being
    // added to it.
    if (auto* zeile = qobject_cast<QLineEdit*>(fokus.widget()); zeile && ersetzen) zeile->selectAll();
}

// Recalculates the block after a change in input number index. Nothing happens while the form is
// loading, in the mask generator or outside StammArtFenster 1.
void MaskeAllgemein::MskZahl_Change(int index) {
    if (!Masken.FormGeladen || Maske.MaskengeneratorAktiv || StammArtFenster != 1) return;
    const SonderelementZustand& s = Masken.Sonderelemente;
    Preisblock block;
    // One table serves both reading and writing back, so a new price field needs a single entry
    // here. Without a VKPreisanzeige the index is -1, for which Zahlfeld gives null.
    const std::pair<Preisfeld*, int> felder[] = {
        {&block.Preis, s.PreisIndex},
        {&block.UStSchlüssel, s.UStSchlüsselIndex},
        {&block.EK, s.EKIndex},
        {&block.GesamtEKWert, s.GesamtEKWertIndex},
        {&block.GesamtEKStück, s.GesamtEKStückIndex},
        {&block.EKMittel, s.EKMittelIndex},
        {&block.VKPreisanzeige, s.HatVKPreisanzeige ? s.VKPreisanzeigeIndex : -1},
        {&block.VKBruttoWährung, s.VKBruttoWährungIndex},
        {&block.VKNettoWährung, s.VKNettoWährungIndex},
        {&block.GewinnAlsBetrag, s.GewinnAlsBetragIndex},
        {&block.GewinnAlsProzent, s.GewinnAlsProzentIndex},
    };
    // A field whose input is missing keeps its default state, while an empty input is entered as
    // present without a value.
    for (auto [feld, i] : felder)
        if (input::TDBNumber* zahl = Zahlfeld(i)) *feld = {true, zahl->value()};
    block.HatWährungsElement = s.HatWährungsElement;

    Preiseingabe fall = Preiseingabe::Andere;
    if (index == s.PreisIndex) fall = Preiseingabe::Preis;
    else if (index == s.EKIndex) fall = Preiseingabe::EK;
    else if (index == s.GesamtEKStückIndex || index == s.GesamtEKWertIndex) fall = Preiseingabe::GesamtEK;
    else if (index == s.UStSchlüsselIndex) fall = Preiseingabe::UStSchlüssel;
    // Inputs that only show results, such as GewinnAlsBetrag, end here. Otherwise a result written
    // below could start a calculation of its own.
    if (fall == Preiseingabe::Andere) return;
    PreisblockRechnen(block, fall, Preisregeln());
    // Only inputs whose value differs from the result are set. Results for fields without an input
    // stay in the block and are dropped with it.
    for (auto [feld, i] : felder)
        if (input::TDBNumber* zahl = Zahlfeld(i); zahl && zahl->value() != feld->wert) zahl->setValue(feld->wert);
}

Preisregeln MaskeAllgemein::Preisregeln() const {
    // The namespace is needed: inside the class, the plain name means this method and not the
    // type.
    zarfin::Preisregeln r;
    r.BruttoModus = BruttoModus;
    r.EKNettoModus = ArtikelEKNettoAktiv;
    for (int k = 0; k < 5; ++k) r.UStSätze[k] = UStSätze[size_t(k)];
    // Both are 0 when the chosen currency is not in WechselkursTabelle.
    r.Kurs = AnzeigeKurs;
    r.Einheit = AnzeigeEinheit;
    return r;
}

// Turns an entered target profit into a price when its input is left, in edit mode only; for other
// inputs it does nothing.
void MaskeAllgemein::MskZahl_LostFocus(int index) {
    const SonderelementZustand& s = Masken.Sonderelemente;
    if (Maske.MaskengeneratorAktiv || !BearbeitungsModus || index != s.ZielGewinnProzentIndex) return;
    input::TDBNumber* ziel = Zahlfeld(index);
    input::TDBNumber* preis = Zahlfeld(s.PreisIndex);
    if (!ziel) return;
    Preisblock block;
    if (input::TDBNumber* ek = Zahlfeld(s.EKIndex)) block.EK = {true, ek->value()};
    if (preis) block.Preis = {true, preis->value()};
    if (input::TDBNumber* schlüssel = Zahlfeld(s.UStSchlüsselIndex)) block.UStSchlüssel = {true, schlüssel->value()};
    // The callback returns what the price input holds after the write, not the value it was given,
    // so the calculation goes on with the price as the input took it. An empty input counts as 0.
    ZielpreisSetzen(block, ziel->value(), Preisregeln(), [preis](double wert) {
        preis->setValue(wert);
        return preis->value().value_or(0);
    });
    // The target is a one-time entry, not a stored value, so its input is emptied after use.
    ziel->setValue(std::nullopt);
}

void MaskeAllgemein::MskCB_ItemChange(int index) {
    if (!Masken.FormGeladen || index != 0 || StammArtFenster != 1) return;
    grid::TDBCombo* combo = Maskenfläche->MskCB(0);
    if (!combo) return;
    const QString code = combo->BoundText().isNull() ? combo->text() : combo->BoundText().toString();
    // Reset first, so that an unknown currency does not keep the rate of the one before. If a code
    // appears twice in the table, the later row wins.
    AnzeigeKurs = AnzeigeEinheit = 0;
    for (const Wechselkurs& k : WechselkursTabelle)
        if (k.währung == code) {
            AnzeigeKurs = k.kurs;
            AnzeigeEinheit = k.einheit;
        }
    const SonderelementZustand& s = Masken.Sonderelemente;
    // Recalculates as if the price had been changed. With VKBruttoWährungIndex 7,
    // VKNettoWährungIndex 0 and PreisIndex 3 it calls MskZahl_Change(3); with both currency
    // indexes 0 there is nothing to refresh.
    if ((s.VKBruttoWährungIndex > 0 || s.VKNettoWährungIndex > 0) && s.PreisIndex > 0) MskZahl_Change(s.PreisIndex);
}

// Offers the text blocks that fit this list and puts the chosen one into the combo, shortened with
// the size of its bound field. No matching records or a cancelled search leave the text as it is.
void MaskeAllgemein::MskCB_Textbausteine(int index) {
    grid::TDBCombo* combo = Maskenfläche->MskCB(index);
    const QString bedingung = TextbausteinBedingung(index);
    if (!combo || bedingung.isEmpty()) return;
    try {
        SuchlisteAnfrage anfrage;
        anfrage.RecSet = TextbausteineÖffnen(HauptDatenbank, bedingung);
        if (anfrage.RecSet.RecordCount() > 0) {
            anfrage.Suchfeld = "Nummer";
            anfrage.SQLText = TextbausteinBasisSQL;
            anfrage.ft = font();
            anfrage.AufrufSuchVorgabe = bedingung;
            anfrage.Videofeld = "Suchname";
            anfrage.StammArt = 4;
            if (const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage)) {
                // The bookmark belongs to this recordset, so the chosen row must be read before
                // Close.
                anfrage.RecSet.setBookmark(*zeichen);
                const QString feld = combo->property("DataField").toString();
                const int größe = Data1.Fields().Contains(feld) ? int(Data1.Fields()[feld].Size()) : 0;
                combo->setText(AufFeldgrößeKürzen(anfrage.RecSet.value("Text").toString(), größe));
            }
        }
        anfrage.RecSet.Close();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Textbausteine"), fehler);
    }
    // Runs after a logged error as well, so the user is back in the list either way.
    combo->setFocus();
}

// Lays the shared editor MskEditCBInp exactly over the combo. LangtextCombo remembers which list
// is being edited, and MskEditCBInp_CloseUp uses it to return the text.
void MaskeAllgemein::MskCB_Langtext(int index) {
    grid::TDBCombo* combo = Maskenfläche->MskCB(index);
    if (!combo) return;
    if (combo->IsOpen()) combo->CloseCombo();
    LangtextCombo = index;
    int größe = 0;
    try {
        const QString feld = combo->property("DataField").toString();
        if (!feld.isEmpty()) größe = int(TabellenDefinition.Fields()[feld].Size());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Langtext"), fehler);
    }
    // Set anew on each opening, since the one editor serves several lists. Without a bound field,
    // or after a failed lookup, the limit is 32767 characters.
    MskEditCBInp->setMaxLength(größe > 0 ? größe : 32767);
    MskEditCBInp->setText(combo->text());
    // The geometry copied next is relative to the parent, so both widgets need the same one.
    // Changing the parent hides a widget in Qt, which is why show() follows.
    MskEditCBInp->setParent(combo->parentWidget());
    MskEditCBInp->setGeometry(combo->geometry());
    MskEditCBInp->setPalette(combo->palette());
    MskEditCBInp->setProperty("Tag", combo->property("Tag"));
    MskEditCBInp->show();
    MskEditCBInp->raise();
    MskEditCBInp->setFocus();
    MskEditCBInp->openDropDown();
}

void MaskeAllgemein::MskEditCBInp_CloseUp() {
    if (grid::TDBCombo* combo = Maskenfläche->MskCB(LangtextCombo)) {
        // Only a changed text is written back and marked, so opening and closing the editor does
        // not count as an edit.
        if (MskEditCBInp->text() != combo->text()) {
            combo->setText(MskEditCBInp->text());
            combo->setProperty("DataChanged", true);
        }
        combo->setFocus();
    }
    // Back to the window: the combo's page may go with the next rebuild.
    MskEditCBInp->setParent(this);
}

void MaskeAllgemein::PreisblockAktivieren() {
    if (StammArtFenster != 1) return;
    const SonderelementZustand& s = Masken.Sonderelemente;
    if (s.HatWährungsElement) {
        if (grid::TDBCombo* combo = Maskenfläche->MskCB(0)) {
            combo->setBoundText(EinstellungLesen(kAlternativWährung, AktuelleHauptwährung));
            // Called directly, so that rate and block are set up even if setting the text reports
            // no change.
            MskCB_ItemChange(0);
            // Choosing the display currency is not an edit of the record. This must come after the
            // two calls above, which may set the mark.
            combo->setProperty("DataChanged", false);
        }
    } else if (s.HatVKPreisanzeige && s.PreisIndex > 0) {
        MskZahl_Change(s.PreisIndex);
    }
}

// Stores the currency under the key that PreisblockAktivieren reads, so the next opening starts
// with it.
void MaskeAllgemein::PreisblockEntladen() {
    if (StammArtFenster != 1 || !Masken.Sonderelemente.HatWährungsElement) return;
    if (grid::TDBCombo* combo = Maskenfläche->MskCB(0)) EinstellungSchreiben(kAlternativWährung, combo->text());
}

void MaskeAllgemein::MskCommand_Click(int index) {
    const SonderelementZustand& s = Masken.Sonderelemente;
    if (index == s.StücklisteBerechnenIndex) {
        StücklisteNeuRechnen();
        return;
    }
    if (index == s.StücklisteNachObenIndex || index == s.StücklisteNachUntenIndex) {
        StücklistenzeileVerschieben(index == s.StücklisteNachObenIndex);
        return;
    }
    // A missing address input gives an empty text, the same as an empty one.
    auto text = [this](int i) {
        auto* e = i > 0 ? qobject_cast<QLineEdit*>(Maskenfläche->Steuerelement(Steuerelement::MskInp, i)) : nullptr;
        return e ? e->text() : QString();
    };
    if (index == s.WebSchalterIndex) {
        // Only web addresses open; a stored program or file path does not run.
        if (const std::optional<QUrl> url = WebadresseUrl(text(s.WebadresseIndex))) QDesktopServices::openUrl(*url);
    } else if (index == s.EMailSchalterIndex) {
        Zwischentext = text(s.BTXIndex);
        QString grund;
        // EmailUrl gives either an address to open or, through grund, a reason to show. With
        // neither, the click does nothing.
        if (const std::optional<QUrl> url = EmailUrl(Zwischentext, &grund)) QDesktopServices::openUrl(*url);
        else if (!grund.isEmpty()) dialogs::message(grund, dialogs::Icon::Warning);
    }
}

void MaskeAllgemein::StücklisteNeuRechnen() {
    const SonderelementZustand& s = Masken.Sonderelemente;
    grid::TDBGrid* liste = Maskenfläche->MskGrid(0);
    input::TDBNumber* preis = Zahlfeld(s.PreisIndex);
    if (!s.HatStückliste || !preis || !liste || !Details->DataGrid[0].isOpen()) return;
    // A row still in edit is saved first; the next click recalculates.
    if (liste->DataChanged()) {
        liste->update();
        return;
    }
    jet::Currency ekSumme;
    // The lines are numbered anew where the bill of material can be written.
    const std::optional<jet::Currency> neu =
        StücklistenPreisBerechnen(Details->DataGrid[0], jet::Currency::fromDouble(preis->value().value_or(0)), ekSumme,
                                  Details->DataGrid[0].Updatable(), nullptr, 1);
    // Without a result, the price, the EK input and the list stay untouched.
    if (!neu) return;
    preis->setValue(neu->toDouble());
    // A sum of zero does not overwrite the EK already entered.
    if (ekSumme != jet::Currency() && s.EKIndex >= 1)
        if (input::TDBNumber* ek = Zahlfeld(s.EKIndex)) ek->setValue(ekSumme.toDouble());
    // The calculation may have renumbered the lines in the recordset, which the grid shows only
    // after reloading.
    liste->reload();
}

void MaskeAllgemein::StücklistenzeileVerschieben(bool NachOben) {
    grid::TDBGrid* liste = Maskenfläche->MskGrid(0);
    if (!Masken.Sonderelemente.HatStückliste || !liste || !Details->DataGrid[0].isOpen()) return;
    // A row still in edit is stored first; if that does not succeed, nothing is moved.
    if (liste->update() != grid::Outcome::Done) return;
    ZeileVerschieben(Details->DataGrid[0], liste, NachOben, "LfdNr");
}

// While browsing, only the e-mail and web buttons stay usable, as they do not change the record.
// With EMailSchalterIndex 4 and WebSchalterIndex 5, button 3 is disabled and 4 and 5 remain
// enabled.
void MaskeAllgemein::KnöpfeFreigeben(bool Durchsuchen) {
    const SonderelementZustand& s = Masken.Sonderelemente;
    if (input::TDBNumber* ziel = Zahlfeld(s.ZielGewinnProzentIndex)) ziel->setEnabled(!Durchsuchen);
    for (int i = 1; i <= Maskenfläche->HöchsterIndex(Steuerelement::MskCommand); ++i)
        if (QWidget* knopf = Maskenfläche->Steuerelement(Steuerelement::MskCommand, i))
            knopf->setEnabled(!Durchsuchen || i == s.EMailSchalterIndex || i == s.WebSchalterIndex);
}

} // namespace zarfin
