// The right-click menu of the master-data window and the mask designer in it:
// record commands through the toolbar's dispatcher, the view options, the
// choice of a user or built-in mask, and switching the designer on. While it
// is on, the toolbar's "Neu" saves the mask and "Schließen" discards it.
#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/windows/Eingabefelder.h"
#include "database/DatenbankDienste.h"
#include "masks/windows/BenutzerMaske.h"
#include "masks/windows/Dialoghilfen.h"
#include "masks/windows/Maskengestalter.h"
#include "masterdata/Maskenmenue.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/pages/windows/TabStrip.h"
#include "shell/windows/MDIForm1.h"
#include "ui/windows/GridDatensatzHilfen.h"

#include <QApplication>
#include <QPointer>

namespace zarfin {

namespace {

// Offers the commands that fit the window's mode in a menu and carries them out. MaskenPopupMenü
// tells design, edit and browse mode apart; most record commands go on to ActiveBar21_ToolClick
// and thus obey the toolbar's states, while view options and mask choices are handled here.
// Choosing a mask changes Maske first and then has Gestalter rebuild the inputs, whose signal
// MaskeNeuVerbunden connects, locks and fills them again. GestaltenModus follows the designer's
// own signal and is not set by the command that switches it on.
struct Sanduhr {
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Maskenfläche must exist before this runs. Gestalter is used without a null test by the menu and
// by the design-mode commands, so this has to come before either can be reached.
void MaskeAllgemein::GestalterVerbinden() {
    Gestalter = new Maskengestalter(*Maskenfläche, this);
    Gestalter->Popup = [this](const QStringList& einträge, bool mitIcons) {
        return PopupAuswahl(einträge, mitIcons, nullptr);
    };
    connect(Gestalter, &Maskengestalter::GestaltenUmgeschaltet, this, &MaskeAllgemein::GestaltenUmgeschaltet);
    connect(Gestalter, &Maskengestalter::MaskeNeuAufgebaut, this, &MaskeAllgemein::MaskeNeuVerbunden);
    connect(Gestalter, &Maskengestalter::Hilfe, this, [](const QString& text) { HilfeZeigen(text); });
    connect(Maskenfläche, &Maskenbereich::RechtsklickAufSeite, this, &MaskeAllgemein::MaskenPopupMenü);
}

// Gives 0 when there is no main window to show the menu, so callers have to treat 0 as nothing
// chosen.
int MaskeAllgemein::PopupAuswahl(const QStringList& einträge, bool mitIcons, QWidget* aufruf) {
    MDIForm1* haupt = MDIForm1::Instanz();
    return haupt ? haupt->PopupAuswahl(einträge, mitIcons, aufruf, QString(), 0, 0, -1) : 0;
}

void MaskeAllgemein::MaskenmenüPerTaste() {
    if (!GestaltenModus) MaskenPopupMenü(0);
}

void MaskeAllgemein::MaskenPopupMenü(int SeitenNr) {
    // A command from the menu can rebuild the mask and delete the input that had the focus. The
    // QPointer turns null in that case, and the focus is then not given back at the end.
    const QPointer<QWidget> aktiv = QApplication::focusWidget();
    if (GestaltenModus) {
        Gestalter->Designermenü(SeitenNr);
    } else if (BearbeitungsModus) {
        // Menu and evaluation get the same StammArtFenster, since the position of an entry depends
        // on it. Saving and cancelling go through "Neu" and "Schließen", which carry those
        // meanings during an edit.
        switch (BearbeitungsbefehlAn(StammArtFenster, PopupAuswahl(Bearbeitungsmenü(StammArtFenster, NeuerDatensatz), true, this))) {
        case Bearbeitungsbefehl::Abbrechen: ActiveBar21_ToolClick("Schließen"); break;
        case Bearbeitungsbefehl::Speichern: ActiveBar21_ToolClick("Neu"); break;
        case Bearbeitungsbefehl::AdresseNachLieferadresse: Maskenfläche->AdresseKopieren(true); break;
        case Bearbeitungsbefehl::LieferadresseNachAdresse: Maskenfläche->AdresseKopieren(false); break;
        case Bearbeitungsbefehl::Keiner: break;
        }
    } else {
        Blättermenüzustand z;
        z.StammArt = StammArtFenster;
        // The count is asked for only when there are records; otherwise the menu is built for 0.
        z.Datensätze = hatDatensätze() ? long(Data1.RecordCount()) : 0;
        z.LöschSperre = LöschSperreAktiv;
        z.GeneratorSperre = SperreMaskenGenerator;
        z.SuchlisteAnzeige = SuchlisteAnzeige;
        z.SuchfunktionenAnzeigen = SuchlisteMitVolltextsuche;
        // A window without a toolbar band counts as having it visible; the matching command below
        // then does nothing.
        z.SymbolleisteSichtbar = !WerkzeugBand || WerkzeugBand->visible;
        z.Maskenformat = Maske.Maskenformat;
        z.Benutzermaskendatei = Maske.Benutzermaskendatei;
        const int wahl = PopupAuswahl(Blättermenü(z), true, this);
        switch (wahl) {
        case BlätternHistorie: ActiveBar21_ToolClick("Historie"); break;
        case BlätternDrucken: ActiveBar21_ToolClick("Drucken"); break;
        case BlätternSuchen: ActiveBar21_ToolClick("Suchen"); break;
        case BlätternSucheAus:
            // Drops the condition of the search dialog alone. The grid's filter and the text in
            // the full-text box still apply to the new query.
            SuchZustandLeeren(SuchZustandFenster);
            StammlisteAbfragen();
            break;
        case BlätternSuchlisteAus:
            // Switches between 0 and 2: a list shown with the value 1 is hidden as 2 and comes
            // back as 0.
            SuchlisteAnzeige = SuchlisteAnzeige == 2 ? 0 : 2;
            SuchlistenBereichAnordnen();
            break;
        case BlätternSuchfunktionenAus:
            SuchlisteMitVolltextsuche = !SuchlisteMitVolltextsuche;
            SuchlistenBereichAnordnen();
            break;
        case BlätternSymbolleisteAus:
            if (WerkzeugBand) {
                WerkzeugBand->visible = !WerkzeugBand->visible;
                ActiveBar21.recalcLayout();
            }
            break;
        case BlätternÄndern: ActiveBar21_ToolClick("Ändern"); break;
        case BlätternNeu: ActiveBar21_ToolClick("Neu"); break;
        case BlätternNeukopie:
            // Set before the command, because ActiveBar21_ToolClick runs it directly and not
            // later.
            NeuAlsKopie = true;
            ActiveBar21_ToolClick("Neu");
            break;
        case BlätternLöschen: ActiveBar21_ToolClick("Löschen"); break;
        case BlätternZwischenablage: DatensatzInZwischenablage(Maske.MaskenKopf.ZwischenablageFormat, Data1); break;
        case BlätternGestalten: MaskengeneratorEinschalten(); break;
        case BlätternBenutzermaske: BenutzermaskeWählen(); break;
        default:
            // The built-in masks are numbered from 1, as 0 in Maskenformat stands for the user
            // mask: the first such entry gives variant 1, the third gives 3.
            if (wahl >= BlätternErsteStandardmaske) StandardmaskeWählen(wahl - BlätternErsteStandardmaske + 1);
            break;
        }
    }
    if (aktiv) aktiv->setFocus();
}

void MaskeAllgemein::MaskengeneratorEinschalten() {
    Sanduhr sanduhr;
    // Loads the current record afresh before the designer takes over the inputs.
    Data1_Reposition();
    Gestalter->Einschalten();
}

// The outcome depends on the name the dialog leaves: no name restores the former one, a name
// without a file opens the designer, and an existing file is loaded and remembered in the
// settings.
void MaskeAllgemein::BenutzermaskeWählen() {
    const QString bisher = Maske.Benutzermaskendatei;
    {
        // The block ends the dialog's life before the mask is rebuilt.
        BenutzerMaske dialog(this);
        dialog.daten(BenutzerMaske::Auswahl, Maske.StammName, Maske.Benutzermaskendatei);
        dialog.exec();
        if (!dialog.Abbruch()) Maske.Benutzermaskendatei = dialog.GetDateiname();
    }
    // Without a file name there is nothing to load or to design.
    if (Maske.Benutzermaskendatei.isEmpty()) {
        Maske.Benutzermaskendatei = bisher;
        return;
    }
    // The same name is nothing new only while the user mask is shown. With a built-in mask on
    // screen the method goes on, since the choice then leads back to the user mask.
    if (Maske.Benutzermaskendatei == bisher && Maske.Maskenformat == 0) return;
    Maske.Maskenformat = 0;
    if (!DateiVorhanden(BenutzermaskenPfad(Maske.Benutzermaskendatei))) {
        // A new name: the mask shown becomes the start of the new user mask.
        MaskengeneratorEinschalten();
        return;
    }
    Sanduhr sanduhr;
    Gestalter->MaskeNeuLadenUndAufbauen();
    ListeFokussieren();
    // Written after the rebuild and only on this path; for a new name there is no file yet that
    // the setting could point to.
    EinstellungSchreiben("Benutzermaske" + Maske.StammName, Maske.Benutzermaskendatei);
    EinstellungSchreiben("Maskenformat" + Maske.StammName, QString::number(Maske.Maskenformat));
    SymbolleisteDatensatzFreigabe(false);
}

// Leaves Benutzermaskendatei as it is, so the user mask can be chosen again later. The variant
// already shown returns early and spares the rebuild.
void MaskeAllgemein::StandardmaskeWählen(int Variante) {
    if (Variante == Maske.Maskenformat) return;
    Sanduhr sanduhr;
    Maske.Maskenformat = Variante;
    Gestalter->MaskeNeuLadenUndAufbauen();
    ListeFokussieren();
    EinstellungSchreiben("Maskenformat" + Maske.StammName, QString::number(Maske.Maskenformat));
    NavigatorFärben();
    SymbolleisteDatensatzFreigabe(false);
}

void MaskeAllgemein::NavigatorFärben() {
    SSDBData1->setColours(GespeicherteFarbe(VideoleisteFarbeText), GespeicherteFarbe(VideoleisteFarbeHintergrund));
}

// With the list hidden, the focus goes to the tabs of the mask, so that it does not land on an
// invisible widget.
void MaskeAllgemein::ListeFokussieren() {
    if (TDBGrid1->isVisible()) TDBGrid1->view()->setFocus();
    else if (Maskenfläche->C1Tab1()->isVisible()) Maskenfläche->C1Tab1()->setFocus();
}

void MaskeAllgemein::GestaltenUmgeschaltet(bool an) {
    // Stands before the early return on purpose: a rebuild during design must lock the list again
    // even though the mode itself does not change.
    TDBGrid1->setEnabled(!an);
    // Every rebuild while designing puts the frames up again; the toolbar is
    // reduced once, so that it keeps the states from before the designer.
    if (an == GestaltenModus) return;
    GestaltenModus = an;
    if (!an) {
        Data1_Reposition();
        const SonderelementZustand& s = Masken.Sonderelemente;
        if (s.HatVKPreisanzeige && s.PreisIndex > 0 && hatDatensätze()) MskZahl_Change(s.PreisIndex);
        ListeFokussieren();
    }
    // Comes last, because it reads GestaltenModus and whether there are records, and both are
    // settled by then.
    SymbolleisteGestaltenModus();
}

void MaskeAllgemein::MaskeNeuVerbunden() {
    // The combos outlive a rebuild; their connections are made once more below.
    for (int nummer = 0; nummer < 7; ++nummer)
        if (grid::TDBCombo* combo = Maskenfläche->MskCB(nummer)) disconnect(combo, nullptr, this, nullptr);
    // The disconnect above removes whatever links a combo has to this window, so these two calls
    // must make all of them again; a connection made elsewhere would be lost after the first
    // rebuild. Locking follows the current mode, and the record is loaded last, into inputs that
    // are already connected.
    EingabenVerbinden();
    EingabeFokusVerbinden();
    DatenfelderSperren(this, !BearbeitungsModus);
    KnöpfeFreigeben(!BearbeitungsModus);
    Data1_Reposition();
}

} // namespace zarfin
