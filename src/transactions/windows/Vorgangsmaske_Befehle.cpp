// The command dispatcher of the transaction window (close, new, change,
// delete, search, and after their right check the other tools; a tool
// without its work announces that it is not available) and the window's own keys.
#include "core/RechtPrüfen.h"
#include "core/SystemAbfragen.h"
#include "core/windows/BearbeitungBeenden.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/FokusMerken.h"
#include "core/windows/Suchdialoge.h"
#include "database/DatenbankDienste.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "core/ArbeitsplatzOptionen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/system/AfterKey.h"
#include "shell/Programmstart.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/Rechner.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangDaten.h"
#include "transactions/VorgangTasten.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/VorgangWerkzeuge.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/windows/Fensterfortschritt.h"
#include "ui/windows/SpaltenSummenAnzeigen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>

namespace zarfin {

namespace {
// Routes the window's tool clicks and keys to its commands and governs the life of an edit. A
// click first passes Werkzeug, so a disabled or hidden tool does nothing, and then reaches a basic
// command or, after a right check, another tool. Neu and Ändern open an edit: they switch the
// input mode, load BelegInArbeit and note the header in KopfBeiBeginn. The edit ends through Neu,
// which then stores, or through BearbeitungVerwerfen, which undoes it with the help of
// Buchungsänderung. EingabenGetippt compares the header with KopfBeiBeginn, so that value must be
// taken after the last preset.
constexpr int kHilfeKontext = 310; // the window's topic in the help file

// With leerzeile true a blank line separates heading and error text; with false, as in Löschen, a
// single line break does.
QString fehlerText(const QString& kopf, const std::exception& fehler, bool leerzeile = true) {
    return jet::errorMessage(kopf, fehler, leerzeile ? "\r\r" : "\r");
}
} // namespace

// The result is false in every case, so a caller can write ok = Fehlermeldung(...) and show the
// message and record the failure in one step.
bool Vorgangsmaske::Fehlermeldung(const QString& text, const std::exception& fehler) const {
    dialogs::message(fehlerText(text, fehler));
    return false;
}

// A missing band or a null tool counts as not usable. The dispatcher relies on this when it later
// dereferences both.
bool Vorgangsmaske::Werkzeug(const QString& name) const {
    const bars::Tool* tool = WerkzeugBand ? WerkzeugBand->tool(name) : nullptr;
    return tool && tool->enabled && tool->visible;
}

// The first five commands run before the general right check. Neu, Ändern and Löschen ask for
// their right themselves, and Neu does so only when it starts a document, not when it stores one.
void Vorgangsmaske::ActiveBar21_ToolClick(const QString& werkzeug) {
    if (!Werkzeug(werkzeug)) return;
    if (werkzeug == u"Schließen") return Schließen();
    if (werkzeug == u"Neu") return Neu();
    if (werkzeug == u"Ändern") return Ändern();
    if (werkzeug == u"Löschen") return Löschen();
    if (werkzeug == u"Suchen") return Suchen();
    const bars::Tool* tool = WerkzeugBand->tool(werkzeug);
    // A right of 0 means that the tool needs none.
    const int recht = VorgangWerkzeugRecht(werkzeug);
    if (recht && !RechtPrüfen(recht)) return;
    if (werkzeug == u"Umwandeln") return KontextmenüZeigen(true);
    if (werkzeug == u"Einfügen LS" || werkzeug == u"Kopieren") return LieferscheineEinfügen(werkzeug == u"Einfügen LS");
    if (werkzeug == u"Drucken") return VorgangDrucken();
    if (werkzeug == u"Kalkulieren") return Kalkulieren();
    if (werkzeug == u"ArtikelImport") return ArtikelImport();
    if (werkzeug == u"SammelRg") return SammelRgAufruf();
    if (werkzeug == u"SerienRg") return SerienRgAufruf();
    if (werkzeug == u"DruckEtikett") return ArtikelEtikettenDrucken();
    if (werkzeug == u"EMail") return EMailSchreiben();
    if (werkzeug == u"ERg") return ERechnungAufrufen();
    if (werkzeug == u"Kunden") return KundenZeigen();
    if (werkzeug == u"SEPAExport") {
        LastschriftExportieren(true);
        return FokusZurück();
    }
    // Reached only by a tool that no branch above has handled. The ampersand marks the shortcut
    // letter in a caption, so "&Muster" is announced as "Muster".
    NichtVerfügbar(QString(tool->caption).remove('&'));
}

void Vorgangsmaske::FokusZurück() {
    if (C1Tab1->currentIndex() > 0) C1Tab1->setFocus();
    else TDBGrid1->view()->setFocus();
}

// The overview's position is taken before the reload and put back after it, while vorgang returns
// Data1Vorgang to the transaction itself. The two are kept apart because they need not name the
// same row.
void Vorgangsmaske::NachÄnderungNeuAnzeigen(const QByteArray& vorgang) {
    const QByteArray übersicht = TDBGrid1->bookmark();
    TDBGrid1->reload();
    if (!übersicht.isEmpty()) TDBGrid1->setBookmark(übersicht);
    try {
        Data1Vorgang.setBookmark(vorgang);
    } catch (const jet::JetError& fehler) {
        // Deleted meanwhile on another workstation: the header shows where the overview stands.
        jet::logError(QStringLiteral("Vorgangsmaske.NachÄnderungNeuAnzeigen"), fehler);
        Data1_Reposition();
        return;
    }
    KopfAnzeigen();
    VorgangszeilenLaden();
}

// The tool has two meanings: without an edit it closes the window, during an edit it gives up the
// edit and the window stays open.
void Vorgangsmaske::Schließen() {
    if (!VorgangInBearbeitung) {
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget())) rahmen->close();
        else close();
        return;
    }
    // With 3 stored lines ZeilenAnzahlÜber(3) is false and a new document is dropped without a
    // question; with 4 the user is asked. An existing document is never asked about here.
    if (VorgangNeu && ZeilenAnzahlÜber(3) && !dialogs::askYesNo("Soll die Bearbeitung abgebrochen werden?")) {
        TDBGrid2->view()->setFocus();
        return;
    }
    BearbeitungVerwerfen();
}

