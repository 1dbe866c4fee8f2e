// The header of the transaction window: a new invoice takes over the chosen
// customer's defaults and is saved with the kind's next number; a customer that
// is not stored leaves nothing of the previous one; the save checks; the Vario
// table's range check, file choice, larger input mode and highlight; the alternative
// addresses; a caller's customer number; a whole invoice typed by key, saved,
// closed and opened again.
#include "core/Einstellungen.h"
#include "core/Preise.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/Suchdialoge.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "shell/windows/F6Kopie.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace zarfin {
namespace {

struct Kopf : test::OffeneFirma {
    std::unique_ptr<Vorgangsmaske> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        AktuelleHauptwährung = "EUR";
        WechselkursTabelle = {{1, "EUR", 1}, {100, "JPY", 0.65}};
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, VorgabeProvision) VALUES ('V1', 'Vertreter Eins', 'V', 5)");
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig, Zahlung, Versand, SktoTage1, SktoProzent1, "
                  "WährungVorgabe, VertreterNr, Preisgruppe) VALUES ('K2', 'Dachdecker Müller', True, '14 Tage netto', "
                  "'frei Haus', 8, 2, 'JPY', 'V1', 3)");
        ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (1, 'R', 'R-7', 'K2')");
    }
    void TearDown() override {
        f.reset();
        OffeneFirma::TearDown();
    }
    void ausführen(const QString& sql) { HauptDatenbank.Execute(sql, jet::dbFailOnError); }
    Vorgangsmaske& öffnen() {
        f = std::make_unique<Vorgangsmaske>();
        f->resize(1000, 640);
        f->show();
        QApplication::setActiveWindow(f.get());
        return *f;
    }
    void kundeTippen(const QString& nummer) {
        f->KundenNr->editor()->setText(nummer);
        emit f->KundenNr->editor()->editingFinished();
    }
    QString text(int index) const { return f->KopfText(index); }
    jet::Recordset gespeichert(const QString& bedingung) {
        return HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE " + bedingung, jet::dbOpenSnapshot);
    }
};

TEST_F(Kopf, NeueRechnungÜbernimmtKundenvorgabenUndWirdNummeriert) {
    EinstellungSchreiben("LetzteIdentNrR:", "0999");
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    EXPECT_EQ(text(1), "Automatisch");
    EXPECT_EQ(w.Suchname->text(), "<keine Angabe>");
    w.MskCB[1]->setBoundText("R");
    kundeTippen("k2");

    EXPECT_EQ(w.KundenNr->text(), "K2");
    EXPECT_EQ(w.Suchname->text(), "Dachdecker Müller");
    EXPECT_EQ(w.KundePreisgruppe, 3);
    EXPECT_EQ(text(4), "14 Tage netto");
    EXPECT_EQ(text(3), "frei Haus");
    EXPECT_EQ(text(7), "V1");
    EXPECT_EQ(w.MskZahl[10]->value(), 5);
    EXPECT_EQ(w.MskZahl[11]->value(), 1);
    EXPECT_EQ(w.MskCB[0]->text(), "JPY");
    EXPECT_EQ(w.VarioDaten.Value(w.ZahlungsfeldZeilen[1], VarioWert).toInt(), 8);
    EXPECT_EQ(w.TDBGrid3->model()->index(int(w.ZahlungsfeldZeilen[3]), 1).data().toString(), "2,00 %");

    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    jet::Recordset rs = gespeichert("IdentNr = '1000'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value("Vorgangsart").toString(), "R");
    EXPECT_EQ(rs.value("KundenNr").toString(), "K2");
    EXPECT_EQ(rs.value("Zahlung").toString(), "14 Tage netto");
    EXPECT_EQ(rs.value("Versand").toString(), "frei Haus");
    EXPECT_EQ(rs.value("VertreterNr").toString(), "V1");
    EXPECT_EQ(rs.value("VorgabeProvision").toInt(), 5);
    EXPECT_EQ(rs.value("SktoTage1").toInt(), 8);
    EXPECT_FLOAT_EQ(rs.value("SktoProzent1").toFloat(), 2);
    EXPECT_EQ(rs.value("Währung").toString(), "JPY");
    EXPECT_DOUBLE_EQ(rs.value("Währungseinheit").toDouble(), 100);
    EXPECT_DOUBLE_EQ(rs.value("Währungkurs").toDouble(), 0.65);
    EXPECT_FALSE(rs.value("Geändert_am").isNull());
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "1000");
    EXPECT_EQ(text(1), "1000");

    // Counted character by character when the input asks for it.
    EinstellungSchreiben("LetzteIdentNrR:", "RE-099");
    w.ActiveBar21_ToolClick("Neu");
    w.MskCB[1]->setBoundText("R");
    static_cast<input::TDBText*>(w.MskText[1])->setText("AutomatischA");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(gespeichert("IdentNr = 'RE-100'").Eof());
    EXPECT_TRUE(d->texts().isEmpty()) << d->texts().join('|').toStdString();
}

