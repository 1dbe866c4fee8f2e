// The toolbar of the list window: building it from the kind's definition, the
// tool enabling, the one dispatcher with its rights, and the frame's own tools
// (search, export, the bookkeeping export, deleting journal rows, the related
// windows of the current row, the mail, the table print) and the window's short
// popup.
#include "core/ArbeitsplatzOptionen.h"
#include "core/RechtPrüfen.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Suchdialoge.h"
#include "correspondence/EmailAufruf.h"
#include "exchange/ArtikelzugangImport.h"
#include "exchange/Datenexport.h"
#include "lists/Listenwerkzeuge.h"
#include "lists/windows/StammTabellen.h"
#include "platform/bars/windows/BarView.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "posting/RechnungsbuchExport.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"
#include "ui/clsMenuBar.h"
#include "ui/windows/GridDrucken.h"
#include "ui/windows/GridLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>

namespace zarfin {

// Fills the bar with the kind's tools and routes clicks into ActiveBar21_ToolClick. The band
// "mitb" kept here is what the enabling, the usability test and the popup work on; each of them
// copes with a null band, so they may run before this method. Run it once per window: Menüleiste
// is reused, but each call adds another toolClick connection and another BarView, and a doubled
// connection would run a tool twice per click.
void StammTabellen::SymbolleisteAufbauen() {
    if (!Menüleiste) Menüleiste = new clsMenuBar(this);
    Menüleiste->theBar(z.MenüDatei, ListenWerkzeugDefinition(z.Listenart), &ActiveBar21);
    // The band can be looked up only after theBar has filled the bar.
    Werkzeugband = ActiveBar21.band("mitb");
    connect(&ActiveBar21, &bars::Bar::toolClick, this,
            [this](const bars::Tool& tool) { ActiveBar21_ToolClick(tool.name); });
    ActiveBar21View = new bars::BarView(ActiveBar21, *hülle_);
    ActiveBar21View->rebuild();
}

// Sets the usable state of the payment controls and the tools after the list's content changed.
// With AlleFreigeben the list counts as filled even when it has no records; otherwise
// hatDatensätze decides.
void StammTabellen::SymbolleisteFreigabe(bool AlleFreigeben) {
    const bool vorhanden = AlleFreigeben || hatDatensätze();
    // Stands before the test for the band, so the payment controls of kind 201 are set even while
    // there is no toolbar.
    if (z.Listenart == 201) {
        for (QWidget* w : {static_cast<QWidget*>(RgFällig), static_cast<QWidget*>(Mahnsperre),
                           static_cast<QWidget*>(Mahnstufe), static_cast<QWidget*>(Zahlung)})
            w->setEnabled(vorhanden);
        // The button depends on the value entered in Zahlung as well as on the presence of rows.
        ZahlungBuchen->setEnabled(ZahlungBuchenFrei(Zahlung->variantValue(), vorhanden));
    }
    if (!Werkzeugband) return;
    ListenWerkzeugeFreigeben(*Werkzeugband, z.Listenart, vorhanden, AlleFreigeben, LöschSperreAktiv);
    // The kind's hook runs after the general rules and so has the last word on a tool; the rebuild
    // has to follow both to show the result.
    if (const auto& haken = ListenartHakenVon(z.Listenart).Freigabe) haken(*this, vorhanden, AlleFreigeben);
    if (ActiveBar21View) ActiveBar21View->rebuild();
}

// False also for a missing band and for a name the band does not have, so a caller that got true
// may dereference the tool.
bool StammTabellen::Werkzeug(const QString& name) const {
    const bars::Tool* tool = Werkzeugband ? Werkzeugband->tool(name) : nullptr;
    return tool && tool->enabled && tool->visible;
}

// Every right listed for the tool must be granted; the first refusal ends the check. A tool with
// no listed rights is allowed.
bool StammTabellen::RechteGewährt(const QString& werkzeug) const {
    for (int recht : WerkzeugRechte(z.Listenart, werkzeug))
        if (!RechtPrüfen(recht)) return false;
    return true;
}

// The gates run in a fixed order: tool usable, pending input taken over, rights, the kind's hook,
// and only then the built-in tools. The popup's print entry comes through here too, so it meets
// the same gates as a click.
void StammTabellen::ActiveBar21_ToolClick(const QString& werkzeug) {
    // The payment button is no tool of the band; everything else must be usable.
    const bool knopf = werkzeug == u"ZahlungBuchen";
    if (!knopf && !Werkzeug(werkzeug)) return;
    // A number or date an input refuses stops every tool there but the closing one, which saves nothing.
    if (werkzeug != u"Schließen" && !EingabeÜbernehmen(this)) return;
    // The payment button skips the tool test above but not the rights.
    if (!RechteGewährt(werkzeug)) return;
    // A hook that returns true has dealt with the tool, so a kind can replace any built-in one,
    // the closing included. The focus is then left where the hook put it.
    if (const auto& haken = ListenartHakenVon(z.Listenart).Werkzeug; haken && haken(*this, werkzeug)) return;
    if (werkzeug == u"Schließen") {
        // A true result here means that the kind keeps the window open.
        if (const auto& abfangen = ListenartHakenVon(z.Listenart).SchließenAbfangen; abfangen && abfangen(*this)) return;
        close();
        return;
    }
    // A name that no branch takes ends in the message at the bottom, for example "Import" in a
    // kind other than 500 or a payment booking the hook did not handle. "Löschen" outside kind 201
    // passes without a message.
    if (werkzeug == u"Suchen") Suchen();
    else if (werkzeug == u"Drucken") Drucken();
    else if (werkzeug == u"TextBearbeiten") TextBearbeiten();
    else if (werkzeug == u"Export") Exportieren();
    else if (werkzeug == kExportBelvan) ExportBelvan();
    else if (werkzeug == u"Import" && z.Listenart == 500) ZugangImportieren();
    else if (werkzeug == u"Löschen" && z.Listenart == 201) JournalLöschen();
    else if (werkzeug == u"DruckenTabelle") GridDrucken(TDBGrid1, z.ListenTitel);
    else if (werkzeug == u"EMail") EMailSchreiben();
    else if (QStringList{"PreisInfo", "Historie", "Rechnung", "Zahlungen", "Kontakte"}.contains(werkzeug)) {
        VerwandtesFenster(werkzeug);
        // The history and the transaction form are work windows beside the list: they keep the focus.
        if (werkzeug == u"Historie" || werkzeug == u"Rechnung") return;
    } else if (werkzeug == u"Kunden" || werkzeug == u"Artikel") {
        StammsatzZeigen(werkzeug);
        return;
    } else if (werkzeug != u"Löschen") {
        // The operations of the special kinds and the print come with their own code.
        NichtVerfügbar(knopf ? QStringLiteral("Zahlung verbuchen") : QString(Werkzeugband->tool(werkzeug)->caption).remove('&'));
    }
    if (isVisible()) TDBGrid1->view()->setFocus();
}

// The dialog changes z.LetzteSuche in place, so the condition is copied first and compared
// afterwards. An unchanged condition, also one entered again, does not query the list anew.
void StammTabellen::Suchen() {
    const QString vorher = z.LetzteSuche.suchsql;
    bool suchenErsetzen = false;
    SuchDialogAufrufen(z.LetzteSuche, Data1, this, C1Elastic1->font(), suchenErsetzen);
    if (z.LetzteSuche.suchsql == vorher) return;
    Hilfe("Es wird gesucht...");
    ListeAbfragen();
}

void StammTabellen::Exportieren() {
    jet::Recordset zeilen;
    try {
        // The export moves through a clone, so the list's own current row stays where it is. An
        // empty list skips MoveFirst, which needs a record.
        zeilen = Data1.Clone();
        if (zeilen.RecordCount() > 0) zeilen.MoveFirst();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.Export"), fehler);
        return;
    }
    // The invoice list and the bill-of-material sub-list offer only the page "Text".
    const bool jetFormate = !(z.Listenart == 5 || (z.Listenart == 300 && Combo1[0]->currentIndex() == 4));
    // The call gets the address of the local clone, so the export must be done with it before it
    // returns.
    if (!BefehlAufrufen<bool>(DatenexportBefehl, DatenexportAufruf{this, z.ListenTitel, z.ListenSQL, &zeilen,
                                                                   nullptr, jetFormate}))
        NichtVerfügbar(QStringLiteral("Export"));
}

void StammTabellen::ZugangImportieren() {
    const QFont schrift = C1Elastic1->font();
    if (!BefehlAufrufen<bool>(ArtikelzugangImportBefehl, ArtikelzugangImportAufruf{this, &schrift}))
        NichtVerfügbar(QStringLiteral("Import"));
    // Runs whatever the call returned, so the list is also read again after the message.
    ListeAktualisieren();
}

void StammTabellen::ExportBelvan() {
    // Starts at -1 so that 0 can only come from the export itself: the list is refreshed after a
    // run that reports no failures, and left alone if the value stays -1 or counts failures.
    int fehlgeschlagen = -1;
    RechnungsbuchExportieren(fehlgeschlagen);
    if (fehlgeschlagen == 0) ListeAktualisieren();
}

// Without marked rows the current row is marked before the question, so the user sees which
// invoice is meant. With LöschAbfrageAktiv off the rows are deleted without asking.
void StammTabellen::JournalLöschen() {
    if (TDBGrid1->selectedCount() == 0 && !zeile_.isEmpty()) TDBGrid1->addSelectedRow(zeile_);
    if (LöschAbfrageAktiv &&
        !dialogs::askYesNo("Möchten Sie die markierten Rechnungen jetzt löschen?", false, QString()))
        return;
    MarkierteZeilenLöschen();
}

void StammTabellen::MarkierteZeilenLöschen() {
    // Repeated here so that the method also works for a caller that has marked nothing.
    if (TDBGrid1->selectedCount() == 0 && !zeile_.isEmpty()) TDBGrid1->addSelectedRow(zeile_);
    // One delete per marked row; a row another workstation deleted or locks is passed over.
    for (const QByteArray& lesezeichen : TDBGrid1->selectedBookmarks()) {
        try {
            Data1.setBookmark(lesezeichen);
            Data1.Delete();
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("StammTabellen.Löschen"), fehler);
        }
    }
    // The marks point to deleted rows and must go before the grid is bound again.
    TDBGrid1->clearSelectedRows();
    QByteArray nächste;
    try {
        // Looks for the row to stand on next. After deleting the middle one of three rows,
        // MoveNext reaches the third; after deleting the third it runs past the end and MoveLast
        // goes back to the second. With no rows left, or after an error, the bookmark stays empty.
        if (Data1.RecordCount() > 0) {
            Data1.MoveNext();
            if (Data1.Eof()) Data1.MoveLast();
            if (Data1.Bof()) Data1.MoveFirst();
            nächste = Data1.Bookmark();
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.Löschen"), fehler);
    }
    GridNeuBinden(nächste);
    SummenAnzeigen();
    SymbolleisteFreigabe(false);
}

// Gives an empty text for an empty field name, an empty list, no current row or a failed read,
// which is logged. Callers can therefore join the result or test it without their own error
// handling.
QString StammTabellen::Feldtext(const QString& feld) const {
    try {
        if (feld.isEmpty() || !hatDatensätze() || Data1.Eof() || Data1.Bof()) return {};
        return WertAlsText(Data1.value(feld));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.Feldtext"), fehler);
        return {};
    }
}

// Expects a tool the dispatcher has found usable, since the message below reads its caption from
// the band. Any name not tested here is treated as "Kontakte".
void StammTabellen::VerwandtesFenster(const QString& werkzeug) {
    const QString schlüssel = Feldtext(z.SchlüsselFeld);
    Befehlsaufruf aufruf{werkzeug, werkzeug, 0, {}};
    QString fenster;
    if (werkzeug == u"PreisInfo") {
        // The article information: the article in the article list, else the customer.
        fenster = "ArtikelInfo";
        aufruf.argument = z.Listenart == 1 ? 1 : 2;
        aufruf.suche = schlüssel;
    } else if (werkzeug == u"Historie") {
        fenster = "KdHistorie";
        aufruf.argument = z.Listenart == 1 ? 1 : 2;
        // Only kinds 1 and 2 pass their key: from kind 201, for example, the history opens with
        // argument 2 and an empty search.
        aufruf.suche = z.Listenart == 1 || z.Listenart == 2 ? schlüssel : QString();
    } else if (werkzeug == u"Rechnung") {
        fenster = "Vorgangsmaske";
        aufruf.suche = schlüssel;
    } else if (werkzeug == u"Zahlungen") {
        fenster = "Zahlungen";
        // Account and search name are joined by a blank, so "10020" and "Muster" give "10020
        // Muster". Kind 201 passes no search.
        if (z.Listenart != 201) aufruf.suche = Feldtext("OPKontoNr") + ' ' + Feldtext("Suchname");
    } else {
        fenster = "Kontakte";
        aufruf.suche = Feldtext("OPKontoNr");
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool da = BefehlAusführen(fenster, aufruf);
    // Qt stacks override cursors, so each set needs its restore, here before the message can
    // appear.
    QApplication::restoreOverrideCursor();
    if (!da) {
        NichtVerfügbar(QString(Werkzeugband->tool(werkzeug)->caption).remove('&'));
        return;
    }
    // Payments change the journal rows' payments and rests.
    if (werkzeug == u"Zahlungen" && z.Listenart == 201) ListeAktualisieren();
}

// The serial-letter list's mail: to the current row's person, or with
// "Serien-Email" to the whole list, or to the marked rows under "Selektiv-Druck".
void StammTabellen::EMailSchreiben() {
    const bool serie = SerienEmail->isChecked();
    const bool selektiv = SelektivDruck->isChecked();
    QList<QByteArray> marken;
    // The list begins with an empty entry so that the first marked row has index 1: two marked
    // rows give three entries. It stays empty unless both boxes are checked and rows are marked.
    if (serie && selektiv && TDBGrid1->selectedCount() > 0) marken = QList<QByteArray>{{}} + TDBGrid1->selectedBookmarks();
    const EmailAufruf aufruf{C1Elastic1->font().toString(), Data1, Feldtext("BTX"), std::int16_t(z.Listenart), marken,
                             selektiv, serie};
    if (!BefehlAufrufen<bool>(EmailVersandBefehl, aufruf))
        return NichtVerfügbar(QString(Werkzeugband->tool(QStringLiteral("EMail"))->caption).remove('&'));
}

void StammTabellen::StammsatzZeigen(const QString& werkzeug) {
    const int art = StammdatenArtDerListe(z.Listenart);
    // Kind 0 means that this list has no master data to show, and the click does nothing.
    if (art == 0) return;
    const QString nummer = Feldtext(art == 1 ? "Nummer" : "OPKontoNr");
    // The master-data window of the kind comes forward or opens, then finds the row.
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->StammdatenLaden(art, werkzeug);
    // Without a number the window is still brought up, but no row is looked for.
    if (nummer.isEmpty()) return;
    BefehlAusführen("StammsatzZeigen", {werkzeug, werkzeug, art, StammsatzKriterium(art, nummer)});
}

// Uses the main window's popup where there is one, else the grid's. Entry 1 prints, entry 2 shows
// or hides the band, and any other result changes nothing.
void StammTabellen::ListenPopup() {
    const bool sichtbar = Werkzeugband && Werkzeugband->visible;
    const QStringList einträge = ListenPopupEinträge(sichtbar);
    MDIForm1* haupt = MDIForm1::Instanz();
    const int wahl = haupt ? haupt->PopupAuswahl(einträge, true, nullptr, QString(), 0, 0, -1)
                           : GridPopupZeigen(einträge, QString());
    if (wahl == 1) {
        ActiveBar21_ToolClick("Drucken");
    } else if (wahl == 2 && Werkzeugband) {
        Werkzeugband->visible = !sichtbar;
        // The bar must be laid out again for the changed visibility to take effect.
        ActiveBar21.recalcLayout();
    }
}

} // namespace zarfin