// A failure is logged and shown but not passed on, so that the callers can still take the window
// out of the edit mode.
void Vorgangsmaske::NeuenVorgangEntfernen(int nummer) {
    try {
        NeueÄnderungVerworfen(Buchungsänderung, nummer);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.NeuenVorgangEntfernen"), fehler);
        dialogs::message(NeuerVorgangBleibtMeldung(fehler));
    }
}

// The comparison is strict: ZeilenAnzahlÜber(0) asks whether there is at least one stored line.
bool Vorgangsmaske::ZeilenAnzahlÜber(std::size_t anzahl) const {
    try {
        return GespeicherteZeilen(nullptr).size() > anzahl;
    } catch (const std::exception& fehler) {
        // Lines that cannot be counted may be many: the user is asked.
        Protokollieren("ZeilenAnzahlÜber", fehler);
        return true;
    }
}

// Errors of CancelUpdate and of the undo steps are caught one by one, so that events, tool and
// input mode are restored even when the stored state could not be undone.
void Vorgangsmaske::BearbeitungVerwerfen() {
    bars::Tool* tool = WerkzeugBand->tool("Schließen");
    EreignisseAktiv = false;
    TDBGrid2->cancelUpdate();
    tool->enabled = false;
    // This recordset can hold an open edit on the new row. It is closed before
    // NeuenVorgangEntfernen, or the removal could meet the window's own lock.
    NeuerVorgangGehalten.Close();
    try {
        Data1Vorgang.CancelUpdate();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.Schließen"), fehler);
    }
    // A full disk or a write error keeps the stored state; the user learns what stayed.
    if (VorgangNeu) {
        // The new row was stored when "Neu" started.
        NeuenVorgangEntfernen(BelegInArbeit.Nummer());
    } else {
        try {
            ÄnderungVerworfen(Buchungsänderung, BelegInArbeit);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("Vorgangsmaske.Schließen"), fehler);
            Fehlermeldung("Die Änderungen am Vorgang konnten nicht verworfen werden!", fehler);
        }
    }
    EreignisseAktiv = true;
    tool->enabled = true;
    // Read before the mode is switched, because the steps below depend on how the edit began.
    const bool neu = VorgangNeu;
    EingabeModusSetzen(true, false);
    // A null bookmark means that the overview was empty when Neu began: there is no row to go back
    // to, so it is queried again. Otherwise a dropped new document leads back to the row that was
    // current before it.
    if (neu && BookmarkVorNeu.isNull()) ÜbersichtAbfragen();
    else {
        if (neu) TDBGrid1->setBookmark(BookmarkVorNeu.toByteArray());
        if (!hatDatensätze()) WerkzeugeFreigeben(false);
        else Data1_Reposition();
    }
    C1Tab1->setFocus();
}