TEST_F(Kopf, NichtGespeicherterKundeLässtNichtsVomVorigenStehen) {
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Ändern");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    EXPECT_EQ(w.Suchname->text(), "Dachdecker Müller");
    EXPECT_EQ(w.KundePreisgruppe, 3);

    kundeTippen("K99");
    EXPECT_EQ(w.Suchname->text(), "<nicht gespeichert>");
    EXPECT_EQ(w.KundePreisgruppe, 0);
    kundeTippen("");
    EXPECT_EQ(w.Suchname->text(), "<keine Angabe>");
    kundeTippen("K99");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_EQ(gespeichert("Nummer = 1").value("KundenNr").toString(), "K99");
    EXPECT_EQ(gespeichert("Nummer = 1").value("IdentNr").toString(), "R-7");
}

TEST_F(Kopf, SpeichernPrüftGutschriftKundennummerUndDoppelteNummer) {
    EinstellungSchreiben("VorgangNurSpeichernMitKundenNr", "-1");
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Neu");
    w.MskCB[1]->setBoundText("G");
    w.MskZahl[1]->setValue(0);
    d->answer(dialogs::Answer::No);
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->showed("Die Gutschrift weist einen Betrag größer gleich Null aus."));

    w.MskZahl[1]->setValue(-10);
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->showed("Eine Speicherung ohne Kundennummer ist gemäß Ihren"));

    kundeTippen("K2");
    w.MskCB[1]->setBoundText("R");
    static_cast<input::TDBText*>(w.MskText[1])->setText("R-7");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->showed("Die Ident-Nr \"R-7\" ist für diese Vorgangsart bereits vergeben!"));
    static_cast<input::TDBText*>(w.MskText[1])->setText("R-8");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_FALSE(w.VorgangInBearbeitung);
    EXPECT_FALSE(gespeichert("IdentNr = 'R-8' AND KundenNr = 'K2'").Eof());
}

TEST_F(Kopf, VariotabelleZeigtStandardfelderUndPrüftDenBereich) {
    Vorgangsmaske& w = öffnen();
    QStringList titel;
    for (int r = 0; r < w.TDBGrid3->model()->rowCount(); ++r) titel << w.TDBGrid3->model()->index(r, 0).data().toString();
    EXPECT_EQ(titel, (QStringList{"Zieltage", "1. Skonto %", "1. Skontotage", "2. Skonto %", "2. Skontotage", "Vario 1",
                                  "Vario 2"}));
    w.ActiveBar21_ToolClick("Ändern");
    const qint64 zeile = w.ZahlungsfeldZeilen[1];
    EXPECT_FALSE(w.TDBGrid3_WertÜbernehmen(zeile, "1000"));
    EXPECT_TRUE(d->showed("Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: 1. Skontotage\r"
                          "Minimalwert: 0\rMaximalwert: 999\r\rBitte korrigieren Sie die Eingabe!"));
    EXPECT_TRUE(w.TDBGrid3_WertÜbernehmen(w.ZahlungsfeldZeilen[0], "14 Tage"));
    EXPECT_EQ(w.TDBGrid3->model()->index(int(w.ZahlungsfeldZeilen[0]), 1).data().toString(), "14 Tage");
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_EQ(gespeichert("Nummer = 1").value("VorgabeFaelligTage").toInt(), 14);
}

TEST_F(Kopf, F5WähltTextbausteinUndVertreterMitProvision) {
    ausführen("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('B1', 'B', 'Ihre Anfrage')");
    ausführen("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('Z1', 'A', '30 Tage netto')");
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, VorgabeProvision) VALUES ('V2', 'Zwei', 'V', 9)");
    SuchlisteAnfrage gefragt;
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) {
        gefragt = a;
        jet::Recordset satz = a.RecSet;
        satz.FindFirst(a.Suchfeld == "Nummer" ? "Nummer = 'Z1'" : "OPKontoNr = 'V2'");
        return std::optional<QByteArray>(satz.Bookmark());
    });
    Vorgangsmaske& w = öffnen();
    w.ActiveBar21_ToolClick("Ändern");
    w.MskText_F5(4);
    EXPECT_EQ(gefragt.AufrufSuchVorgabe, "Textart = 'A'");
    EXPECT_EQ(text(4), "30 Tage netto");
    w.MskText_F5(7);
    EXPECT_EQ(gefragt.AufrufSuchVorgabe, "OPKontoArt = 'V'");
    EXPECT_EQ(gefragt.SonderTitel, "Vertreter");
    EXPECT_EQ(text(7), "V2");
    EXPECT_EQ(w.MskZahl[10]->value(), 9);
}

