// The services on the built mask: element and control lookup, unloading,
// preset texts, the picture file, the required-field check, the tab walk and
// the address copy. None reports an error but the required-field check.
#include "masks/windows/Maskenbereich.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/OptionSet.h"
#include "platform/input/windows/PicturePanel.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/LogError.h"
#include "platform/log/ErrorLog.h"
#include "platform/pages/windows/TabStrip.h"
#include "platform/system/FileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPlainTextEdit>

namespace zarfin {

namespace {

// Serves the mask after it has been built. Most services here walk the element records from number
// 1 and ask ElementSteuerelement for the control, which picks it by type name first and then by
// field name or index; MaskenElementSuchen goes the other way, from a pointer to a record. Loaded
// controls sit in arrays_ from index 1, while fixed combos and grids are found by number. A field
// name's position in these two tables is that number, so the order must stay in step with cb_ and
// grids_. Unloading needs the old element records and must run before another mask replaces them.
const QStringList cbNamen{"WÄHRUNG", "ZAHLUNGSKONDITIONEN", "VERSANDKONDITIONEN", "KUNDENART",
                          "KALKULATIONSART", "WARNHINWEISVORGANGNEU", "SEPALASTSCHRIFTMANDATART"};
// Field names in one inner list share a grid: SONDERPREISE and STÜCKLISTEN both lead to grid 0.
// Names must be in upper case, because the lookup raises the element's field name before it
// compares.
const QList<QStringList> gridNamen{{"STÜCKLISTEN", "SONDERPREISE"},
                                   {"EINKAUFSPREISE", "RECHNUNGSANSCHRIFTEN"},
                                   {"MENGENPREISE", "LIEFERANSCHRIFTEN"},
                                   {"PREISGRUPPEN", "ALTERNATIVEFIBUKONTEN"},
                                   {"SERIENNUMMERN"},
                                   {"KUNDENVARIOTABELLE"},
                                   {"KUNDENKONTAKTE"},
                                   {"KUNDENLIEFERANTENRABATTE"}};

} // namespace

// Gives nullptr for a number out of range, an unknown type or a field without a control, so
// callers must test the result. Type names are compared exactly, field names regardless of case.
QWidget* Maskenbereich::ElementSteuerelement(int k) const {
    const MaskenZustand& maske = zustand_.Maske;
    // Entry 0 is not an element, so valid numbers run from 1 to the count. The size is checked as
    // well, in case the list is shorter than the count: with count 5 and size 4, k = 4 gives
    // nullptr.
    if (k < 1 || k > maske.MaskenElementAnzahl || k >= maske.MaskenElemente.size()) return nullptr;
    const MaskenElementSatz& e = maske.MaskenElemente[k];
    const QString& typ = e.SteuerelementTyp;
    const QString feld = e.Feld.toUpper();
    const int index = e.SteuerelementIndex;
    using S = zarfin::Steuerelement;
    if (typ == QStringLiteral("TDBMask")) return Steuerelement(S::MskMask, index);
    if (typ == QStringLiteral("TDBText")) return Steuerelement(e.Schalter1 ? S::MskText : S::MskInp, index);
    if (typ == QStringLiteral("TDBNumber")) return Steuerelement(S::MskZahl, index);
    if (typ == QStringLiteral("CheckBox")) return Steuerelement(S::MskCheck, index);
    if (typ == QStringLiteral("TDBDate")) return Steuerelement(S::MskDate, index);
    if (typ == QStringLiteral("SSDBData")) return navigator_;
    if (typ == QStringLiteral("SSDBCommand")) return Steuerelement(S::MskCommand, index);
    if (typ == QStringLiteral("C1Elastic")) {
        // The class decides before the field: an element of the display class is a label even if
        // its field bears a picture name.
        if (e.Klasse.compare(ElementKlasse::Anzeige, Qt::CaseInsensitive) == 0) return Steuerelement(S::MskLabel, index);
        if (feld == QStringLiteral("GRAFIKANZEIGE")) return grafik_;
        if (feld == QStringLiteral("GRAFIKDATEIANZEIGE")) return grafikDatei_;
        return nullptr;
    }
    if (typ == QStringLiteral("TDBCombo")) {
        // A listed field name wins over Eingabehilfe and over the stored index:
        // ZAHLUNGSKONDITIONEN is at position 1 and gives MskCB(1). Only unlisted fields reach the
        // two loaded combo arrays.
        const int nummer = int(cbNamen.indexOf(feld));
        if (nummer >= 0) return MskCB(nummer);
        if (e.Eingabehilfe == 2) return Steuerelement(S::MskInpComboFix, index);
        if (e.Eingabehilfe == 3) return Steuerelement(S::MskInpComboVariabel, index);
        return nullptr;
    }
    if (typ == QStringLiteral("TDBGrid")) {
        for (int n = 0; n < gridNamen.size(); ++n)
            if (gridNamen[n].contains(feld)) return MskGrid(n);
        return nullptr;
    }
    if (typ == QStringLiteral("SSDBOptSet") && feld == QStringLiteral("TEXTBAUSTEINART"))
        return Steuerelement(S::MskDBOptSet, index);
    return nullptr;
}

// Works out the type name and index from the place where the pointer is found, then looks for the
// record that agrees in type, field and index. The field comes from the control's DataField
// property and is compared exactly.
int Maskenbereich::MaskenElementSuchen(QWidget* steuerelement) const {
    if (!steuerelement) return 0;
    // The control's type name and index: a loaded member, or a single control by its number.
    QString typ;
    // Stays 0 for the picture panels and the navigator, so their records match only with index 0.
    int index = 0;
    // The empty type name doubles as the "not found yet" flag for this and the next two loops; the
    // first array with a hit ends the search.
    for (int art = 0; art < SteuerelementArten && typ.isEmpty(); ++art) {
        const auto& array = arrays_[size_t(art)];
        for (int i = 1; i < array.size(); ++i)
            if (array[i] == steuerelement) {
                typ = SteuerelementTypName(zarfin::Steuerelement(art));
                index = i;
            }
    }
    for (int i = 0; i < 7 && typ.isEmpty(); ++i)
        if (cb_[size_t(i)] == steuerelement) typ = QStringLiteral("TDBCombo"), index = i;
    for (int i = 0; i < 8 && typ.isEmpty(); ++i)
        if (grids_[size_t(i)] == steuerelement) typ = QStringLiteral("TDBGrid"), index = i;
    if (typ.isEmpty()) {
        // Both picture panels get the same type name and index; only their DataField tells them
        // apart below.
        if (steuerelement == grafik_ || steuerelement == grafikDatei_) typ = QStringLiteral("C1Elastic");
        else if (steuerelement == navigator_) typ = QStringLiteral("SSDBData");
        else return 0;
    }
    const QString feld = steuerelement->property("DataField").toString();
    const MaskenZustand& maske = zustand_.Maske;
    // With several matching records the lowest element number is returned.
    for (int e = 1; e <= maske.MaskenElementAnzahl && e < maske.MaskenElemente.size(); ++e) {
        const MaskenElementSatz& element = maske.MaskenElemente[e];
        if (element.SteuerelementTyp == typ && element.Feld == feld && element.SteuerelementIndex == index) return e;
    }
    return 0;
}

// Takes the mask down in a fixed order: hide, delete the loaded members, bring back the fixed
// controls, delete the added pages. Pages 0 and 1 stay.
void Maskenbereich::MaskenSteuerelementeEntladen() {
    // The single controls of the elements are hidden, every loaded member goes.
    for (int e = 1; e <= zustand_.Maske.MaskenElementAnzahl; ++e) {
        // Must come before the arrays are cleared, since the lookup goes through them.
        if (QWidget* w = ElementSteuerelement(e)) w->hide();
    }
    for (auto& array : arrays_) {
        // The QPointer is null if a control has already gone with its parent, and deleting null
        // does nothing.
        for (const QPointer<QWidget>& w : array) delete w.data();
        array.clear();
    }
    // The window's own controls come back to page 0 before the pages they stood on go.
    QList<QWidget*> eigene{grafik_, grafikDatei_, navigator_};
    eigene.append(QList<QWidget*>(cb_.begin(), cb_.end()));
    eigene.append(QList<QWidget*>(grids_.begin(), grids_.end()));
    // Qt deletes children with their parent. A fixed control left on an added page would be
    // destroyed with it, and the plain pointers in cb_ and grids_ would dangle.
    for (QWidget* w : eigene)
        if (w->parentWidget() != this) {
            w->hide();
            w->setParent(this);
        }
    while (seiten_.size() > 2) delete seiten_.takeLast().data();
    SonderelementeZurücksetzen(zustand_.Sonderelemente);
}

// Finds the field definition through the combo's DataField and builds the settings key from its
// source table and source field. A combo whose field is not in the table definition is left as it
// is.
void Maskenbereich::ComboTextvorgabenLaden(grid::TDBCombo* Combo) {
    if (!Combo) return;
    const MaskenFeld* feld = FeldSuchen(zustand_.Tabellendefinition, Combo->property("DataField").toString());
    if (!feld) return;
    const QString wert =
        EinstellungLesen(ComboTextvorgabenSchlüssel(feld->QuellTabelle, feld->QuellFeld), QString(), true);
    const QStringList einträge = ComboTextvorgabenEinträge(wert);
    // Without stored presets the combo keeps the items it has; the row limit below is set in both
    // cases, from the items then present.
    if (!einträge.isEmpty()) {
        QList<QStringList> zeilen;
        for (const QString& e : einträge) zeilen.append({e});
        Combo->setItems({QStringLiteral("Text")}, zeilen);
    }
    Combo->MaxComboItems = ComboTextvorgabenZeilen(int(Combo->items().size()));
}

void Maskenbereich::GrafikDateiAnzeigen() {
    // Cleared first, so that every early return below leaves an empty panel and not the previous
    // record's picture.
    grafikDatei_->setPicture({});
    if (!zustand_.Sonderelemente.HatGrafikdateianzeige) return;
    const jet::Recordset& satz = zustand_.Data1;
    if (!satz.isOpen() || satz.Bof() || satz.Eof()) return;
    QString pfad;
    try {
        pfad = satz.value(QStringLiteral("GrafikDatei")).toString();
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("Maskenbereich"), fehler);
        return; // a list without the field shows no picture
    }
    if (pfad.isEmpty()) return;
    // The record's picture file is shown to this user only, but the path is a
    // colleague's word: a pipe there is never waited on, his link never followed.
    QFile datei;
    // A refusal is logged only when openToRead gives a reason; otherwise the picture is just left
    // out.
    if (QString verweigert; !system::openToRead(datei, DateisystemPfad(pfad), &verweigert)) {
        if (!verweigert.isEmpty()) errorlog::record(QStringLiteral("Maskenbereich"), 0, verweigert);
        return;
    }
    // Reads through the file already opened, so the path is not resolved a second time. Content
    // that is no readable image gives a null image, and the panel stays empty.
    const QImage bild = QImageReader(&datei).read();
    if (!bild.isNull()) grafikDatei_->setPicture(bild);
}

