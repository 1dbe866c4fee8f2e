// The record commands of the master-data window: new records with their number
// and as copies, saving, changing, deleting and cancelling, the clipboard copy,
// the jumps to other functions and the card and letter print.
#include "core/ArbeitsplatzOptionen.h"
#include "core/RechtPrüfen.h"
#include "core/SystemAbfragen.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "correspondence/EmailAufruf.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "masterdata/ProtokollAufruf.h"
#include "masterdata/Stammkaskaden.h"
#include "masterdata/Stammnummern.h"
#include "masterdata/Stammregeln.h"
#include "masterdata/StammVerweise.h"
#include "masterdata/windows/Detailgrids.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/pages/windows/TabStrip.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/GespeicherteVorschau.h"
#include "reports/ReportAusgeben.h"
#include "core/Ini.h"
#include "shell/Druckjob.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/GridDatensatzHilfen.h"
#include "ui/windows/GridDropDownListe.h"

#include <QApplication>
#include <QDateTime>
#include <QTableView>

namespace zarfin {

namespace {

// Greys one tool for as long as the object lives: the constructor disables it and the destructor
// enables it on every way out of the command, early returns included. The destructor sets the tool
// to enabled whatever its state was before, and it runs after the last statement of the command,
// so its state is the one that remains.
struct Werkzeugsperre {
    Werkzeugsperre(bars::Bar& bar, bars::Band* band, const QString& name) : bar_(bar), band_(band), name_(name) {
        setzen(false);
    }
    ~Werkzeugsperre() { setzen(true); }
    // The toolbar shows a tool's state only when it is laid out again; a tool
    // left greyed after the command could not be clicked any more.
    void setzen(bool frei) {
        // The tool is looked up by name at each call, so no tool pointer is kept while the command
        // runs. Without a band or a tool of that name nothing happens.
        if (bars::Tool* tool = band_ ? band_->tool(name_) : nullptr) {
            tool->enabled = frei;
            bar_.recalcLayout();
        }
    }
    // The bar is held by reference and the band by plain pointer; both belong to the window and
    // must outlive the lock, which is therefore kept as a local of a command.
    bars::Bar& bar_;
    bars::Band* band_;
    QString name_;
};

// The field's value as text. A read error is logged and gives an empty text, so a caller cannot
// tell an empty field from one that could not be read.
QString feldtext(const jet::Recordset& satz, const QString& feld) {
    try {
        return WertAlsText(satz.value(feld));
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein"), fehler);
        return {};
    }
}

// The windows this one hands the current record to belong to other areas,
// which register them; until one is there the user is told so.
void fensterAufrufen(const QString& fenster, const QString& werkzeug, const QString& suche, int argument = 0) {
    // The tool's name goes in twice, followed by the numeric argument and the search text. A false
    // result means the command was not carried out, and the message names the tool.
    if (!BefehlAusführen(fenster, {werkzeug, werkzeug, argument, suche})) NichtVerfügbar(werkzeug);
}

} // namespace

// Keeps the error's number and text in the window before showing them, because the const overload
// builds its message from these two members.
void MaskeAllgemein::Fehlerbericht(const QString& zeile, bool leerzeile, const jet::JetError& fehler) {
    fehlerNummer_ = fehler.number();
    fehlerText_ = fehler.description();
    Fehlerbericht(zeile, leerzeile);
}

void MaskeAllgemein::Fehlerbericht(const QString& zeile, bool leerzeile) const {
    dialogs::message(jet::errorMessage(zeile, fehlerNummer_, fehlerText_, leerzeile ? "\r\r" : "\r"));
}

// One tool serves both modes: it saves while a record is edited and creates a record while
// browsing. The mode is read once, before either branch changes it.
void MaskeAllgemein::NeuBefehl() {
    Werkzeugsperre sperre(ActiveBar21, WerkzeugBand, "Neu");
    if (BearbeitungsModus) Speichern();
    else NeuAnlegen();
}

// Runs the checks from the single input up to the whole record, and each refusal returns before
// anything is written, with the window still in edit mode. Only after a successful write does it
// return to browse mode and move the number counter on.
void MaskeAllgemein::Speichern() {
    // A number or date typed and saved at once by key counts as entered; a refused one saves nothing.
    if (!EingabeÜbernehmen(this)) return;
    // A text typed into a list that none of its entries shows is told, never dropped.
    if (!ListenPrüfen()) return;
    // Every detail row still in edit passes its checks before any is written;
    // a refused one keeps the record in edit. The record's write stores them.
    if (!Details->OffeneZeilenPrüfen()) return;
    // The check reports through this reference; it must start as false, and true afterwards ends
    // the save.
    bool fehlt = false;
    Maskenfläche->PflichtfelderPrüfen(fehlt);
    if (fehlt) return;
    // A change is logged only for a record that existed before this edit; for a new record the
    // argument is false even when the audit is on.
    if (!Data1Aktualisieren(StammdatenProtokollAktiv && !NeuerDatensatz)) {
        // The write has told why, once; a second box would repeat the engine's words.
        NeuAlsKopie = false;
        return;
    }
    // The shared persons' recordset is read again so that it knows the saved account. A failure
    // here is only logged, since the record itself is already stored.
    if (StammArtFenster == 2 && KundenVerknüpft) {
        try {
            KundenSatz.Requery();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Speichern"), fehler);
        }
    }
    StücklistenDropDownNeuAbfragen();
    // Taken before the switch to browse mode, because the counter step further down still has to
    // know whether this save finished a new record.
    const bool neu = NeuerDatensatz;
    BearbeitungsModusSetzen(true, false);
    SymbolleisteDatensatzFreigabe(false);
    TDBGrid1->view()->setFocus();
    // The counter gets both the number proposed for the record and the key that was really stored,
    // since the two can differ when the key was edited. It must run before NeueNummer is cleared.
    if (neu) ZählerFortschreiben(NummernSchlüssel, NeueNummer, feldtext(Data1, Schlüsselfeld));
    NeueNummer.clear();
    NeuAlsKopie = false;
}

// The bill of material's article list shows a stored or deleted article at once.
void MaskeAllgemein::StücklistenDropDownNeuAbfragen() {
    // Applies to the article window when its mask has a bill of material and the first drop-down
    // has a query; otherwise there is nothing to read again.
    if (StammArtFenster == 1 && Masken.Sonderelemente.HatStückliste && !Details->DropDowns[0]->DropDownSQL.isEmpty())
        Details->DropDowns[0]->neuAbfragen();
}

// Stores the new record first and then opens it for editing, so the user works on a row that
// already exists. The values for a copy are collected before the insert, since afterwards the list
// stands on the new row. Giving up later means deleting that row, which Abbrechen does with
// AktuellerSchlüssel and VorherigesLesezeichen.
void MaskeAllgemein::NeuAnlegen() {
    if (!RechtPrüfen(StammBefehlsRecht(StammArtFenster, "Neu"))) return;
    if (StammArtFenster == 2 && KundenVerknüpft) {
        try {
            KundenSatz.Requery();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Neu"), fehler);
        }
    }
    bool lieferant = false;
    if (StammArtFenster == 2) {
        // Without a main window no menu can be shown and the choice stays 1, a customer. Any
        // result other than 1 or 2 leaves here, before the mode or the table has changed.
        int wahl = 1;
        if (MDIForm1* haupt = MDIForm1::Instanz()) {
            int x = 0, y = 0;
            PopupPositionErmitteln(this, TDBGrid1, x, y, true);
            wahl = haupt->PopupAuswahl({"Neuen &Kunden anlegen", "Neuen &Lieferanten anlegen", "", "Abbruch;Ende"}, false,
                                       this, "Neuen Datensatz anlegen", x, y, 0);
        }
        if (wahl != 1 && wahl != 2) return;
        lieferant = wahl == 2;
    }
    // The namespace must be written out: inside the class the plain name means the member
    // NummernSchlüssel, which hides the function of the same name.
    NummernSchlüssel = zarfin::NummernSchlüssel(StammArtFenster, lieferant);

    QVariantList kopie;
    // With an empty list there is no row to return to and none to copy. The empty bookmark tells
    // Abbrechen later to query the list anew instead of going back to a row.
    if (!hatDatensätze()) {
        VorherigesLesezeichen.clear();
        NeuAlsKopie = false;
    } else {
        try {
            VorherigesLesezeichen = Data1.Bookmark();
            // Values are collected by field position. If reading stops at an error, the list is
            // shorter than the record, and the loop that writes the copy ends at its length.
            if (NeuAlsKopie)
                for (int i = 0; i < Data1.Fields().Count(); ++i) kopie << Data1.value(i);
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Neu"), fehler);
        }
    }
    TDBGrid1->clearSelectedRows();
    BearbeitungsModusSetzen(false, true);

    // The new record takes its number, its preset texts and the stamp when it is stored at once.
    const bool neueKundeVerknüpft = StammArtFenster == 2 && KundenVerknüpft && !NeuAlsKopie;
    // Handed to StammsatzNeuAnlegen, which supplies the recordset to fill. The kind and the copy
    // flag are captured by value. Errors are logged and not passed on, so a preset that cannot be
    // set does not stop the record from being created.
    const auto vorbelegen = [this, neueKundeVerknüpft, lieferant](jet::Recordset& satz) {
        bool vorgabe = false;
        for (Steuerelement art : {Steuerelement::MskInp, Steuerelement::MskText, Steuerelement::MskInpComboFix,
                                  Steuerelement::MskInpComboVariabel, Steuerelement::MskMask})
            for (int i = 1; i <= Maskenfläche->HöchsterIndex(art); ++i) {
                // Indexes start at 1 and may have gaps; a missing control gives element 0 and is
                // skipped. A preset is used when the control belongs to a mask element, is bound
                // to a field and the element's Wert2 is not empty.
                QWidget* w = Maskenfläche->Steuerelement(art, i);
                const int k = w ? Maskenfläche->MaskenElementSuchen(w) : 0;
                const QString feld = w ? w->property("DataField").toString() : QString();
                if (k <= 0 || feld.isEmpty() || Maske.MaskenElemente.value(k).Wert2.isEmpty()) continue;
                // Each preset has its own try block, so one value the field refuses does not cost
                // the record the remaining presets.
                try {
                    satz.setValue(feld, Maske.MaskenElemente[k].Wert2);
                    vorgabe = true;
                } catch (const jet::JetError& fehler) {
                    jet::logError(QStringLiteral("MaskeAllgemein.Vorgaben"), fehler);
                }
            }
        try {
            // The account stored at once is of the kind chosen, also if the program ends before it is saved.
            if (StammArtFenster == 2) satz.setValue("OPKontoArt", lieferant ? "L" : "K");
            // A copy is left out here because it takes the value of its source record further
            // down.
            if (neueKundeVerknüpft) satz.setValue("UStPflichtig", true);
            // The change stamp is set here only if at least one preset was accepted. The user name
            // is cut to the field's size, so that a longer one still fits.
            if (vorgabe) {
                satz.setValue("Geändert_durch", WindowsBenutzername().left(int(satz.Fields()["Geändert_durch"].Size())));
                satz.setValue("Geändert_am", QDateTime::currentDateTime());
            }
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Vorgaben"), fehler);
        }
    };
    // Kind 1 writes to the articles, 2 to the persons' accounts, and the remaining kind, 4, to the
    // text blocks.
    jet::Recordset& tabelle = StammArtFenster == 1 ? ArtikelSatz : StammArtFenster == 2 ? KundenSatz : TextbausteineSatz;
    try {
        // The returned key becomes the current key at once, because it is how Abbrechen finds the
        // stored record when the user gives it up.
        AktuellerSchlüssel = StammsatzNeuAnlegen(Data1, tabelle, Schlüsselfeld, Maske.MaskenKopf.FührendeNullen,
                                                 NummernSchlüssel, NeueNummer, vorbelegen);
    } catch (const jet::JetError& fehler) {
        Fehlerbericht("Fehler beim Speichern des neuen Datensatzes!", true, fehler);
        BearbeitungsModusSetzen(true, false);
        NeuAlsKopie = false;
        return;
    }
    // The list's rows were read before the insert; it has to read them again and stand on the new
    // record before Edit can open that one.
    ListeNeuLesen(Data1.Bookmark());
    try {
        // The record is already stored at this point. If it cannot be opened, the window goes back
        // to browse mode and shows it as an ordinary row of the list.
        Data1.Edit();
    } catch (const jet::JetError& fehler) {
        Fehlerbericht("Fehler beim Ändern des neuen Datensatzes!", true, fehler);
        BearbeitungsModusSetzen(true, false);
        Data1_Reposition();
        NeuAlsKopie = false;
        return;
    }
    angezeigt_ = Data1.Bookmark();
    // Read before the copied values are written below. The save stores what differs from this
    // state, so reading it after the copy would make the copied values look unchanged.
    stand_ = ProtokollwerteLesen(Data1);
    vorbereitet_.clear();
    vorbereiteteWerte_.clear();
    if (NeuAlsKopie) {
        try {
            const auto felder = Data1.Fields();
            for (int i = 0; i < kopie.size() && i < felder.Count(); ++i) {
                // The key is skipped, so the copy keeps the number it has just been given.
                if (felder[i].Name() == Schlüsselfeld) continue;
                // Turnover fields are emptied instead of copied. They are recognised by the name
                // in the source table, and by the field's own name when no source name is given.
                Data1.setValue(i, UmsatzfeldOhneKopie(felder[i].SourceField().isEmpty() ? felder[i].Name()
                                                                                       : felder[i].SourceField())
                                      ? QVariant()
                                      : kopie[i]);
            }
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Kopie"), fehler);
        }
    }
    GebundeneEingabenLaden();
    if (StammArtFenster == 2) {
        grid::TDBCombo* kontoart = Maskenfläche->MskCB(3);
        // For a copy the loaded value is the source record's kind; the choice from the menu
        // replaces it. Copying a customer and choosing a supplier turns "K" into "L" here.
        if (kontoart && kontoart->isVisible()) kontoart->setBoundText(lieferant ? "L" : "K");
        if (neueKundeVerknüpft) {
            const SonderelementZustand& s = Masken.Sonderelemente;
            // Each pair joins a special element of the mask to the index of its combo; a combo is
            // emptied only when the mask has that element. Copies never come here, so they keep
            // the conditions of their source.
            const std::pair<bool, int> leeren[] = {
                {s.HatZahlungskonditionen, 1}, {s.HatVersandkonditionen, 2}, {s.HatWarnhinweisVorgangNeu, 5}};
            for (auto [hat, index] : leeren)
                if (grid::TDBCombo* combo = Maskenfläche->MskCB(index); hat && combo) combo->showValue(QVariant());
        }
    }
    // The starting point for telling whether the user has typed anything. It must follow all
    // presets, copied values and emptied combos, or an untouched new record would count as changed
    // when the window closes.
    EingabenMerken();
    ErsteEingabeFokussieren();
    FensterAktiviert = true;
    NeuAlsKopie = false;
}

void MaskeAllgemein::ErsteEingabeFokussieren() {
    // The first page is brought forward before the search, so that an input found on it is visible
    // when it gets the focus.
    if (pages::TabStrip* tabs = Maskenfläche->C1Tab1(); tabs && tabs->tabCount() > 0) tabs->setCurrentTab(0);
    // Elements are numbered from 1 and tried in that order. The first one that is enabled, can
    // take the focus and is bound to a field wins; if there is none, the focus stays where it is.
    for (int k = 1; k <= Maske.MaskenElementAnzahl; ++k)
        if (QWidget* w = Maskenfläche->ElementSteuerelement(k);
            w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !w->property("DataField").toString().isEmpty()) {
            w->setFocus();
            return;
        }
}

// The record is opened before the window changes mode. If that fails, for instance because another
// workstation holds the record, the inputs are loaded again and the window stays in browse mode.
void MaskeAllgemein::Ändern() {
    if (!RechtPrüfen(StammBefehlsRecht(StammArtFenster, "Ändern"))) return;
    try {
        Data1.Edit();
    } catch (const jet::JetError& fehler) {
        Fehlerbericht("Fehler beim Versuch, die Daten zu ändern!", true, fehler);
        GebundeneEingabenLaden();
        return;
    }
    // The inputs show the record as the edit has just read it: what another
    // workstation saved meanwhile is not written back with old values.
    stand_ = ProtokollwerteLesen(Data1);
    SchlüsselNachEdit();
    vorbereitet_.clear();
    vorbereiteteWerte_.clear();
    GebundeneEingabenLaden();
    BearbeitungsModusSetzen(false, false);
    // Taken after the inputs are loaded and the mode is set, so that neither step counts as
    // something the user typed.
    EingabenMerken();
    ErsteEingabeFokussieren();
    // The audit's old values are the ones this edit read, so the log and the save compare against
    // the same state.
    if (StammdatenProtokollAktiv) ProtokollFeldwerte = stand_;
}

// Passes the right, the lock setting and the questions in turn before it deletes; each refusal
// only puts the focus back on the list. Afterwards the list and the mask are moved to a
// neighbouring row.
void MaskeAllgemein::Löschen() {
    if (!RechtPrüfen(StammBefehlsRecht(StammArtFenster, "Löschen"))) return;
    GebundeneEingabenLaden();
    const auto zurListe = [this] { TDBGrid1->view()->setFocus(); };
    if (LöschSperreAktiv) return zurListe();
    const QString titel = "Zarfin " + windowTitle();
    if (StammArtFenster == 2 && KundenVerknüpft &&
        !dialogs::askYesNo("Das Löschen von Kundendaten sollte normalerweise\rin Belvan erfolgen, da dort spezielle "
                           "Sicherheitsabfragen\reingebaut sind, die die verbundene Daten überprüfen!\r\rMöchten Sie "
                           "trotzdem fortfahren?",
                           true, titel))
        return zurListe();
    // Documents, journal rows and open items keep their own copies; the record
    // and its history would be gone at one click, so that asks whatever the setting.
    QString verweisFrage;
    // When the references cannot be counted, the record is not deleted: the question built from
    // them could not be asked.
    try {
        verweisFrage = StammLöschFrage(StammArtFenster, StammArtFenster == 2 && feldtext(Data1, "OPKontoArt") == u"L",
                                       StammVerweiseZählen(HauptDatenbank, StammArtFenster, WertAlsText(AktuellerSchlüssel)));
    } catch (const jet::JetError& fehler) {
        Fehlerbericht("Fehler beim Prüfen der Verweise auf den Datensatz!", true, fehler);
        return zurListe();
    }
    if (!verweisFrage.isEmpty()) {
        // The question about references takes the place of the plain one, so the user is asked
        // once. The plain question appears only when the setting asks for it.
        if (!dialogs::askYesNo(verweisFrage, false, titel)) return zurListe();
    } else if (LöschAbfrageAktiv && !dialogs::askYesNo("Möchten Sie den Datensatz löschen?", true, titel)) {
        return zurListe();
    }

    Löschauftrag auftrag{StammArtFenster, TabellenDefinition.Name(), Schlüsselfeld, WertAlsText(AktuellerSchlüssel),
                         KundenVerknüpft, nullptr, QDateTime::currentDateTime()};
    // The values are read while the record still exists. The order holds a pointer to the member,
    // which must therefore stay unchanged until StammsatzLöschen has returned; without the audit
    // the pointer stays null.
    if (StammdatenProtokollAktiv) {
        ProtokollFeldwerte = ProtokollwerteLesen(Data1);
        auftrag.löschung = &ProtokollFeldwerte;
    }
    // The row's position is noted before the delete, because the grid is reloaded afterwards and
    // the old bookmark no longer names a row.
    const qint64 zeile = TDBGrid1->currentRow();
    try {
        StammsatzLöschen(HauptDatenbank, Data1, auftrag);
    } catch (const jet::JetError& fehler) {
        Fehlerbericht("Fehler beim Löschen des Datensatzes!", false, fehler);
        SymbolleisteDatensatzFreigabe(false);
        return zurListe();
    }
    if (!hatDatensätze()) {
        StammlisteAbfragen();
    } else {
        StücklistenDropDownNeuAbfragen();
        // The row that followed takes the deleted one's place; after the last, the new last.
        TDBGrid1->reload();
        // Rows count from 0. Deleting row 3 of 10 selects row 3 again, now the following record;
        // deleting row 9 leaves 9 records, and min(9, 8) selects row 8.
        TDBGrid1->setCurrentRow(std::min<qint64>(zeile, Data1.RecordCount() - 1));
        // The grid was placed by row number, so the recordset has to follow it before
        // Data1_Reposition shows its current record in the mask.
        Data1.setBookmark(TDBGrid1->bookmark());
        Data1_Reposition();
    }
    SymbolleisteDatensatzFreigabe(false);
    zurListe();
}

// Ends an edit without saving. A changed record just loses its open edit; a new one is also
// deleted, since it was stored when it was created.
void MaskeAllgemein::Abbrechen() {
    Werkzeugsperre sperre(ActiveBar21, WerkzeugBand, "Schließen");
    const bool neu = NeuerDatensatz;
    try {
        // The open edit must be dropped before the delete. The mode is checked first because
        // cancelling without an open edit is an error in Jet.
        if (Data1.EditMode() != jet::dbEditNone) Data1.CancelUpdate();
        // "Neu" stored the record at once; giving it up removes it again with the
        // rows written for it, which the next record of that number would inherit.
        if (neu)
            StammsatzLöschen(HauptDatenbank, Data1,
                             {StammArtFenster, TabellenDefinition.Name(), Schlüsselfeld, WertAlsText(AktuellerSchlüssel),
                              KundenVerknüpft, nullptr, {}});
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("MaskeAllgemein.Abbruch"), fehler);
        // A full disk or a write error: the record stays, and the user learns it.
        if (neu) dialogs::message(NeuerStammsatzBleibtMeldung(WertAlsText(AktuellerSchlüssel), fehler));
    }
    if (neu && VorherigesLesezeichen.isEmpty()) {
        BearbeitungsModusSetzen(true, false);
        StammlisteAbfragen();
    } else {
        // After a new record the list returns to the row that was current before it; after a
        // change it stays on the record being shown.
        const QByteArray zeichen = neu ? VorherigesLesezeichen : angezeigt_;
        ListeNeuLesen(zeichen);
        BearbeitungsModusSetzen(true, false);
        Data1_Reposition();
    }
    SymbolleisteDatensatzFreigabe(false);
    // The detail grids are told to load again once the list stands on its final record, so that
    // rows typed during the cancelled edit do not stay on show.
    emit Maskenfläche->UntertabellenLaden();
    TDBGrid1->view()->setFocus();
    NeueNummer.clear();
}