TEST_F(Kopf, AnschriftenknöpfeStehenBeiDenAnschriftenUndWählenPerF4UndF5) {
    ausführen("INSERT INTO Rechnungsanschrift (OPKontoNr, LfdNr, Anschrift) VALUES ('K2', 1, 'Müller Verwaltung')");
    ausführen("INSERT INTO Lieferanschrift (OPKontoNr, LfdNr, Anschrift) VALUES ('K2', 1, 'Lager Nord')");
    ausführen("INSERT INTO Lieferanschrift (OPKontoNr, LfdNr, Anschrift) VALUES ('K2', 2, 'Lager Süd')");
    Vorgangsmaske& w = öffnen();
    QWidget* seite3 = w.findChild<QWidget*>("Seite3");
    EXPECT_TRUE(seite3->isAncestorOf(w.Command1[2]) && seite3->isAncestorOf(w.Command1[3]));
    w.ActiveBar21_ToolClick("Neu");
    w.MskCB[1]->setBoundText("R");
    // A new transaction has its customer only in the input until it is saved.
    kundeTippen("K2");
    w.C1Tab1->setCurrentIndex(2);
    QStringList titel;
    const auto wählen = [&](QWidget* feld, Qt::Key taste, int zeile) {
        QTimer::singleShot(0, [&titel, zeile] {
            auto* fenster = qobject_cast<F6Kopie*>(QApplication::activeModalWidget());
            ASSERT_TRUE(fenster);
            titel << fenster->windowTitle();
            fenster->TDBGrid1->setCurrentRow(zeile);
            QTest::keyClick(fenster->TDBGrid1->view(), Qt::Key_Return);
        });
        feld->setFocus();
        QTest::keyClick(feld, taste);
    };
    wählen(w.MskText[5], Qt::Key_F5, 0);
    wählen(w.MskText[6], Qt::Key_F4, 1);
    EXPECT_EQ(titel, (QStringList{"Alternative Rechnungsanschrift", "Alternative Lieferanschrift"}));
    EXPECT_EQ(text(5), "Müller Verwaltung");
    EXPECT_EQ(text(6), "Lager Süd");
    EXPECT_EQ(w.focusWidget(), w.MskText[6]);
    w.ActiveBar21_ToolClick("Neu");
    ASSERT_FALSE(w.VorgangInBearbeitung) << d->texts().join('|').toStdString();
    jet::Recordset rs = gespeichert("KundenNr = 'K2' AND Nummer > 1");
    EXPECT_EQ(rs.value("Rechnungsanschrift").toString(), "Müller Verwaltung");
    EXPECT_EQ(rs.value("Lieferanschrift").toString(), "Lager Süd");
}

TEST_F(Kopf, VariofeldWähltDateiUndTabelleWächstImEingabemodus) {
    Vorgangsmaske& w = öffnen();
    w.C1Tab1->setCurrentIndex(1);
    w.ActiveBar21_ToolClick("Ändern");
    qint64 vario = -1;
    for (qint64 r = 0; r < w.VarioDaten.Count(1); ++r)
        if (w.VarioDaten.Value(r, VarioFeld).toString() == u"Variofeld1") vario = r;
    ASSERT_GE(vario, 0);
    QTableView* tabelle = w.TDBGrid3;
    tabelle->setFocus();
    tabelle->setCurrentIndex(tabelle->model()->index(int(vario), 1));
    d->answerText(QStringLiteral("/srv/belege/Auftrag 7.pdf"));
    QTest::keyClick(tabelle, Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].kind, "openFile");
    EXPECT_EQ(d->shown()[0].title, "Dateiauswahl Variofeld");
    EXPECT_EQ(tabelle->currentIndex().data().toString(), "/srv/belege/Auftrag 7.pdf");
    // Rows of other fields take no file: no dialog is asked for.
    tabelle->setCurrentIndex(tabelle->model()->index(int(w.ZahlungsfeldZeilen[0]), 1));
    QTest::keyClick(tabelle, Qt::Key_F4, Qt::ControlModifier);
    QTest::keyClick(tabelle, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(d->shown().size(), 1u);
    w.ActiveBar21_ToolClick("Neu");
    EXPECT_EQ(gespeichert("Nummer = 1").value("Variofeld1").toString(), "/srv/belege/Auftrag 7.pdf");

    // The larger input mode lays the table over the line grid while it has the focus.
    w.Optionen.VarioEingabemodusGrößer = true;
    w.ActiveBar21_ToolClick("Ändern");
    w.MskText[2]->setFocus();
    QApplication::processEvents(); // the layout settles as it does between a user's keys
    const int höhe = tabelle->height();
    const int zeilen = w.TDBGrid2->height();
    for (int mal = 0; mal < 2; ++mal) {
        tabelle->setFocus();
        EXPECT_EQ(tabelle->height(), höhe + zeilen) << "entered " << mal + 1 << " times";
        w.MskText[2]->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(tabelle->height(), höhe);
    }

    // With the highlight option the values show yellow while the table has the focus in edit mode.
    w.Optionen.HintergrundHervorheben = true;
    const auto farbe = [tabelle](int spalte) { return tabelle->model()->index(0, spalte).data(Qt::BackgroundRole); };
    tabelle->setFocus();
    EXPECT_EQ(farbe(1), QVariant(QColor(255, 255, 0)));
    EXPECT_FALSE(farbe(0).isValid()) << "the titles keep their colour";
    w.MskText[2]->setFocus();
    EXPECT_FALSE(farbe(1).isValid());
    w.ActiveBar21_ToolClick("Neu");
    tabelle->setFocus();
    EXPECT_FALSE(farbe(1).isValid()) << "not in browse mode";
}