// Checks in element order and stops at the first empty field, so the user gets one message per
// call.
void Maskenbereich::PflichtfelderPrüfen(bool& Fehlt) {
    Fehlt = false;
    const MaskenZustand& maske = zustand_.Maske;
    for (int e = 1; e <= maske.MaskenElementAnzahl && e < maske.MaskenElemente.size(); ++e) {
        const MaskenElementSatz& element = maske.MaskenElemente[e];
        if (!element.Pflichtfeld || !PflichtfeldPrüfbar(element)) continue;
        QWidget* w = ElementSteuerelement(e);
        // An element without a control cannot be filled in and does not count as missing. The same
        // holds for control types not named below, because leer then stays false.
        if (!w) continue;
        bool leer = false;
        if (auto* text = qobject_cast<input::TDBText*>(w)) leer = text->text().isEmpty();
        else if (auto* mehrzeilig = qobject_cast<QPlainTextEdit*>(w)) leer = mehrzeilig->toPlainText().isEmpty();
        else if (auto* zahl = qobject_cast<input::TDBNumber*>(w)) leer = !zahl->value();
        else if (auto* datum = qobject_cast<input::TDBDate*>(w)) leer = !datum->value();
        else if (auto* combo = qobject_cast<grid::TDBCombo*>(w)) leer = combo->text().isEmpty();
        else if (auto* optionen = qobject_cast<input::OptionSet*>(w)) leer = optionen->index() == -1;
        if (!leer) continue;
        Fehlt = true;
        dialogs::message(PflichtfeldMeldung(element));
        // Page 1 is tab 0, hence the minus 1. Page 0 has no tab; an element there gets the message
        // but neither a tab change nor the focus.
        if (element.Seite >= 1) {
            tab_->setCurrentTab(element.Seite - 1);
            w->setFocus();
        }
        return;
    }
}