// Hands the current record to another window, by key, by account number or as the recordset
// itself, depending on the tool. Checks and refused questions return before anything is opened.
void MaskeAllgemein::Sprung(const QString& werkzeug) {
    if (werkzeug == u"Protokoll" && !StammdatenProtokollAktiv) {
        dialogs::message("Die Protokoll-Funktion ist ausgeschaltet! Sie können\rdiese mit 'Datei / Allgemeine "
                         "Einstellungen' auf der\rSeite 'Allgemeines' mit der Option 'Mit Protokollierung'\reinschalten. "
                         "Erst dann ist der Zugriff auf die Protokoll-\rFunktionen möglich.");
        return;
    }
    if (!RechtPrüfen(StammBefehlsRecht(StammArtFenster, werkzeug))) return;
    const QString schlüssel = WertAlsText(AktuellerSchlüssel);
    // Only persons' accounts have one.
    const QString konto = StammArtFenster == 2 ? feldtext(Data1, "OPKontoNr") : QString();
    // The field is looked for first, because the list's query need not contain it and reading an
    // unknown field raises an error.
    if (werkzeug == u"Rechnung" && Data1.Fields().Contains("Liefersperre") && Data1.value("Liefersperre").toBool() &&
        !dialogs::askYesNo("Achtung! Für den Kunden ist eine Liefersperre\reingetragen. Soll trotzdem die "
                           "Rechnungserstellung\raufgerufen werden?",
                           false))
        return;
    // The other window sees what this one stored in the attached persons' table.
    if (StammArtFenster == 2 && KundenVerknüpft && QStringList{"Rechnung", "PreisInfo", "Historie", "Mahnung", "Briefe"}.contains(werkzeug)) {
        try {
            KundenSatz.Requery();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Sprung"), fehler);
        }
    }
    // The search text is the account number, a space and the search name: account 10001 with the
    // name Muster gives "10001 Muster".
    if (werkzeug == u"Zahlungen") fensterAufrufen("Zahlungen", werkzeug, konto + ' ' + feldtext(Data1, "Suchname"));
    else if (werkzeug == u"Protokoll") {
        // The command receives the address of this local and reports back in its LöschAktion, so
        // it must have finished with it by the time it returns.
        ProtokollAufruf aufruf{C1Elastic2->font().toString(), Data1, schlüssel, Schlüsselfeld, StammArtFenster};
        if (!BefehlAusführen(ProtokollBefehl, {werkzeug, werkzeug, StammArtFenster, schlüssel, &aufruf})) NichtVerfügbar(werkzeug);
        // A record added back is not in the list's keys yet; a restored one shows its new values.
        else if (aufruf.LöschAktion) StammlisteAbfragen();
        else ListeNeuLesen(TDBGrid1->bookmark());
    }
    else if (werkzeug == u"EMail") {
        // Passes on the text now in the mask's input for BTX, which is empty when the mask has no
        // such input.
        const EmailAufruf aufruf{C1Elastic2->font().toString(), Data1, EingabetextLesen("BTX"), std::int16_t(StammArtFenster)};
        if (!BefehlAufrufen<bool>(EmailVersandBefehl, aufruf)) NichtVerfügbar(werkzeug);
    }
    else if (werkzeug == u"Mahnung") fensterAufrufen("StammTabellen", werkzeug, konto, 601);
    else if (werkzeug == u"Rechnung") fensterAufrufen("Vorgangsmaske", werkzeug, schlüssel);
    else if (werkzeug == u"PreisInfo") fensterAufrufen("ArtikelInfo", werkzeug, schlüssel, StammArtFenster);
    else if (werkzeug == u"Kontakte") fensterAufrufen("Kontakte", werkzeug, konto);
    else if (werkzeug == u"Historie") fensterAufrufen("KdHistorie", werkzeug, schlüssel, StammArtFenster);
    if (werkzeug == u"Kontakte" || werkzeug == u"Protokoll") Data1_Reposition();
    // The focus is moved only while this window is still visible after the call.
    if (isVisible()) TDBGrid1->view()->setFocus();
}