// Esc belongs to a grid that has the focus, the Vario table and its open cell
// included: the entry goes on. In a header input Esc cancels it.
TEST_F(Kopf, EscBleibtBeiDerVariotabelleUndBrichtImKopffeldAb) {
    Vorgangsmaske& w = öffnen();
    w.C1Tab1->setCurrentIndex(1);
    w.ActiveBar21_ToolClick("Ändern");
    QApplication::setActiveWindow(&w);
    QTableView* tabelle = w.TDBGrid3;
    tabelle->setFocus();
    tabelle->setCurrentIndex(tabelle->model()->index(int(w.ZahlungsfeldZeilen[0]), 1));
    QTest::keyClick(tabelle, Qt::Key_Escape);
    EXPECT_TRUE(w.VorgangInBearbeitung);
    tabelle->edit(tabelle->currentIndex());
    ASSERT_NE(QApplication::focusWidget(), tabelle);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(w.VorgangInBearbeitung);
    w.MskText[2]->setFocus();
    QTest::keyClick(w.MskText[2], Qt::Key_Escape);
    EXPECT_FALSE(w.VorgangInBearbeitung);
}

// Esc or one click on "Abbruch" over a text a header input refuses and has not told yet
// ends the change without a word: no box over the window gone back to browsing, and the
// input shows the stored value again.
TEST_F(Kopf, EscUndAbbruchÜberEinemAbgelehntenKopffeldBrechenOhneMeldungAb) {
    ausführen("UPDATE Vorgang SET VorgangsDatum = #03-01-2026#, Anzahlung = 5 WHERE Nummer = 1");
    Vorgangsmaske& w = öffnen();
    struct Fall {
        input::InputLine* feld;
        const char* getippt;
    };
    const Fall fälle[] = {{w.MskDate[1], "31.02.2026"}, {w.MskDate[0], "31.02.2026"}, {w.MskZahl[8], "abc"}};
    for (const Fall& f : fälle)
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(f.feld->caption().toStdString() + (esc ? " Esc" : " Abbruch"));
        d->clear();
        w.ActiveBar21_ToolClick("Ändern");
        ASSERT_TRUE(w.VorgangInBearbeitung);
        QApplication::setActiveWindow(&w);
        const QString gespeichert = f.feld->text();
        f.feld->setFocus();
        f.feld->selectAll();
        QTest::keyClicks(f.feld, f.getippt);
        if (esc) QTest::keyClick(f.feld, Qt::Key_Escape);
        else w.ActiveBar21_ToolClick("Schließen");
        QApplication::processEvents();
        EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
        EXPECT_FALSE(w.VorgangInBearbeitung);
        EXPECT_EQ(f.feld->text(), gespeichert);
    }
    jet::Recordset r = gespeichert("Nummer = 1");
    EXPECT_EQ(r.value("VorgangsDatum").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(r.value("Anzahlung").toDouble(), 5.0);
}

TEST_F(Kopf, KundennummerEinesAufrufersBeginntEinenNeuenVorgang) {
    Vorgangsmaske& w = öffnen();
    w.VGKdNr("K2");
    ASSERT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(w.VorgangNeu);
    EXPECT_EQ(w.KundenNr->BoundText().toString(), "K2");
    EXPECT_EQ(w.Suchname->text(), "Dachdecker Müller");
    EXPECT_EQ(text(7), "V1") << "the customer's defaults are taken over";
    EXPECT_EQ(w.focusWidget(), w.MskText[2]);
    const int nummer = w.Data1Vorgang.value("Nummer").toInt();

    w.VGKdNr("V1");
    EXPECT_TRUE(d->showed("In der Vorgangsmaske wird gerade ein Vorgang bearbeitet!\rBitte speichern Sie erst"));
    EXPECT_EQ(w.Data1Vorgang.value("Nummer").toInt(), nummer);
    EXPECT_EQ(w.KundenNr->BoundText().toString(), "K2");
}

// Typing as a user does: the first key into a cell opens its editor, Tab leaves it.
struct Getippt : Kopf {
    void SetUp() override {
        Kopf::SetUp();
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig, Zahlung) "
                  "VALUES ('K3', 'Schreinerei Holz', True, '10 Tage netto')");
        ausführen("INSERT INTO Artikel (Nummer, Bezeichnung, Preis, UStSchlüssel, Lagerartikel, StücklisteBenutzen) "
                  "VALUES ('A1', 'Schraube', 12.5, 1, False, False)");
        ausführen("INSERT INTO Textbausteine (Nummer, Text) VALUES ('TB1', 'Lieferung frei Baustelle')");
        VersandkostenManuellAktiv = true;
    }
    static QWidget* fokus() { return QApplication::focusWidget(); }
    // Types into whatever has the focus, as the first key may open a cell's editor, and leaves with Tab.
    static void tippen(const QString& text) {
        for (QChar c : text) QTest::keyClick(fokus(), c.toLatin1());
        QTest::keyClick(fokus(), Qt::Key_Tab);
    }
    // A new invoice (or another kind) for the customer, begun by F9 and typed as a user does.
    Vorgangsmaske& neueRechnung(const QString& kunde, const QString& art = "Rechnung") {
        Vorgangsmaske& w = öffnen();
        QTest::keyClick(fokus(), Qt::Key_F9);
        QApplication::processEvents();
        EXPECT_TRUE(w.VorgangInBearbeitung);
        tippen(art);
        w.KundenNr->editor()->setFocus();
        tippen(kunde);
        return w;
    }
    QTableView* zeilen() const { return f->TDBGrid2->view(); }
    // Saves with F9 and begins a change of the saved transaction.
    void speichernUndÄndern() {
        QTest::keyClick(fokus(), Qt::Key_F9);
        QApplication::processEvents();
        ASSERT_FALSE(f->VorgangInBearbeitung) << d->texts().join('|').toStdString();
        f->ActiveBar21_ToolClick("Ändern");
        ASSERT_TRUE(f->VorgangInBearbeitung);
    }
    // Clicks a cell of the row in edit and types into it.
    void zelle(const char* feld, const QString& text) {
        f->TDBGrid2->setCurrentColumn(f->TDBGrid2->columnSet().indexOf(feld));
        zeilen()->setFocus();
        tippen(text);
    }
    void neueZeile(char art) {
        // Down leaves the line typed before, which stores it.
        if (f->TDBGrid2->model()->editRow() >= 0) QTest::keyClick(zeilen(), Qt::Key_Down);
        f->TDBGrid2->setCurrentRow(f->TDBGrid2->model()->rowCount() - 1);
        f->TDBGrid2->setCurrentColumn(f->TDBGrid2->columnSet().indexOf("Zeilenart"));
        zeilen()->setFocus();
        QTest::keyClick(zeilen(), art);
        QApplication::processEvents();
    }
    // What the header and the lines show.
    QStringList gezeigt() const {
        QStringList werte;
        for (int i : {0, 7, 1, 4, 5, 6}) werte << f->MskZahl[std::size_t(i)]->text();
        werte << f->KundenNr->text() << f->Suchname->text() << f->MskCB[1]->text() << f->KopfText(4);
        const grid::GridModel* m = f->TDBGrid2->model();
        for (qint64 r = 0; r < m->recordCount(); ++r) {
            QStringList zeile;
            for (const char* feld : {"Zeilenart", "ArtikelNr", "Bezeichnung", "Liefermenge", "GesamtPreisNetto"})
                zeile << m->displayText(r, f->TDBGrid2->columnSet().indexOf(feld));
            werte << zeile.join('|');
        }
        return werte;
    }
};