// KopfInDatensatz writes into BelegInArbeit.kopf, so the old header is saved first and put back at
// the end, also after an error. An empty result means that the inputs could not be read.
std::optional<QVariantMap> Vorgangsmaske::KopfAusEingaben() {
    const QVariantMap kopf = BelegInArbeit.kopf;
    std::optional<QVariantMap> eingaben;
    try {
        KopfInDatensatz();
        eingaben = BelegInArbeit.kopf;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.KopfAusEingaben"), fehler);
    }
    BelegInArbeit.kopf = kopf;
    return eingaben;
}

// Stops at the first sign of input. In doubt the answer is yes: stored lines of a new document
// that cannot be read, an unreadable header and a missing KopfBeiBeginn each give true.
bool Vorgangsmaske::EingabenGetippt() {
    if (TDBGrid2->DataChanged() || VarioEditorOffen() || ZeilenGeändert || EingabeOffen(this)) return true;
    if (VorgangNeu && ZeilenAnzahlÜber(0)) return true;
    const std::optional<QVariantMap> kopf = KopfAusEingaben();
    return !kopf || !KopfBeiBeginn || *kopf != *KopfBeiBeginn;
}

// Neu serves as the saving callback because it stores while VorgangInBearbeitung is set. It can
// also return without storing, and the last callback tells whether the edit is still open. The
// call needs its namespace, since the member hides the free function of the same name.
bool Vorgangsmaske::BearbeitungBeenden() {
    if (!VorgangInBearbeitung) return true;
    return zarfin::BearbeitungBeenden("Der Vorgang wird gerade bearbeitet.\r\rSollen die Änderungen gespeichert werden?",
                                      windowTitle(),
                                      {EingabenGetippt(), [this] { Neu(); }, [this] { BearbeitungVerwerfen(); },
                                       [this] { return VorgangInBearbeitung; }});
}

// BelegInArbeit is replaced only after a successful load. Neu and Ändern call this inside a try
// block whose handler leaves the edit mode again.
void Vorgangsmaske::BelegZumBearbeitenLaden(qint32 nummer) {
    std::optional<Beleg> beleg = BelegLaden(nummer);
    // Deleted on another workstation between the overview and the edit.
    if (!beleg) throw jet::JetError(3167, VorgangFehltText());
    BelegInArbeit = std::move(*beleg);
}

