// The line grid of the transaction window: its layout and presets, loading the
// lines, the cell check and the pricing passes of a changed cell, new rows,
// storing and deleting, the grid's errors and the document totals. The passes
// themselves are logic (Zeileneingabe, Zellpruefung); here the row in edit is
// read from the grid and written back.
#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "core/ZahlenFormate.h"
#include "database/DatenbankDienste.h"
#include "database/Feldbereiche.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/LogError.h"
#include "shell/Programmstart.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangBerechnenRecSet.h"
#include "transactions/VorgangDropDowns.h"
#include "transactions/Zellpruefung.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/GridGrundeinstellung.h"
#include "ui/windows/GridDropDownListe.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/TabellenDesigner.h"
#include "ui_Vorgangsmaske.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <array>

namespace zarfin {

namespace {

// Loading, saving and the table designer all use this name. Changing it would leave layouts that
// users have stored unfound.
const QString Layoutname = QStringLiteral("Vorgangszeilen");
const QString ZeilenFehlerText = QStringLiteral("Fehler bei der Bearbeitung der Einzelzeilen!");

} // namespace

// Writes to the log only; a caller that wants the user to know shows its own message. The method
// is const so that the reading methods can use it too.
void Vorgangsmaske::Protokollieren(const char* wo, const std::exception& fehler) const {
    jet::logError(QStringLiteral("Vorgangsmaske.") + QLatin1String(wo), fehler);
}

// Creates the grid and its buttons and connects the grid's signals to the handlers below. Columns
// and rights are not set here but in ZeilenGridLayout.
void Vorgangsmaske::ZeilenbereichAufbauen() {
    QWidget* seite = ui_->C1Elastic1_2;
    // The header inputs come above and below; the lines take the rest.
    ui_->EinzelpositionenLayout->setStretchFactor(seite, 1);
    auto* bereich = new QHBoxLayout(seite);
    bereich->setContentsMargins(0, 0, 0, 0);
    TDBGrid2 = new grid::TDBGrid(seite);
    TDBGrid2->setObjectName("TDBGrid2");
    TDBGrid2->view()->setAccessibleName(QStringLiteral("Einzelpositionen"));
    // Enter takes the cell and moves one column to the right, at the row's end on to the next row.
    TDBGrid2->setEnterMovesOn(true);
    bereich->addWidget(TDBGrid2, 1);
    auto* knöpfe = new QVBoxLayout;
    bereich->addLayout(knöpfe);
    // Tooltip, picture and the picture file's ending; a picture missing from the
    // graphics folder comes from the icon theme.
    const std::array<std::array<const char*, 3>, 6> knopf = {{
        {"Zeile nach unten verschieben", "Pfeilunten", ".ico"},
        {"Zeile nach oben verschieben", "Pfeiloben", ".ico"},
        {"Auswahl der alternativen Rechnungsanschrift", "", ""},
        {"Auswahl der alternativen Lieferanschrift", "", ""},
        {"Preisinformationen für eine Artikelzeile anzeigen", "Info", "32.ico"},
        {"Provisionsschlüssel für die aktuelle Zeile bearbeiten", "ListeProvision", "32.ico"}}};
    for (int i = 0; i < 6; ++i) {
        // Without the separate commission dialogs there is no sixth button, which is why
        // Command1[5] is tested before it is placed.
        if (i == 5 && !SeparateProvisionsDialogeAnzeigen) break;
        auto* k = new QPushButton(seite);
        k->setObjectName(QString("Command1_%1").arg(i));
        k->setToolTip(QString::fromUtf8(knopf[i][0]));
        if (*knopf[i][1]) k->setIcon(QIcon(bars::iconFile(GrafikOrdner, knopf[i][1], knopf[i][2])));
        else k->setText("...");
        k->setEnabled(false);
        // The position in the table above is also the number Command1_Click receives, so entries
        // must not change places.
        connect(k, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1[i] = k;
    }
    // The commission button sits above the move buttons; the address buttons go beside the addresses.
    for (int i : {5, 0, 1, 4})
        if (Command1[i]) knöpfe->addWidget(Command1[i]);
    knöpfe->addStretch();

    using G = grid::TDBGrid;
    connect(TDBGrid2, &G::BeforeColUpdate, this, [this](int spalte, const QVariant&, bool* abbruch) {
        TDBGrid2_BeforeColUpdate(spalte, *abbruch);
    });
    connect(TDBGrid2, &G::AfterColUpdate, this, &Vorgangsmaske::TDBGrid2_AfterColUpdate);
    connect(TDBGrid2, &G::OnAddNew, this, &Vorgangsmaske::TDBGrid2_OnAddNew);
    connect(TDBGrid2, &G::BeforeUpdate, this, [this](bool* abbruch) { TDBGrid2_BeforeUpdate(*abbruch); });
    // Deleting is stopped when the document has been changed since loading. With EreignisseAktiv
    // off the check is left out.
    connect(TDBGrid2, &G::BeforeDelete, this, [this](bool* abbruch) {
        if (EreignisseAktiv && !ZeilenSchreibbar()) *abbruch = true;
    });
    // The line import totals once when its last row is stored.
    connect(TDBGrid2, &G::AfterUpdate, this, [this] {
        ZeilenGeändert = true;
        if (EreignisseAktiv && !ZeilenImportLäuft) VorgangBerechnen(false);
    });
    connect(TDBGrid2, &G::AfterDelete, this, [this] {
        ZeilenGeändert = true;
        // A deletion leaves a gap in the line numbers, so this pass also renumbers; a stored row
        // needs the totals alone.
        if (EreignisseAktiv) VorgangBerechnen(true);
    });
    connect(TDBGrid2, &G::Error, this, &Vorgangsmaske::TDBGrid2_Error);
    connect(TDBGrid2, &G::KeyDown, this, [this](int taste, bool* verbraucht) { TDBGrid2_KeyDown(taste, *verbraucht); });
    // A function key the line takes is not the window's (Ctrl+F6 copies from the line above).
    connect(TDBGrid2, &G::ClaimKey, this, [this](int taste, bool* nimmt) {
        *nimmt = VorgangInBearbeitung && ZeilenFunktionstaste(taste) != Zeilentaste::Keine;
    });
    connect(TDBGrid2, &G::RowColChange, this, &Vorgangsmaske::TDBGrid2_RowColChange);
    connect(TDBGrid2, &G::MouseUp, this, &Vorgangsmaske::TDBGrid2_MouseUp);
    connect(TDBGrid2, &G::PostEvent, this, &Vorgangsmaske::TDBGrid2_PostEvent);
    // The layout is stored once the grid has finished the move or resize.
    for (auto signal : {&G::ColMove, &G::RowResize}) connect(TDBGrid2, signal, this, [this] { TDBGrid2->postMessage(2); });
    // Connected apart from the two signals above because it carries the column as an argument.
    // Message 2 ends in ZeilenLayoutSpeichern.
    connect(TDBGrid2, &G::ColResize, this, [this](int) { TDBGrid2->postMessage(2); });
}

// Tells whether the shown transaction still exists in the database. A failed search or the "record
// deleted" error means no; after any other error the answer is yes and the calling command goes
// on.
bool Vorgangsmaske::VorgangNochVorhanden() {
    if (Data1Vorgang.NoMatch()) return false;
    try {
        // Sought again by its key, the row is looked up afresh.
        Data1Vorgang.Seek("=", {Data1Vorgang.value("Nummer")});
        return !Data1Vorgang.NoMatch();
    } catch (const jet::JetError& fehler) {
        if (fehler.number() == jet::kRecordDeleted) return false;
        // Any other failure is the command's to meet and report.
        Protokollieren("VorgangNochVorhanden", fehler);
    }
    return true;
}

// During an edit the defaults come from the inputs on screen, so a rate just typed already applies
// to the next line. Any name other than VorgabeUSt reads the commission input.
QVariant Vorgangsmaske::Zeilenvorgabe(const QString& feld) const {
    if (!VorgangInBearbeitung) return Kopfwert(feld);
    return MskZahl[feld == u"VorgabeUSt" ? 11 : 10]->variantValue();
}

// The single way to read a header field, whether or not the transaction is being edited. A missing
// field, no current record or a failed read gives a null value, and callers such as
// VorgangszeilenLaden test for that.
QVariant Vorgangsmaske::Kopfwert(const QString& feld) const {
    if (VorgangInBearbeitung) return BelegInArbeit.kopf.value(feld);
    try {
        if (Data1Vorgang.isOpen() && !Data1Vorgang.NoMatch() && !Data1Vorgang.Eof() && !Data1Vorgang.Bof())
            return Data1Vorgang.value(feld);
    } catch (const std::exception& fehler) {
        Protokollieren("Kopfwert", fehler);
    }
    return {};
}

// Opens the lines of the current transaction anew and hands them to the grid. Without a
// transaction number the previous lines stay. Data2 is replaced, so bookmarks taken from the old
// recordset must not be used on the new one.
void Vorgangsmaske::VorgangszeilenLaden() {
    try {
        const QVariant nummer = Kopfwert("Nummer");
        if (nummer.isNull()) return;
        Data2 = HauptDatenbank.OpenRecordset(ZeilenAbfrage(nummer.toInt()), jet::dbOpenDynaset);
        // The grid keeps its columns when its recordset changes.
        TDBGrid2->setRecordset(Data2);
    } catch (const std::exception& fehler) {
        Protokollieren("VorgangszeilenLaden", fehler);
    }
}

// Sets up the columns from the user's stored layout or from a preset. Überspringen passes over the
// stored layout, as the popup menu needs when a preset was chosen. ZeilenSpaltenVorgabe records
// the outcome: -1 for the user's own layout, otherwise the number of the preset.
void Vorgangsmaske::ZeilenGridLayout(bool Überspringen) {
    TDBGrid2->setLayoutFileName(GridLayoutDatei());
    TDBGrid2->setLayoutName(Layoutname);
    bool vorgabe = true;
    if (!Überspringen) {
        if (TDBGrid2->layoutsContains(Layoutname) && TDBGrid2->loadLayout()) {
            vorgabe = false;
            ZeilenSpaltenVorgabe = -1;
        } else {
            // With no stored layout, or one that fails to load, preset 1 is used.
            ZeilenSpaltenVorgabe = 1;
        }
    }
    try {
        if (vorgabe) {
            TDBGrid2->clearFields();
            GridGrundeinstellung(1000, Data2, TDBGrid2, {}, {}, false, false);
        }
    } catch (const std::exception& fehler) {
        Protokollieren("ZeilenGridLayout", fehler);
    }
    const bool bearbeitung = VorgangInBearbeitung;
    // Runs for stored and preset layouts alike. The rights to change, add and delete follow the
    // editing state at the time of this call.
    TDBGrid2->changeColumns([&](grid::ColumnSet& s) {
        ZeilenSpaltenVervollständigen(s, !vorgabe, ZahlenFormate);
        s.allowUpdate = s.allowAddNew = s.allowDelete = bearbeitung;
        s.multiSelect = true;
    });
    TDBGrid2->setDesignMode(false);
    Spalten = ZeilenspaltenFür(BruttoModus);
    GridNegativRot(TDBGrid2);
    grid::GridModel* modell = TDBGrid2->model();
    // The line type is looked up through the column set on each call, so it is still found after
    // columns have been moved. If the column is missing, style and format get a null type.
    const auto art = [modell](const QVariantList& werte) {
        const int f = modell->fieldOf(modell->columnSet().indexOf("Zeilenart"));
        return f >= 0 && f < werte.size() ? werte[f] : QVariant();
    };
    modell->setRowStyle([art](qint64, const QVariantList& werte) { return ZeilenStil(art(werte)); });
    // Both callbacks stay in the model after this method has returned, so they hold their helpers
    // by value. Where ZeilenFormatText has no rule for a cell, its plain text is shown.
    modell->setFormatText([modell, art](int spalte, const QVariant& wert, const QVariantList& werte) {
        const QString feld = modell->columnSet().columns.value(spalte).dataField;
        return ZeilenFormatText(feld, wert, art(werte), ZahlenFormate[3]).value_or(wert.toString());
    });
}

// Negative when the layout lacks the field. Layouts can be changed by the user, so the result
// should be tested before it is used as a position.
int Vorgangsmaske::Spalte(const QString& feld) const { return TDBGrid2->columnSet().indexOf(feld); }

QString Vorgangsmaske::SpaltenFeld(int spalte) const { return TDBGrid2->columnSet().columns.value(spalte).dataField; }

// Collects the current row as the grid holds it, including what is typed but not yet stored. A
// field without a column comes back as null.
Vorgangszeile Vorgangsmaske::ZeileImGrid() const {
    return ZeileAusWerten([this](const QString& feld) {
        const int spalte = Spalte(feld);
        return spalte < 0 ? QVariant() : TDBGrid2->columnValue(spalte);
    });
}

// Writes back just the cells that differ between the two states, leaving the others untouched.
// Both lists come from ZeilenWerte and are compared by position, so its order must be the same for
// every line. A changed field without a column is not written.
void Vorgangsmaske::ZeileInsGrid(const Vorgangszeile& vorher, const Vorgangszeile& nachher) {
    const auto alt = ZeilenWerte(vorher);
    const auto neu = ZeilenWerte(nachher);
    for (qsizetype i = 0; i < neu.size(); ++i) {
        if (neu[i].second == alt[i].second) continue;
        const int spalte = Spalte(neu[i].first);
        if (spalte >= 0) TDBGrid2->setColumnValue(spalte, neu[i].second);
    }
}

// Reads the stored lines through a clone, so the grid's current record does not move. The row in
// edit appears here with its stored values. If lesezeichen is given, it receives one bookmark per
// line in the same order. Read errors go to the caller.
std::vector<Vorgangszeile> Vorgangsmaske::GespeicherteZeilen(std::vector<QByteArray>* lesezeichen) const {
    std::vector<Vorgangszeile> zeilen;
    if (!Data2.isOpen()) return zeilen;
    jet::Recordset rs = Data2.Clone();
    const Zeilenleser leser(rs);
    if (rs.RecordCount() == 0) return zeilen;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        zeilen.push_back(leser.lesen(rs));
        if (lesezeichen) lesezeichen->push_back(rs.Bookmark());
    }
    return zeilen;
}

// Gathers what the pricing of a line depends on: document type, customer, currency, defaults, the
// stored lines and the callbacks for messages. It is built afresh for each use, so header changes
// take effect at once. Reading the stored lines may throw.
Zeilenumfeld Vorgangsmaske::Umfeld() {
    Zeilenumfeld u;
    u.preis.Vorgangsart = Kopfwert("Vorgangsart").toString();
    // The customer the header shows now, not the one the edit began with: after
    // a change of customer each line is priced by the new customer's rules.
    u.preis.KontoNr = KundenNr->text();
    // The account number must be set first, since the conditions are read into the same structure
    // that carries it.
    KundenkonditionenLesen(u.preis);
    u.preis.Währung.Code = Kopfwert("Währung").toString();
    const auto kurs = [this](const char* feld) {
        const double wert = Kopfwert(feld).toDouble();
        // An empty or zero rate counts as 1, so that a document without currency data is
        // calculated unchanged.
        return wert == 0 ? 1.0 : wert;
    };
    u.preis.Währung.Einheit = kurs("Währungseinheit");
    u.preis.Währung.Kurs = kurs("Währungkurs");
    u.einstellungen = AktuelleBerechnungseinstellungen();
    // Imported rows are article lines, whose amounts do not depend on the lines before them.
    if (!ZeilenImportLäuft) u.gespeicherte = GespeicherteZeilen(nullptr);
    u.VorgabeUSt = std::int16_t(LeerZuNull(Zeilenvorgabe("VorgabeUSt")).toInt());
    u.VorgabeProvision = std::int16_t(LeerZuNull(Zeilenvorgabe("VorgabeProvision")).toInt());
    u.texte = VorgabeZeilentexte;
    u.EKMittel = GewinnMitEKMittelAktiv;
    u.WarengruppeAlsSerienNr = ZeilenSpaltenVorgabeSonder;
    u.Listenzeile = ListenzeileLesen;
    const QString vorgangsart = u.preis.Vorgangsart;
    // Called by the pricing with the line in hand: after a stock warning the delivered quantity is
    // replaced by the one in the warning. An empty quantity is checked as 0.
    u.Bestandsprüfung = [this, vorgangsart](Vorgangszeile& z) {
        const auto warnung = BestandPrüfen(z.Zeilenart, vorgangsart, z.ArtikelNr, z.Liefermenge.value_or(0));
        if (!warnung) return;
        dialogs::message(warnung->Meldung);
        z.Liefermenge = warnung->Menge;
        TDBGrid2->view()->setFocus();
    };
    // The status help of the cell the cursor moves on to must not replace it.
    u.NummerUnbekannt = [](const QString& hinweis) { HilfeHalten(hinweis); };
    return u;
}

// Checks a typed cell in stages: conversion to the field's type, the article's tax key, the range
// of the resulting amount and finally the stock. The first three can refuse the value through
// Cancel; the stock check replaces the quantity instead. What passes is written back in converted
// form.
void Vorgangsmaske::TDBGrid2_BeforeColUpdate(int ColIndex, bool& Cancel) {
    if (!EreignisseAktiv || !VorgangInBearbeitung) return;
    const int feld = TDBGrid2->model()->fieldOf(ColIndex);
    // A column without a database field has nothing to check.
    if (feld < 0) return;
    const QString name = SpaltenFeld(ColIndex);
    const int typ = TDBGrid2->model()->source()->fieldType(feld);
    const Zellprüfung p = ZelleUmwandeln(name, typ, TDBGrid2->columnValue(ColIndex));
    if (p.Cancel) {
        // A number past what the field means (a discount beyond 100 %) is told with that range.
        if (typ != jet::dbDate) TDBGrid2->refusalRange(FeldbereichVon(name, typ).zahlen());
        Cancel = true;
        return;
    }
    // Applies when the line's number comes from the article list; a text block is not checked for
    // a tax key. ArtikelNrListe was set when the cursor entered the cell.
    if (name.compare("ArtikelNr", Qt::CaseInsensitive) == 0 && ArtikelNrListe == Zeilenliste::Artikel)
        if (const auto ohneSatz = ArtikelSchlüsselPrüfen(p.Wert.toString(), LeerZuNull(Zeilenvorgabe("VorgabeUSt")).toInt())) {
            dialogs::message(*ohneSatz, dialogs::Icon::Warning);
            TDBGrid2->refusalTold();
            Cancel = true;
            return;
        }
    QVariant wert = p.Wert;
    // Texts and emptied cells skip the amount check.
    if (wert.isValid() && !wert.isNull() && wert.typeId() != QMetaType::QString) {
        // A number whose line amount no amount holds is refused with the values the line takes.
        TDBGrid2->setColumnValue(ColIndex, wert);
        // ZeileImGrid reads from the grid, so the converted value had to be put there before the
        // line could be tried out with it.
        if (const std::optional<jet::NumberRange> bereich = ZeilenBereich(ZeileImGrid(), name, ArtikelNrListe, Umfeld())) {
            TDBGrid2->refusalRange(*bereich);
            Cancel = true;
            return;
        }
    }
    // This covers a quantity typed by the user; the callback set in Umfeld serves the pricing
    // pass.
    if (name.compare("Liefermenge", Qt::CaseInsensitive) == 0 && !wert.isNull()) {
        const auto warnung = BestandPrüfen(TDBGrid2->columnValue(Spalte(Spalten.Zeilenart)).toString(),
                                           Kopfwert("Vorgangsart").toString(),
                                           TDBGrid2->columnValue(Spalte("ArtikelNr")).toString(), wert.toDouble());
        if (warnung) {
            dialogs::message(warnung->Meldung);
            wert = warnung->Menge;
            TDBGrid2->view()->setFocus();
        }
    }
    TDBGrid2->setColumnValue(ColIndex, wert);
}

// Follows an accepted cell: a copy of the row goes through the pricing of ZeileNachSpalte, and the
// fields it changed are written back. It is also called directly when an article or text block was
// picked from the list.
void Vorgangsmaske::TDBGrid2_AfterColUpdate(int ColIndex) {
    if (!EreignisseAktiv || !VorgangInBearbeitung) return;
    const QString feld = SpaltenFeld(ColIndex);
    const Vorgangszeile vorher = ZeileImGrid();
    Vorgangszeile zeile = vorher;
    bool geändert = false;
    try {
        geändert = ZeileNachSpalte(zeile, feld, ArtikelNrListe, Umfeld());
    } catch (const std::exception& fehler) {
        // The row stays as typed: its pass would have read too few lines.
        Protokollieren("TDBGrid2_AfterColUpdate", fehler);
        dialogs::message(jet::errorMessage(ZeilenFehlerText, fehler));
        return;
    }
    // With events off, the cells filled here do not start the check and pricing again for each
    // value written.
    EreignisseAktiv = false;
    ZeileInsGrid(vorher, zeile);
    EreignisseAktiv = true;
    // The totals already include the row in edit, although it is not stored yet. An import leaves
    // them until its last row.
    if (geändert && !ZeilenImportLäuft) VorgangBerechnen(false);
}

// Fills a fresh row with its number, tax key and commission. An import brings its own values and
// is left alone. NeueZeileVorbelegen must have set both defaults, as they are read without a test.
void Vorgangsmaske::TDBGrid2_OnAddNew() {
    if (ZeilenImportLäuft) return;
    Vorgangszeile neu;
    NeueZeileVorbelegen(neu, Zeilenvorgabe("VorgabeUSt"), Zeilenvorgabe("VorgabeProvision"));
    TDBGrid2->setColumnValue(Spalte("ZeilenNr"), NächsteZeilenNr());
    TDBGrid2->setColumnValue(Spalte("UStSchlüssel"), int(*neu.UStSchlüssel));
    TDBGrid2->setColumnValue(Spalte("Provision"), int(*neu.Provision));
}

// Last step before a row is stored: it ties the row to its transaction and settles its number.
// Cancelling keeps the row in edit.
void Vorgangsmaske::TDBGrid2_BeforeUpdate(bool& Cancel) {
    if (!EreignisseAktiv || !VorgangInBearbeitung) return;
    if (!ZeilenSchreibbar()) {
        Cancel = true;
        return;
    }
    // The row being written, which is no longer the current one when the cursor left it.
    grid::GridModel* modell = TDBGrid2->model();
    const qint64 zeile = modell->editRow();
    // With no row in edit there is nothing to complete.
    if (zeile < 0) return;
    modell->setCellValue(zeile, Spalte("VorgangNr"), Kopfwert("Nummer"));
    // A new row got a number when it was begun; it is taken again here from the lines stored by
    // now. Existing rows keep theirs.
    if (zeile == modell->addNewRow()) modell->setCellValue(zeile, Spalte("ZeilenNr"), NächsteZeilenNr());
    if (XPDesignPrüfung && modell->value(zeile, Spalte("ArtikelNr")).isNull())
        modell->setCellValue(zeile, Spalte("ArtikelNr"), QString(""));
}

// Asks whether lines may still be written or deleted, by comparing the document with the state it
// was loaded in. Outside an edit there is no such state and the answer is yes. On false the user
// has already been told, so callers just cancel.
bool Vorgangsmaske::ZeilenSchreibbar() {
    if (!VorgangInBearbeitung) return true;
    try {
        if (BelegWieGeladen(BelegInArbeit)) return true;
    } catch (const std::exception& fehler) {
        // The write itself then meets what kept the header from being read.
        Protokollieren("ZeilenSchreibbar", fehler);
        return true;
    }
    dialogs::message(jet::errorMessage(ZeilenFehlerText, 3197, BelegGeändertText()));
    return false;
}

int Vorgangsmaske::NächsteZeilenNr() const {
    // The lines come in ZeilenNr order, a stored new one last.
    try {
        if (!Data2.isOpen()) return 1;
        jet::Recordset rs = Data2.Clone();
        if (rs.RecordCount() == 0) return 1;
        rs.MoveLast();
        return rs.value(QStringLiteral("ZeilenNr")).toInt() + 1;
    } catch (const std::exception& fehler) {
        Protokollieren("NächsteZeilenNr", fehler);
    }
    return 1;
}

// Recalculates the document and takes the totals into the header being edited. Called after line
// changes, with ZeilenNeuNummerieren set after deletions.
void Vorgangsmaske::VorgangBerechnen(bool ZeilenNeuNummerieren) {
    grid::GridModel* modell = TDBGrid2->model();
    ZeileInBearbeitung bearbeitung;
    const bool inBearbeitung = modell->editRow() >= 0;
    // The row in edit is passed along with a mark for a new row, so its typed values count in
    // place of the stored ones.
    if (inBearbeitung) bearbeitung = {ZeileImGrid(), modell->editRow() == modell->addNewRow()};
    try {
        Summen = VorgangBerechnenRecSet(Data2, KopfVersandangaben(), AktuelleBerechnungseinstellungen(),
                                        ZeilenNeuNummerieren, inBearbeitung ? &bearbeitung : nullptr);
        // Outside an edit the totals are kept in Summen and the header is left alone.
        if (VorgangInBearbeitung) {
            for (const auto& [feld, wert] : Summenfelder(Summen)) BelegInArbeit.kopf.insert(feld, wert);
            KopfSummenAnzeigen();
        }
        // A successful pass clears the error, so a later failure is reported again. While passes
        // keep failing, only the first one brings up the message.
        SummenFehler.clear();
    } catch (const std::exception& fehler) {
        Protokollieren("VorgangBerechnen", fehler);
        // Told once as it comes about; the totals shown are not the document's.
        const bool neu = SummenFehler.isEmpty();
        SummenFehler = SummenNichtBerechenbar(fehler);
        if (neu) dialogs::message(SummenFehler, dialogs::Icon::Warning, windowTitle());
    }
    // The grid is redrawn after success and failure alike, as lines may have been renumbered by
    // then.
    modell->refresh();
}

// Supplies the shipping data for the totals. Before the header inputs exist it is taken from the
// loaded document, afterwards from the screen, where an empty number counts as 0.
Versandangaben Vorgangsmaske::KopfVersandangaben() const {
    if (!MskZahl[0]) return BelegVersandangaben(BelegInArbeit);
    // What the user typed: the inputs reach the row only when it is saved.
    const auto zahl = [this](int i) { return MskZahl[std::size_t(i)]->value().value_or(0); };
    Versandangaben v;
    v.VorgabeUSt = std::int16_t(zahl(11));
    v.VersandNetto = jet::Currency::fromDouble(zahl(4));
    v.VersandBrutto = jet::Currency::fromDouble(zahl(6));
    v.Sichtbar = KopfSichtbar(MskZahl[6]);
    v.VersandBisNetto = KundeVersandBisNetto;
    v.VersandKosten = KundeVersandKosten;
    // Upper and lower case are treated alike, so "g" marks a credit note as well.
    v.Gutschrift = MskCB[1]->BoundText().toString().toUpper() == u"G";
    v.Kurs = BelegkursAus([this](const QString& feld) { return Kopfwert(feld); });
    return v;
}


// Receives the grid's data errors. When several rows are selected, the error on deleting the
// selection is the place where they are deleted one by one. Other errors are shown to the user,
// except that one for a single row, which is left to the grid.
void Vorgangsmaske::TDBGrid2_Error(int fehler, int* antwort) {
    if (fehler == grid::kDataErrorDeleteSelection && TDBGrid2->selectedCount() > 1) {
        EreignisseAktiv = false;
        for (const QByteArray& zeichen : TDBGrid2->selectedBookmarks()) {
            // Each row has its own try, so one that cannot be deleted is logged and the rest still
            // go.
            try {
                Data2.setBookmark(zeichen);
                Data2.Delete();
            } catch (const std::exception& f) {
                Protokollieren("TDBGrid2_Error", f);
            }
        }
        TDBGrid2->clearSelectedRows();
        const qint64 zeile = TDBGrid2->currentRow();
        TDBGrid2->setRecordset(Data2);
        // The cursor stays near its old place: from row 8 with five rows left it goes to 4, and
        // with none left to 0.
        TDBGrid2->setCurrentRow(std::clamp<qint64>(zeile, 0, std::max<qint64>(0, TDBGrid2->model()->recordCount() - 1)));
        EreignisseAktiv = true;
        ZeilenGeändert = true;
        *antwort = 0;
        // One pass for the whole selection, after events are back on.
        VorgangBerechnen(true);
        return;
    }
    if (fehler == grid::kDataErrorDeleteSelection) return;
    // Every data error is shown: a silenced one would lose the typed row unseen.
    *antwort = 0;
    dialogs::message(jet::errorMessage(ZeilenFehlerText, fehler, TDBGrid2->errorText()));
    TDBGrid2->view()->setFocus();
    TDBGrid2->setCurrentColumn(TDBGrid2->currentColumn());
}

void Vorgangsmaske::TDBGrid2_RowColChange() {
    if (!EreignisseAktiv || !VorgangInBearbeitung) return;
    ZeilenStatushilfeZeigen();
    // The description takes line breaks: its cell is bordered and edits from the first key.
    const bool bezeichnung = SpaltenFeld(TDBGrid2->currentColumn()) == u"Bezeichnung";
    TDBGrid2->setMarqueeStyle(bezeichnung ? grid::TDBGrid::Marquee::SolidCellBorder
                                          : grid::TDBGrid::Marquee::FloatingEditor);
    // Applies when the row already has unsaved changes; an untouched row is not opened for editing
    // by moving through it.
    if (bezeichnung && TDBGrid2->DataChanged()) TDBGrid2->setEditActive(true);
    if (SpaltenFeld(TDBGrid2->currentColumn()) == u"ArtikelNr") ZeilenDropDownAnhängen();
}

// Picks the list that fits the line's type. ArtikelNrListe is set even before the lists are built,
// because the cell check and the pricing go by it as well.
void Vorgangsmaske::ZeilenDropDownAnhängen() {
    ArtikelNrListe = ZeilenlisteFür(TDBGrid2->columnValue(Spalte(Spalten.Zeilenart)).toString());
    if (SuchlistenGeladen) TDBGrid2->setColumnDropDown("ArtikelNr", ZeilenDropDowns[std::size_t(ArtikelNrListe)]->MskDrop);
}

// Builds the two lists behind the ArtikelNr column, 0 for articles and 1 for text blocks. These
// positions must agree with the values of Zeilenliste, which ZeilenDropDownAnhängen uses as an
// index.
void Vorgangsmaske::ZeilenDropDownsAufbauen() {
    for (int i = 0; i < 2; ++i) {
        HilfeZeigen(QString(i == 0 ? "Artikel-" : "Textbausteine-") + "Suchliste wird initialisiert...");
        auto* liste = new grid::TDBDropDown(this);
        liste->setObjectName(QStringLiteral("MskDrop_%1").arg(i));
        // The width is handed over as a function, so it can follow the size the tab has when it is
        // asked for.
        auto* dropDown = new GridDropDownListe(liste, FokusWert, [this] { return double(C1Tab1->width() * 15); }, this);
        dropDown->einrichten(DropDownBasisSQL(i), "Nummer", DropDownLayoutName(i), DropDownLayoutCode(i), font());
        // The chosen article or text block fills and prices the line; a list
        // closed without a choice leaves the line as the user made it.
        connect(liste, &grid::TDBDropDown::DropDownOpen, this,
                [this] { ArtikelNrVorListe = TDBGrid2->columnValue(Spalte("ArtikelNr")); });
        connect(liste, &grid::TDBDropDown::DropDownClose, this, [this] {
            if (TDBGrid2->columnValue(Spalte("ArtikelNr")) != ArtikelNrVorListe) TDBGrid2_AfterColUpdate(Spalte("ArtikelNr"));
        });
        ZeilenDropDowns[std::size_t(i)] = dropDown;
    }
    HilfeZeigen("");
    // Set last, because ZeilenDropDownAnhängen takes it as proof that both entries are there.
    SuchlistenGeladen = true;
}

void Vorgangsmaske::ZeilenStatushilfeZeigen() {
    if (!VorgangInBearbeitung) {
        HilfeZeigen("Blättern in den Einzelpositionen");
        return;
    }
    const int spalte = TDBGrid2->currentColumn();
    if (spalte < 0) return;
    HilfeZeigen(ZeilenStatushilfe(SpaltenFeld(spalte), TDBGrid2->columnSet().columns.value(spalte).caption,
                                  TDBGrid2->columnValue(Spalte(Spalten.Zeilenart)).toString()));
}

// During an edit, a left click in the corner outside rows and columns selects all lines or none.
// Outside an edit, the right button opens the menu for layouts.
void Vorgangsmaske::TDBGrid2_MouseUp(Qt::MouseButton knopf, const QPoint& punkt) {
    if (knopf == Qt::LeftButton && VorgangInBearbeitung) {
        // Posted rather than done here, so that the grid finishes its own handling of the click
        // first.
        if (TDBGrid2->pointRow(punkt) < 0 && TDBGrid2->pointColumn(punkt) < 0) TDBGrid2->postMessage(20);
        return;
    }
    if (knopf != Qt::RightButton || VorgangInBearbeitung) return;
    const bool designModus = TDBGrid2->allowColSelect();
    const int wahl = GridPopupZeigen(
        ZeilenTabellenFunktionen(ZeilenSpaltenVorgabe, designModus, SperreMaskenGenerator, ZeilenSpaltenVorgabeSonder),
        "Tabellen-Funktionen");
    const auto designerZeigen = [this] {
        TabellenDesigner designer(this);
        designer.daten(TDBGrid2, TabellenDesigner::Grid, Layoutname);
        designer.DatenRecSet(Data2);
        designer.exec();
        // After the designer closes, a layout stored under this name becomes the user's own one
        // again.
        if (TDBGrid2->layoutsContains(Layoutname)) ZeilenLayoutSpeichern();
    };
    if (wahl == 1) designerZeigen();
    else if (wahl == 2) TDBGrid2->setDesignMode(!designModus);
    else if (wahl == 4) {
        TDBGrid2->setLayoutName(Layoutname);
        // Returns to the user's own layout. If there is none or it fails to load, the designer is
        // opened to make one.
        if (TDBGrid2->layoutsContains(Layoutname) && TDBGrid2->loadLayout()) {
            ZeilenSpaltenVorgabe = -1;
            TDBGrid2->setRecordset(Data2);
        } else {
            dialogs::message("Es sind noch keine benutzerdefinierten Spalten-Einstellungen vorhanden!\r\r"
                             "Es wird jetzt der Tabellen-Designer aufgerufen und Sie können dort Ihre \r"
                             "gewünschten Einstellungen vornehmen und speichern.");
            designerZeigen();
        }
    } else if (wahl >= 5 && wahl <= 12) {
        // A row height set by the user would otherwise carry over into the preset.
        TDBGrid2->changeColumns([](grid::ColumnSet& s) { s.rowHeight = grid::ColumnSet{}.rowHeight; });
        // Entries 5 to 12 stand for presets 0 to 7: entry 7 gives preset 2. ZeilenGridLayout is
        // called with true so that a stored layout does not replace the choice.
        ZeilenSpaltenVorgabe = qint16(wahl - 5);
        ZeilenGridLayout(true);
    } else if (wahl == 14) {
        TDBGrid2->changeColumns([](grid::ColumnSet& s) { s.rowHeight = grid::ColumnSet{}.rowHeight; });
        TDBGrid2->postMessage(2);
    }
    TDBGrid2->view()->setFocus();
}

// Stores the present columns as the user's own layout, replacing a preset as the one in force.
void Vorgangsmaske::ZeilenLayoutSpeichern() {
    ZeilenSpaltenVorgabe = -1;
    TDBGrid2->setLayoutName(Layoutname);
    TDBGrid2->layoutsAdd();
}

// Does the work that handlers put off until the grid was done: 2 stores the layout, 20 switches
// the selection.
void Vorgangsmaske::TDBGrid2_PostEvent(int nachricht) {
    if (nachricht == 2) {
        ZeilenLayoutSpeichern();
    } else if (nachricht == 20) {
        // Any existing selection is cleared first. With 12 stored lines and none selected, one
        // click selects all 12 and the next clears them.
        if (TDBGrid2->selectedCount() > 0) {
            TDBGrid2->clearSelectedRows();
            return;
        }
        std::vector<QByteArray> lesezeichen;
        try {
            // Only the bookmarks are wanted here. They come from a clone of Data2 and therefore
            // also fit the grid's recordset.
            GespeicherteZeilen(&lesezeichen);
        } catch (const std::exception& fehler) {
            Protokollieren("TDBGrid2_PostEvent", fehler);
            dialogs::message(jet::errorMessage(ZeilenFehlerText, fehler));
            return;
        }
        for (const QByteArray& zeichen : lesezeichen) TDBGrid2->addSelectedRow(zeichen);
    }
}

} // namespace zarfin