TEST_F(Getippt, GanzeRechnungZeigtNachDemWiederöffnenDieselbenBeträge) {
    Vorgangsmaske& w = öffnen();
    QTest::keyClick(fokus(), Qt::Key_F9);
    QApplication::processEvents(); // the tool's key comes back queued
    ASSERT_TRUE(w.VorgangInBearbeitung);
    ASSERT_EQ(fokus(), w.MskCB[1]->editor()) << "a new transaction starts at its kind";
    tippen("Rechnung");
    EXPECT_EQ(w.MskCB[1]->BoundText().toString(), "R");
    w.KundenNr->editor()->setFocus();
    tippen("K3");
    EXPECT_EQ(w.Suchname->text(), "Schreinerei Holz");

    neueZeile('a');
    tippen("A1");
    zelle("Liefermenge", "4");
    neueZeile('t');
    tippen("TB1");
    neueZeile('-');
    zelle("Liefermenge", "10");
    // The shipping net on the third page, typed and saved at once with F9.
    w.C1Tab1->setCurrentIndex(2);
    w.MskZahl[4]->setFocus();
    for (QChar c : QString("7,5")) QTest::keyClick(fokus(), c.toLatin1());
    QTest::keyClick(fokus(), Qt::Key_F9);
    QApplication::processEvents();
    ASSERT_FALSE(w.VorgangInBearbeitung) << d->texts().join('|').toStdString();

    const QStringList vorher = gezeigt();
    EXPECT_EQ(vorher.mid(0, 6).join(" / ").toStdString(), "52,50 / 9,98 / 62,48 / 7,50 / 1,43 / 8,93");
    EXPECT_EQ(vorher.mid(6, 4).join(" / ").toStdString(), "K3 / Schreinerei Holz / Rechnung / 10 Tage netto");
    EXPECT_EQ(vorher.mid(10).join(" / ").toStdString(),
              "A|A1|Schraube|4,00|50,00 / T|TB1|Lieferung frei Baustelle|| / -||Rabatt|10,00%|-5,00");
    w.close();
    f.reset();

    Vorgangsmaske& wieder = öffnen();
    wieder.C1Tab1->setCurrentIndex(1);
    EXPECT_EQ(gezeigt().join(" / ").toStdString(), vorher.join(" / ").toStdString());
    EXPECT_TRUE(d->texts().isEmpty()) << d->texts().join('|').toStdString();
}

// A customer who owes no VAT: the header's default key shows 0 as soon as he is
// chosen, and the lines typed after that carry it, so the invoice charges no VAT.
TEST_F(Getippt, ZeilenEinesKundenOhneUmsatzsteuerTragenSchlüssel0) {
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, UStPflichtig) VALUES ('K4', 'Export AG', False)");
    Vorgangsmaske& w = neueRechnung("K4");
    EXPECT_EQ(w.MskZahl[11]->value(), 0);
    neueZeile('a');
    tippen("A1");
    zelle("Liefermenge", "4");
    QTest::keyClick(fokus(), Qt::Key_F9);
    QApplication::processEvents();
    ASSERT_FALSE(w.VorgangInBearbeitung) << d->texts().join('|').toStdString();

    jet::Recordset zeile = HauptDatenbank.OpenRecordset("SELECT UStSchlüssel, GesamtPreisBrutto FROM Vorgangszeilen "
                                                        "WHERE ArtikelNr = 'A1'", jet::dbOpenSnapshot);
    EXPECT_EQ(zeile.value(0).toInt(), 0);
    EXPECT_DOUBLE_EQ(zeile.value(1).toDouble(), 50);
    jet::Recordset kopf = gespeichert("KundenNr = 'K4'");
    EXPECT_DOUBLE_EQ(kopf.value("GesamtUSt").toDouble(), 0);
    EXPECT_DOUBLE_EQ(kopf.value("GesamtBrutto").toDouble(), 50);
    EXPECT_EQ(kopf.value("VorgabeUSt").toInt(), 0);
}