// Starts a document or, during an edit, stores the current one. A new document is first saved as a
// row and then edited like an existing one, which is why giving up has to remove that row.
void Vorgangsmaske::Neu() {
    if (VorgangInBearbeitung) {
        // A number or date typed and saved at once by key counts as entered; one refused saves nothing.
        if (!EingabeÜbernehmen(this)) return;
        // The line in edit, with what its open cell holds, is stored before the header.
        if (TDBGrid2->update() != grid::Outcome::Done) return;
        return Speichern();
    }
    if (!RechtPrüfen(46)) return;
    // A new document's edit is its own: nothing an earlier one kept carries over.
    Buchungsänderung = {};
    bars::Tool* tool = WerkzeugBand->tool("Neu");
    tool->enabled = false;
    EreignisseAktiv = false;
    bool ok = true;
    int nummer = 0;
    try {
        // Noted before the new row exists. For an empty overview it stays null, which
        // BearbeitungVerwerfen takes as the sign to query again.
        BookmarkVorNeu = Data1Vorgang.RecordCount() == 0 ? QVariant() : QVariant(TDBGrid1->bookmark());
        TDBGrid1->clearSelectedRows();
        // With the extended selection the new document gets the kind chosen in the overview's
        // filter; otherwise an empty string is passed.
        nummer = NeuenVorgangAnlegen(HauptDatenbank, {AktuelleHauptwährung, ComputerName(), WindowsBenutzername(),
                                                      QDateTime::currentDateTime()},
                                     ErweiterteVorgangsartAuswahl ? VorgangsartDesFilters(Combo1[0]->currentIndex()) : QString());
    } catch (const std::exception& fehler) {
        ok = Fehlermeldung("Fehler beim Speichern des neuen Datensatzes!", fehler);
    }
    tool->enabled = true;
    if (ok) {
        EingabeModusSetzen(false, true);
        try {
            // The stored row stays open for editing, locked under pessimistic
            // locking; the value is edited and saved.
            Data1Vorgang.Seek("=", {nummer});
            Data1Vorgang.Edit();
            // For a SperrModus other than 2 a second recordset is opened with dbPessimistic, and
            // its own Edit holds the row until NeuerVorgangGehalten is closed.
            if (SperrModus != 2) {
                NeuerVorgangGehalten = HauptDatenbank.OpenRecordset("Vorgang", jet::dbOpenTable, 0, jet::dbPessimistic);
                NeuerVorgangGehalten.setIndex("PrimaryKey");
                NeuerVorgangGehalten.Seek("=", {nummer});
                NeuerVorgangGehalten.Edit();
            }
            BelegZumBearbeitenLaden(nummer);
            KopfAnzeigen();
            KundenNr->setText({});
            KundenNr->setBoundText({});
            KundeÜbernehmen(true);
            VorgangszeilenLaden();
            // Taken after the presets. A header noted earlier would make EingabenGetippt report
            // them as the user's input.
            KopfBeiBeginn = KopfAusEingaben();
        } catch (const std::exception& fehler) {
            ok = Fehlermeldung("Fehler beim Ändern des neuen Datensatzes!", fehler);
            // The held row is released first, then removed, and only then does the window leave
            // the edit mode.
            NeuerVorgangGehalten.Close();
            NeuenVorgangEntfernen(nummer);
            EingabeModusSetzen(true, false);
        }
    }
    EreignisseAktiv = true;
    VorgangTitelSetzen();
    if (!ok) return;
    C1Tab1->setCurrentIndex(1);
    MskCB[1]->setFocus();
}

void Vorgangsmaske::Ändern() {
    if (!RechtPrüfen(47)) return;
    Data1_Reposition();
    if (!hatDatensätze()) return;
    if (!VorgangNochVorhanden()) {
        // The error is built for the message and not thrown, because no edit has been opened yet
        // that would have to be undone.
        Fehlermeldung("Fehler beim Versuch, die Daten zu ändern!", jet::JetError(3167, VorgangFehltText()));
        return;
    }
    if (VorgangSperreAktiv && Data1Vorgang.value("Verbucht").toBool()) {
        dialogs::message("Die Änderung eines verbuchten Vorgangs\rist durch die allgemeinen Einstellungen gesperrt!\r\r"
                         "Eine Änderung ist daher nicht möglich.");
        return;
    }
    EingabeModusSetzen(false, false);
    try {
        // Under pessimistic locking this locks the row against other workstations.
        Data1Vorgang.Edit();
        // The value as the edit has just read it, so that nothing another
        // workstation saved meanwhile is written back with old values.
        BelegZumBearbeitenLaden(Data1Vorgang.value("Nummer").toInt());
        // Pairs with ÄnderungVerworfen in BearbeitungVerwerfen, which gets the same
        // Buchungsänderung. It needs the freshly loaded document and has to run before the user
        // can change it.
        ÄnderungBeginnen(Buchungsänderung, BelegInArbeit);
        KopfAnzeigen();
        KundeÜbernehmen(false);
        KopfBeiBeginn = KopfAusEingaben();
    } catch (const std::exception& fehler) {
        Fehlermeldung("Fehler beim Versuch, die Daten zu ändern!", fehler);
        // If Edit itself failed, nothing is open to cancel; if the load after it failed, the edit
        // is still pending and must be given up.
        if (Data1Vorgang.EditMode() != jet::dbEditNone) Data1Vorgang.CancelUpdate();
        EingabeModusSetzen(true, false);
    }
}