void Maskenbereich::KarteiseitenDurchlaufen() {
    const int seiten = zustand_.Maske.SeitenAnzahl;
    if (seiten <= 0) return;
    for (int i = 0; i < seiten; ++i) {
        // sendPostedEvents delivers only what is already queued within the program, such as layout
        // requests, and does not fetch new mouse or keyboard input, so the user cannot step in
        // during the walk.
        tab_->setCurrentTab(i);
        // Each page lays out its controls before the next is shown.
        QCoreApplication::sendPostedEvents();
    }
    tab_->setCurrentTab(0);
}

// Reads all the inputs first, lets AdresseKopierenPlan decide the changes, and only then writes.
// No written text can thus be taken as the source of a later copy.
void Maskenbereich::AdresseKopieren(bool AdresseNachLieferadresse) {
    using S = zarfin::Steuerelement;
    QList<AdressEingabe> eingaben;
    QList<QWidget*> steuerelemente;
    for (S art : {S::MskInp, S::MskInpComboFix, S::MskInpComboVariabel}) {
        const auto& array = arrays_[size_t(art)];
        for (int i = 1; i < array.size(); ++i) {
            QWidget* w = array[i];
            // Skipped before either append, so that eingaben and steuerelemente keep the same
            // positions.
            if (!w) continue;
            // The casts are unchecked and rely on MskInp holding only TDBText and the two combo
            // arrays only TDBCombo.
            const QString text = art == S::MskInp ? static_cast<input::TDBText*>(w)->text()
                                                  : static_cast<grid::TDBCombo*>(w)->text();
            eingaben.append({art, w->property("DataField").toString(), text});
            steuerelemente.append(w);
        }
    }
    for (const AdressÄnderung& ä : AdresseKopierenPlan(eingaben, AdresseNachLieferadresse)) {
        // The plan names an input by its position in eingaben, which is also the position of its
        // control.
        QWidget* w = steuerelemente[ä.Eingabe];
        if (auto* text = qobject_cast<input::TDBText*>(w)) {
            text->setText(ä.Text);
            text->setDataChanged(true);
        } else if (auto* combo = qobject_cast<grid::TDBCombo*>(w)) {
            combo->setText(ä.Text);
        }
    }
}

} // namespace zarfin