// F9, the toolbar's "Speichern<F9>" or closing with "Ja" while the line's open
// quantity cell holds what its check refuses saves nothing: the user is told,
// the cell keeps the text and the focus, the transaction stays in edit; the
// quantity corrected, it is saved.
TEST_F(Getippt, EinSpeichernHältAnDerMengenzelleDieIhrenTextAblehnt) {
    Vorgangsmaske& w = neueRechnung("K3");
    neueZeile('a');
    tippen("A1");
    zelle("Liefermenge", "4");
    QToolButton* speichern = nullptr;
    for (QToolButton* k : w.findChildren<QToolButton*>())
        if (k->isVisible() && k->text() == "Speichern<F9>") speichern = k;
    ASSERT_TRUE(speichern);
    grid::TDBGrid* g = w.TDBGrid2;
    enum Weg { F9, Knopf, SchließenMitJa };
    for (Weg weg : {F9, Knopf, SchließenMitJa}) {
        SCOPED_TRACE(weg);
        g->setCurrentColumn(g->columnSet().indexOf("Liefermenge"));
        zeilen()->setFocus();
        for (QChar c : QString("1,2,3")) QTest::keyClick(fokus(), c.toLatin1());
        d->clear();
        switch (weg) {
        case F9: QTest::keyClick(fokus(), Qt::Key_F9); break;
        case Knopf: speichern->click(); break;
        case SchließenMitJa:
            d->answer(dialogs::Answer::Yes);
            EXPECT_FALSE(w.close());
            break;
        }
        QApplication::processEvents();
        EXPECT_TRUE(w.VorgangInBearbeitung);
        // The heading "Liefer-" over "menge" names the column as one word.
        EXPECT_TRUE(d->showed("\u201E1,2,3\u201C passt nicht in die Spalte \u201ELiefermenge\u201C."))
            << d->texts().join('|').toStdString();
        EXPECT_EQ(g->currentCellText(), "1,2,3");
        EXPECT_EQ(fokus(), g->cellEditor());
        EXPECT_EQ(HauptDatenbank.OpenRecordset("SELECT Count(*) FROM Vorgangszeilen", jet::dbOpenSnapshot).value(0).toInt(), 0);
        g->discardEdit();
    }
    zelle("Liefermenge", "7");
    QTest::keyClick(fokus(), Qt::Key_F9);
    QApplication::processEvents();
    ASSERT_FALSE(w.VorgangInBearbeitung) << d->texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(
        HauptDatenbank.OpenRecordset("SELECT Liefermenge FROM Vorgangszeilen", jet::dbOpenSnapshot).value(0).toDouble(), 7);
}