// One loop serves both ways of deleting: without MskCheck2 the overview's current row is added to
// the selection, with it the rows marked by the user are required.
void Vorgangsmaske::Löschen() {
    if (!RechtPrüfen(48)) return;
    Data1_Reposition();
    if (LöschSperreAktiv) return FokusZurück();
    const bool selektiv = MskCheck2->isChecked();
    if (!selektiv) {
        if (!hatDatensätze()) return FokusZurück();
        TDBGrid1->addSelectedRow(TDBGrid1->bookmark());
        // LöschAbfrageAktiv governs only this question; in selective mode the user is asked
        // regardless of it.
        if (LöschAbfrageAktiv && !dialogs::askYesNo("Möchten Sie den Vorgang löschen?\r\n\r\n" + SSDBData1->caption(), true,
                                                    "Zarfin " + windowTitle())) {
            TDBGrid1->view()->setFocus();
            return;
        }
    } else if (TDBGrid1->selectedCount() == 0) {
        dialogs::message("Für die selektive Löschung sind noch keine Daten in der Tabelle\r\nmarkiert worden!\r\n\r\n"
                         "Sie markieren durch Mausklick auf den linken Rand, für einzelne Zeilen\r\n"
                         "halten Sie dabei die Strg-Taste, für Zeilenbereiche halten Sie die\r\nUmschalt-Taste gedrückt.");
        TDBGrid1->view()->setFocus();
        return;
    } else if (!dialogs::askYesNo("Es sind momentan " + QString::number(TDBGrid1->selectedCount()) +
                                      " Vorgänge markiert.\r\rMöchten Sie diese Vorgänge jetzt löschen?",
                                  false)) {
        TDBGrid1->view()->setFocus();
        return;
    }
    int fehlend = 0;
    for (const QByteArray& zeichen : TDBGrid1->selectedBookmarks()) {
        try {
            Data1.setBookmark(zeichen);
            const LöschErgebnis ergebnis = VorgangLöschen(HauptDatenbank, Data1.value("Nummer").toInt());
            if (ergebnis == LöschErgebnis::Fehlt) ++fehlend;
            if (ergebnis == LöschErgebnis::Verbucht) {
                dialogs::message(VorgangLöschenVerweigert(Data1) + "\r\r" + VorgangTitel({false, false,
                                 Data1.value("Vorgangsart").toString(), Data1.value("IdentNr").toString(), {}, {}, {}}));
                // Among marked rows a refused document does not end the run; the loop goes on with
                // the next one.
                if (!selektiv) break;
            }
        } catch (const jet::JetError& fehler) {
            // The row went away on another workstation: nothing to act on.
            if (fehler.number() == 3021 || fehler.number() == 3167) {
                ++fehlend;
                continue;
            }
            if (!selektiv) {
                dialogs::message(fehlerText("Fehler beim Löschen des Vorgangs!", fehler, false));
                TDBGrid1->view()->setFocus();
                return;
            }
            // Stopping here returns before the marks are cleared and the overview is queried
            // again.
            if (!dialogs::askYesNo(fehlerText("Fehler beim selektiven Löschen eines Vorgangs!", fehler, false) +
                                   "\r\rMöchten Sie mit dem Löschen fortfahren?")) {
                TDBGrid1->view()->setFocus();
                return;
            }
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("Vorgangsmaske.Löschen"), fehler);
        }
    }
    if (fehlend > 0)
        dialogs::message(QString::number(fehlend) + (fehlend == 1 ? " markierter Vorgang ist" : " markierte Vorgänge sind") +
                         " nicht mehr vorhanden (an einem anderen Arbeitsplatz gelöscht) und wurde übersprungen.");
    TDBGrid1->clearSelectedRows();
    ÜbersichtAbfragen();
    FokusZurück();
}