namespace {

// The list print dialog belongs to the report area, which registers it as
// "DruckdialogListe" with the report context; it fills DruckAusgabeParameter and
// leaves DialogAktion 0 when cancelled. Until it is there the user is told so.
bool druckdialog(const QString& kontext, const QString& werkzeug) {
    // DruckAusgabeParameter is shared between print jobs. DialogAktion is cleared before the call,
    // so that a value left by an earlier dialog is not taken for a confirmation.
    DruckAusgabeParameter.AlleProjektArten = false;
    DruckAusgabeParameter.ProjektArtNeu = 3;
    DruckAusgabeParameter.DialogAktion = 0;
    if (!BefehlAusführen("DruckdialogListe", {werkzeug, kontext, 0, {}})) {
        NichtVerfügbar(werkzeug);
        return false;
    }
    return DruckAusgabeParameter.DialogAktion != 0;
}

} // namespace

void MaskeAllgemein::KarteDrucken() {
    const QString kontext = StammArtFenster == 1 ? "ArtikelKarte" : StammArtFenster == 2 ? "KundenKarte" : "TextKarte";
    // After a run in design mode the dialog opens again, so a changed layout can be printed or
    // designed further. Cancelling the dialog or a normal print ends the loop.
    do {
        if (!druckdialog(kontext, "Drucken")) break;
        TDruckAusgabeParameter& p = DruckAusgabeParameter;
        long bild = 0;
        if (Masken.Sonderelemente.HatGrafikanzeige) bild = BildHandle(Data1.value("Grafik"));
        // The first entry stays empty and the picture comes second. Without a picture its value is
        // a null QVariant, not the number 0.
        AusgabeVariablen variablen{AusgabeVariable{},
                                   {"Grafik", bild ? QVariant(qlonglong(bild)) : QVariant(), 0x20000004}};
        p.SortierungFest = true;
        ReportAusgeben(Data1, p.ReportProjektArt, true, {QByteArray(), Data1.Bookmark()}, p.Designmodus,
                       p.ReportDatei, p.AusgabeZiel, variablen, p.KopienAnzahl, {this, windowTitle(), {}},
                       nullptr, QString());
    } while (DruckAusgabeParameter.Designmodus);
    TDBGrid1->view()->setFocus();
}