// A number the line cannot hold is refused in its cell with the values the line takes, a
// held key too, and the line keeps its amount; a total that cannot be computed (a commission
// key of 1E+24 %) is told and stops F9: nothing is stored at 0,00.
TEST_F(Getippt, EineZahlDieDieZeileNichtFasstWirdMitIhremBereichAbgelehnt) {
    Vorgangsmaske& w = neueRechnung("K3");
    neueZeile('a');
    tippen("A1");
    zelle("Liefermenge", "2");
    grid::TDBGrid* g = w.TDBGrid2;
    const QString vorher = g->columnText(g->columnSet().indexOf("GesamtPreisNetto"));
    // Round numbers too, which single out no digit: the cell keeps them as typed and the
    // message names the cell's own range in German notation; a discount's is -100 to 100.
    const QString betrag = "Minimalwert: -920.000.000.000.000\rMaximalwert: 920.000.000.000.000\r";
    const struct {
        const char* feld;
        QString getippt;
        QString bereich; // the range's lines; empty: the line's own, read from the message
    } fälle[] = {
        {"Liefermenge", "999999999999999", {}},
        {"Liefermenge", "92233720368547", {}},
        {"Liefermenge", QString(40, u'5'), {}},
        // A1 costs 12,50 and the line holds 2: no amount holds 100 billion times 12,50, nor
        // the gross of 70 billion times, nor twice 500 billion.
        {"Liefermenge", "100000000000000", {}},
        {"Liefermenge", "70000000000000", {}},
        {"Liefermenge", "920000000000000", {}},
        {"EinzelPreisNetto", "1000000000000000", betrag},
        {"EinzelPreisNetto", "500000000000000", {}},
        {"Rabatt", "-150", "Minimalwert: -100\rMaximalwert: 100\r"},
        {"Rabatt", "100,5", "Minimalwert: -100\rMaximalwert: 100\r"},
        {"Rabatt", "1000", "Minimalwert: -100\rMaximalwert: 100\r"},
        {"Rabatt", QString(40, u'5'), "Minimalwert: -100\rMaximalwert: 100\r"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(std::string(f.feld) + " " + f.getippt.toStdString());
        d->clear();
        zelle(f.feld, f.getippt);
        QApplication::processEvents();
        ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
        const QString meldung = d->shown()[0].text;
        // The column by its heading, then its range.
        const qsizetype grenzen = meldung.indexOf("\rMinimalwert: ") + 1;
        EXPECT_TRUE(meldung.startsWith("Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: ")) << meldung.toStdString();
        if (QString(f.feld) != "EinzelPreisNetto") {
            EXPECT_TRUE(meldung.contains(QString("Feld: %1\r").arg(f.feld)));
        }
        if (!f.bereich.isEmpty()) {
            EXPECT_EQ(meldung.mid(grenzen), f.bereich + "\rBitte korrigieren Sie die Eingabe!");
        }
        // German notation: thousands separators, never an exponent.
        static const QRegularExpression grenze("^Minimalwert: -\\d{1,3}(\\.\\d{3})*(,\\d+)?\\rMaximalwert: "
                                               "\\d{1,3}(\\.\\d{3})*(,\\d+)?\\r");
        EXPECT_TRUE(grenzen > 0 && grenze.match(meldung.mid(grenzen)).hasMatch()) << meldung.toStdString();
        EXPECT_EQ(g->currentCellText(), f.getippt);
        g->discardEdit();
        EXPECT_EQ(g->columnText(g->columnSet().indexOf("GesamtPreisNetto")), vorher);
    }
    std::fill(ProvisionsSätze.begin(), ProvisionsSätze.end(), 1e24f);
    // Each pass that fails is logged: the one after the quantity and the one before F9.
    test::ErwarteteFehlerprotokollEinträge(2);
    d->clear();
    zelle("Liefermenge", "3");
    QApplication::processEvents();
    EXPECT_TRUE(d->showed("Die Summen des Vorgangs lassen sich nicht berechnen")) << d->texts().join('|').toStdString();
    d->clear();
    QTest::keyClick(fokus(), Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_TRUE(w.VorgangInBearbeitung);
    EXPECT_TRUE(d->showed("Der Vorgang wird nicht gespeichert.")) << d->texts().join('|').toStdString();
    EXPECT_EQ(HauptDatenbank.OpenRecordset("SELECT Count(*) FROM Vorgang WHERE GesamtNetto = 0 AND IdentNr <> 'Automatisch'",
                                           jet::dbOpenSnapshot).value(0).toInt(), 0);
    std::fill(ProvisionsSätze.begin(), ProvisionsSätze.end(), 0.0f);
}

// A number cell of the lines takes one number with a unit or currency before
// or after it; a text with anything else beside or between its digits, or
// without a digit, stops F9 at the cell, in a new invoice and in a stored one:
// the user is told, the cell keeps the text, nothing is stored.
TEST_F(Getippt, EineZahlzelleDerZeilenNimmtNurEineZahl) {
    Vorgangsmaske& w = neueRechnung("K3");
    neueZeile('a');
    tippen("A1");
    grid::TDBGrid* g = w.TDBGrid2;
    const auto zeilenwerte = [] {
        QStringList werte;
        for (jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Liefermenge, EinzelPreisNetto FROM Vorgangszeilen",
                                                              jet::dbOpenSnapshot);
             !rs.Eof(); rs.MoveNext())
            werte << rs.value(0).toString() + "|" + rs.value(1).toString();
        return werte;
    };
    for (const QStringList& gespeichert : {QStringList(), QStringList{"4|12.5"}}) {
        if (!gespeichert.isEmpty()) {
            zelle("Liefermenge", "4");
            ASSERT_NO_FATAL_FAILURE(speichernUndÄndern());
            ASSERT_EQ(zeilenwerte(), gespeichert);
        }
        for (const char* feld : {"Liefermenge", "EinzelPreisNetto"}) {
            for (const QString getippt : {"2 x 5", "1/2", "1e3", "12abc", "abc", "1.2345", "5 kg 3"}) {
                SCOPED_TRACE(QString("%1 %2 %3").arg(gespeichert.size()).arg(feld, getippt).toStdString());
                g->setCurrentColumn(g->columnSet().indexOf(feld));
                zeilen()->setFocus();
                for (QChar c : getippt) QTest::keyClick(fokus(), c.toLatin1());
                d->clear();
                QTest::keyClick(fokus(), Qt::Key_F9);
                QApplication::processEvents();
                EXPECT_TRUE(w.VorgangInBearbeitung);
                EXPECT_TRUE(d->showed("\u201E" + getippt + "\u201C passt nicht in die Spalte \u201E"))
                    << d->texts().join('|').toStdString();
                EXPECT_EQ(g->currentCellText(), getippt);
                EXPECT_EQ(zeilenwerte(), gespeichert);
                g->discardEdit();
            }
        }
    }
    // A unit or currency beside one number is no obstacle.
    zelle("Liefermenge", "3 Stk");
    zelle("EinzelPreisNetto", "EUR 2,50");
    QTest::keyClick(fokus(), Qt::Key_F9);
    QApplication::processEvents();
    ASSERT_FALSE(w.VorgangInBearbeitung) << d->texts().join('|').toStdString();
    EXPECT_EQ(zeilenwerte(), QStringList{"3|2.5"});
}

// A quantity its cell refuses is told the moment the cell is left, whichever
// way, in a new quote and in a stored one: left within the lines, the cell opens
// again with the text; after a click into "Anzahlung" the typing lands there, the
// cell keeps the text and F9 names it. Nothing is stored meanwhile.
TEST_F(Getippt, EineAbgelehnteMengeWirdBeimVerlassenGemeldetUndBleibtStehen) {
    Vorgangsmaske& w = neueRechnung("K3", "Angebot");
    neueZeile('a');
    tippen("A1");
    grid::TDBGrid* g = w.TDBGrid2;
    const auto mengen = [] {
        jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Liefermenge, Bestellmenge FROM Vorgangszeilen", jet::dbOpenSnapshot);
        return rs.Eof() ? QString() : rs.value(0).toString() + "|" + rs.value(1).toString();
    };
    enum Weg { Tab, Return, PfeilRunter, KlickInZelle, KlickInAnzahlung };
    for (const QString gespeichert : {"", "4|"}) {
        if (!gespeichert.isEmpty()) {
            zelle("Liefermenge", "4");
            ASSERT_NO_FATAL_FAILURE(speichernUndÄndern());
            ASSERT_EQ(mengen(), gespeichert);
            g->setCurrentRow(0);
        }
        for (const char* feld : {"Liefermenge", "Bestellmenge"}) {
            for (Weg weg : {Tab, Return, PfeilRunter, KlickInZelle, KlickInAnzahlung}) {
                SCOPED_TRACE(QString("%1 %2 %3").arg(gespeichert, feld).arg(int(weg)).toStdString());
                const int spalte = g->columnSet().indexOf(feld);
                ASSERT_GE(spalte, 0);
                g->setCurrentColumn(spalte);
                zeilen()->setFocus();
                for (QChar c : QString("2 x 5")) QTest::keyClick(fokus(), c.toLatin1());
                d->clear();
                switch (weg) {
                case Tab: QTest::keyClick(fokus(), Qt::Key_Tab); break;
                case Return: QTest::keyClick(fokus(), Qt::Key_Return); break;
                case PfeilRunter: QTest::keyClick(fokus(), Qt::Key_Down); break;
                case KlickInZelle:
                    QTest::mouseClick(zeilen()->viewport(), Qt::LeftButton, {},
                                      zeilen()->visualRect(g->model()->index(int(g->currentRow()), spalte + 2)).center());
                    break;
                case KlickInAnzahlung: QTest::mouseClick(w.MskZahl[8], Qt::LeftButton); break;
                }
                // Return takes the text a moment later.
                for (int i = 0; i < 3; ++i) QApplication::processEvents();
                const QString meldung = QString("\u201E2 x 5\u201C passt nicht in die Spalte \u201E%1\u201C.").arg(feld);
                EXPECT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
                EXPECT_TRUE(d->showed(meldung)) << d->texts().join('|').toStdString();
                EXPECT_EQ(mengen(), gespeichert);
                if (weg == KlickInAnzahlung) {
                    EXPECT_EQ(fokus(), w.MskZahl[8]);
                    const QString vorher = w.MskZahl[8]->text();
                    for (QChar c : QString("50")) QTest::keyClick(fokus(), c.toLatin1());
                    EXPECT_EQ(w.MskZahl[8]->text().size(), vorher.size() + 2) << "the typing lands in Anzahlung";
                    EXPECT_EQ(g->model()->index(int(g->currentRow()), spalte).data().toString(), "2 x 5");
                    d->clear();
                    QTest::keyClick(fokus(), Qt::Key_F9);
                    QApplication::processEvents();
                    EXPECT_TRUE(w.VorgangInBearbeitung);
                    EXPECT_TRUE(d->showed(meldung)) << "F9 names it: " << d->texts().join('|').toStdString();
                    EXPECT_EQ(mengen(), gespeichert);
                    w.MskZahl[8]->setValue(std::nullopt);
                }
                EXPECT_EQ(g->currentColumn(), spalte);
                EXPECT_EQ(fokus(), g->cellEditor());
                EXPECT_EQ(g->currentCellText(), "2 x 5");
                g->discardEdit();
            }
        }
    }
    zelle("Liefermenge", "7");
    QTest::keyClick(fokus(), Qt::Key_F9);
    QApplication::processEvents();
    ASSERT_FALSE(w.VorgangInBearbeitung) << d->texts().join('|').toStdString();
    EXPECT_EQ(mengen(), "7|");
}

// Tab leaves a multi-line head text for the next input; no tab goes into the text.
TEST_F(Getippt, TabVerlässtEinenMehrzeiligenKopftext) {
    Vorgangsmaske& w = neueRechnung("K3");
    const QList<QPlainTextEdit*> texte = w.findChildren<QPlainTextEdit*>();
    ASSERT_FALSE(texte.isEmpty());
    for (QPlainTextEdit* text : texte) {
        SCOPED_TRACE(text->objectName().toStdString());
        SeiteZeigen(text);
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        const QString vorher = text->toPlainText();
        QTest::keyClicks(text, "X");
        QTest::keyClick(text, Qt::Key_Tab);
        EXPECT_EQ(text->toPlainText(), vorher + "X");
        EXPECT_NE(fokus(), text);
    }
}

} // namespace
} // namespace zarfin