// The dialog works on ÜbersichtSuchZustand itself. The overview is queried again only when suchsql
// has changed, so an unchanged search keeps its rows.
void Vorgangsmaske::Suchen() {
    const QString vorher = ÜbersichtSuchZustand.suchsql;
    bool suchenErsetzen = false;
    SuchDialogAufrufen(ÜbersichtSuchZustand, Data1, this, font(), suchenErsetzen);
    if (ÜbersichtSuchZustand.suchsql != vorher) {
        Fensterfortschritt suche;
        suche.melden("Es wird gesucht...");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ÜbersichtAbfragen();
    }
    FokusZurück();
}

// A failed Requery is logged and the remaining steps still run, so the grid is bound again in
// either case.
void Vorgangsmaske::Neuabfrage() {
    try {
        Data1.Requery();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.Neuabfrage"), fehler);
    }
    TDBGrid1->setRecordset(Data1);
    SpaltenSummenAnzeigen(Data1, TDBGrid1);
    WerkzeugeFreigeben(false);
}

// Gathers the window's state, lets VorgangTaste choose the action and carries it out. An action
// without a case here returns false; for the others VorgangTasteVerschlucken decides the result.
bool Vorgangsmaske::TasteBehandeln(int taste, Qt::KeyboardModifiers mod, bool losgelassen) {
    const FokusMerken fokus;
    // A grid's open cell editor counts as the grid: Esc there is the grid's.
    bool gridFokus = false;
    // Climbs from the focused widget through its parents, because a cell editor is a child of the
    // grid and not the grid itself. It ends at the first grid or at the window.
    for (QWidget* w = fokus.widget(); w && w != this && !gridFokus; w = w->parentWidget())
        gridFokus = qobject_cast<grid::TDBGrid*>(w) || w == TDBGrid3;
    const VorgangTastenLage lage{VorgangInBearbeitung, hatDatensätze(), gridFokus, false};
    const VorgangTastenAktion aktion =
        VorgangTaste(taste, mod & Qt::ShiftModifier, mod & Qt::ControlModifier, losgelassen, lage);
    using A = VorgangTastenAktion;
    switch (aktion) {
    case A::Hilfe: HilfeAufrufen(HilfeThema, kHilfeKontext); break;
    // Goes through the dispatcher, so that a disabled or hidden tool blocks its key as well.
    case A::Schließen: ActiveBar21_ToolClick("Schließen"); break;
    case A::Rechner:
        // The lambda holds its own copy of fokus, as it may run after this method has returned,
        // and gives the focus back once the calculator is closed.
        system::afterKey(this, taste, [this, fokus] {
            Rechner rechner(this);
            rechner.Übernahme(VorgangInBearbeitung);
            rechner.exec();
            fokus.zurückgeben();
        });
        break;
    case A::Suchliste:
        system::afterKey(this, taste, [this] {
            SuchlisteAnfrage anfrage;
            anfrage.RecSet = Data1;
            anfrage.Suchfeld = "Nummer";
            anfrage.SQLText = ÜbersichtBasisSQL;
            anfrage.ft = font();
            anfrage.VorgabeSuchRec = Data1.value("Nummer");
            anfrage.AufrufSuchVorgabe = ÜbersichtBedingung;
            anfrage.Videofeld = "IdentNr";
            anfrage.StammArt = 3;
            // Without a chosen row the overview stays where it is; the grid gets the focus either
            // way.
            if (const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage)) TDBGrid1->setBookmark(*zeichen);
            TDBGrid1->view()->setFocus();
        });
        break;
    case A::Lastschrift: system::afterKey(this, taste, [this] { LastschriftExportieren(true); }); break;
    case A::Neu: ActiveBar21_ToolClick("Neu"); break;
    case A::NächstesFenster: NächstesFensterAktivieren(this); break;
    case A::Kontextmenü: system::afterKey(this, taste, [this] { KontextmenüZeigen(false); }); break;
    case A::Neuabfrage: Neuabfrage(); break;
    default: return false;
    }
    return VorgangTasteVerschlucken(aktion);
}

} // namespace zarfin