// Works in two stages: the letter window prepares the text, then the print dialog runs until it is
// cancelled or a run outside design mode is done. Such a run is followed by a second one that
// produces the preview for the history, if the history flag is still set.
void MaskeAllgemein::BriefeDrucken() {
    if (!RechtPrüfen(StammBefehlsRecht(StammArtFenster, "Briefe"))) return;
    if (KundenVerknüpft) {
        try {
            KundenSatz.Requery();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Briefe"), fehler);
        }
    }
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.InHistorieSpeichern = true;
    p.KontaktKundenNr = feldtext(Data1, "OPKontoNr");
    // The letter window registers itself and leaves the print wish in DialogAktion.
    p.DialogAktion = 0;
    if (!BefehlAusführen("Brieftexte", {"Briefe", "Briefe", 0, p.KontaktKundenNr})) NichtVerfügbar("Briefe");
    // Reached when the letter window was cancelled and also when it could not be opened, since
    // DialogAktion is then still 0. The shared history flag must be cleared here too, or a later
    // print job would find it set.
    if (p.DialogAktion == 0) {
        TDBGrid1->view()->setFocus();
        p.InHistorieSpeichern = false;
        return;
    }
    do {
        if (!druckdialog("KundenBrief", "Briefe")) break;
        p.SortierungFest = true;
        AusgabeVariablen keine;
        // The choices from the dialog are kept because the print run works on the shared
        // parameters. The history run starts from this copy and changes just the target and the
        // preview flag.
        const TDruckAusgabeParameter kopie = p;
        ReportAusgeben(Data1, p.ReportProjektArt, true, {QByteArray(), Data1.Bookmark()}, p.Designmodus,
                       p.ReportDatei, p.AusgabeZiel, keine, p.KopienAnzahl, {this, windowTitle(), {}},
                       nullptr, QString());
        if (p.InHistorieSpeichern && !p.Designmodus) {
            p = kopie;
            p.AusgabeZiel = 2;
            p.HistorienVorschau = true;
            AktuellesDruckmodul().optionSetzen(LLJobHandle, 135, 0);
            ReportAusgeben(Data1, p.ReportProjektArt, true, {QByteArray(), Data1.Bookmark()}, p.Designmodus,
                           p.ReportDatei, p.AusgabeZiel, keine, p.KopienAnzahl, {this, windowTitle(), {}},
                           nullptr, QString());
            p.HistorienVorschau = false;
            // Option 135 was set to 0 for the history run and now follows the setting again: "1"
            // gives -1, any other text gives 0.
            AktuellesDruckmodul().optionSetzen(LLJobHandle, 135,
                                               IniLesen("Window State", "VorschauSofortAnzeigeform", "0") == "1" ? -1 : 0);
            VorschauInHistorieSpeichern();
        }
    } while (p.Designmodus);
    TDBGrid1->view()->setFocus();
    // The mask is shown again while the flag is still set, and the flag is cleared last because
    // this condition reads it.
    if (p.InHistorieSpeichern) Data1_Reposition();
    p.InHistorieSpeichern = false;
}

} // namespace zarfin
