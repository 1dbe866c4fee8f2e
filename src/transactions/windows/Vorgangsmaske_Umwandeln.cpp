// The document operations of the transaction window: copying and converting
// the shown transaction and moving the overview onto the new one, and taking
// the lines of a delivery note or another transaction into the one being
// edited. The writes are the logic's; here the choices are gathered, the
// outcome shown and the lines reloaded and totalled.
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "search/Zeilenkopie.h"
#include "shell/Programmstart.h"
#include "transactions/VorgangKopieren.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QApplication>
#include <QTableView>

namespace zarfin {

void Vorgangsmaske::VorgangKopieren() {
    const QVariant quelle = Kopfwert("Nummer");
    if (quelle.isNull()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Vorgangsanlage neu = zarfin::VorgangKopieren(quelle.toInt());
    QApplication::restoreOverrideCursor();
    VorgangAngelegt(neu);
}

void Vorgangsmaske::VorgangUmwandeln(bool& MengenNegieren, int Zielart) {
    const QVariant quelle = Kopfwert("Nummer");
    if (quelle.isNull()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Vorgangsanlage neu =
        zarfin::VorgangUmwandeln(quelle.toInt(), MengenNegieren, Zielart, AktuelleBerechnungseinstellungen());
    QApplication::restoreOverrideCursor();
    VorgangAngelegt(neu);
}

void Vorgangsmaske::VorgangAngelegt(const Vorgangsanlage& neu) {
    if (!neu.meldung.isEmpty()) return dialogs::message(neu.meldung);
    VorgangPositionieren(neu.nummer);
}

void Vorgangsmaske::VorgangPositionieren(qint32 Nummer) {
    // The overview requeries quietly; the new current row loads once, at the end.
    EreignisseAktiv = false;
    Neuabfrage();
    ÜbersichtAufVorgang(Nummer);
    EreignisseAktiv = true;
    Data1_Reposition();
}

void Vorgangsmaske::ÜbersichtAufVorgang(qint32 Nummer) {
    // A transaction outside the filter leaves the overview where it stands.
    try {
        jet::Recordset zeilen = Data1.Clone();
        if (zeilen.RecordCount() == 0) return;
        zeilen.FindFirst(QStringLiteral("Nummer = %1").arg(Nummer));
        if (!zeilen.NoMatch()) TDBGrid1->setBookmark(zeilen.Bookmark());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.ÜbersichtAufVorgang"), fehler);
    }
}

void Vorgangsmaske::LieferscheineEinfügen(bool Lieferscheinmodus) {
    // A half-typed line is dropped, not stored between the inserted ones.
    if (TDBGrid2->DataChanged()) TDBGrid2->cancelUpdate();
    const qint32 nummer = Kopfwert("Nummer").toInt();
    SuchlisteAnfrage anfrage;
    if (Lieferscheinmodus) {
        const QString kunde = KundenNr->BoundText().toString();
        const QString verweigert = LieferscheinEinfügungVerweigert(MskCB[1]->BoundText().toString(), kunde);
        if (!verweigert.isEmpty()) return dialogs::message(verweigert, dialogs::Icon::Information, windowTitle());
        anfrage.AufrufSuchVorgabe = LieferscheinBedingung(kunde);
    } else {
        anfrage.AufrufSuchVorgabe = ZeilenkopieBedingung(nummer);
    }
    try {
        anfrage.RecSet = HauptDatenbank.OpenRecordset(EinfügeKandidatenAbfrage(anfrage.AufrufSuchVorgabe),
                                                      jet::dbOpenDynaset, jet::dbReadOnly);
    } catch (const std::exception& fehler) {
        return dialogs::message(Vorgangsfehler("Fehler beim Ermitteln der Einfügedaten!", fehler));
    }
    if (anfrage.RecSet.Eof()) {
        dialogs::message("Es konnten keine Daten zum Kopieren/Einfügen ermittelt werden!");
        TDBGrid2->view()->setFocus();
        return;
    }
    anfrage.Suchfeld = "Nummer";
    anfrage.SQLText = ÜbersichtBasisSQL;
    anfrage.ft = font();
    anfrage.Videofeld = "IdentNr";
    anfrage.StammArt = 3;
    anfrage.SonderTitel = QString(Lieferscheinmodus ? "Lieferschein" : "Vorgangszeilen") + "kopie";
    ZeilenkopieZustandZurücksetzen();
    const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage);
    if (!zeichen) {
        TDBGrid2->view()->setFocus();
        return;
    }
    QString meldung, hinweis;
    // The header as typed so far: a note's down payment and shipping add to it.
    const std::pair<int, const char*> beträge[] = {{8, "Anzahlung"}, {4, "VersandNetto"}, {5, "VersandUSt"}, {6, "VersandBrutto"}};
    QVariantMap kopf = BelegInArbeit.kopf;
    kopf.insert(QStringLiteral("Vorgangsart"), MskCB[1]->BoundText());
    for (const auto& [index, feld] : beträge) kopf.insert(QString::fromUtf8(feld), MskZahl[std::size_t(index)]->variantValue());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        anfrage.RecSet.setBookmark(*zeichen);
        meldung = ZeilenAusVorgängenEinfügen(nummer, {anfrage.RecSet.value("Nummer").toInt()}, Lieferscheinmodus,
                                             XPDesignPrüfung, &Buchungsänderung.EingefügteLieferscheine, &kopf, &hinweis);
    } catch (const std::exception& fehler) {
        meldung = Vorgangsfehler("Fehler beim Einfügen der Einzelzeilen!", fehler, "\r\r");
    }
    QApplication::restoreOverrideCursor();
    ZeilenkopieZustandZurücksetzen();
    if (meldung.isEmpty()) {
        for (const auto& [index, feld] : beträge) MskZahl[std::size_t(index)]->setVariantValue(kopf.value(QString::fromUtf8(feld)));
        if (!hinweis.isEmpty()) dialogs::message(hinweis, dialogs::Icon::Information, windowTitle());
    } else {
        dialogs::message(meldung);
    }
    // Whatever came of it, the grid shows the stored lines with their totals.
    ZeilenGeändert = true;
    VorgangszeilenLaden();
    VorgangBerechnen(false);
    TDBGrid2->setCurrentRow(std::max<qint64>(0, TDBGrid2->model()->recordCount() - 1));
    TDBGrid2->view()->setFocus();
}

} // namespace zarfin
