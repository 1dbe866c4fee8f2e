// The list window's test fixture: a small company with articles, accounts,
// documents with lines, journal rows and a text block, and the window opened
// offscreen as the active window.
#pragma once

#include "core/Benutzer.h"
#include "core/Einstellungen.h"
#include "core/ListenZustand.h"
#include "core/Ordner.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "lists/windows/StammTabellen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "search/Suchanfragen.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/MDIForm1.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/GridLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>


namespace zarfin::test {

// Derived fixtures and tests add their own rows after SetUp and then call öffnen, which fills f;
// werkzeuge and wählen dereference f, so they need a window first.
struct Liste : OffeneFirma {
    std::unique_ptr<StammTabellen> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        GlobalerOrdner = dir.path() + "/";
        for (const char* a : {"'100', 'Ziegel', 5, True", "'200', 'Mörtel', 0, False", "'300', 'Sand', 2, True"})
            sql(QString("INSERT INTO Artikel (Nummer, Suchname, Bestand, Lagerartikel) VALUES (%1)").arg(a));
        for (const char* k : {"'K1', 'Dach', 'K', ''", "'K2', 'Zimmerei', 'L', ''", "'V1', 'Vertreter', 'V', 'Nord'"})
            sql(QString("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, Variofeld7, Mahnsperre) VALUES (%1, False)")
                    .arg(k));
        sql("UPDATE Kunden SET Geburtstag = Date() WHERE OPKontoNr = 'K2'");
        // V1's commissions of 10 and -5 add up to the 5,00 of the commission statement; the order
        // A-1 with its 4 must stay out of it.
        for (const char* v : {"1, 'R', 'R-1', 'K1', 'V1', 10", "2, 'G', 'G-1', 'K1', 'V1', -5",
                              "3, 'A', 'A-1', 'K2', 'V1', 4"})
            sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VertreterNr, GesamtProvision, "
                        "VorgangsDatum, Aktiv, Währung) VALUES (%1, Date(), True, 'EUR')")
                    .arg(v));
        for (const char* z : {"1, 1, 'A', '100'", "1, 2, 'A', '200'", "2, 1, 'A', '100'"})
            sql(QString("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr) VALUES (%1)").arg(z));
        // Rest comes before the gross amount. R-1 and G-1 are open and leave K1 10 - 4 = 6 to pay,
        // while R-3 with rest 0 stays off the dunning list. R-1 has level 1 but K1 itself starts
        // at 0, so the reconciliation has something to raise.
        for (const char* r : {"1, 'K1', 'R-1', False, 10, 10, 1", "2, 'K1', 'G-1', True, -4, -4, 0",
                              "3, 'K2', 'R-3', False, 0, 20, 0"})
            sql(QString("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, Gutschrift, Rest, GesamtBrutto, "
                        "Mahnstufe, Mahnsperre, VorgangsDatum, Währung) VALUES (%1, False, Date(), 'EUR')")
                    .arg(r));
        sql("INSERT INTO Textbausteine (Nummer, Suchname, Textart) VALUES ('T1', 'Zahlungstext', 'A')");
    }
    void TearDown() override {
        // The window goes first, before the base class tears down the company it reads from. The
        // user globals are reset because the refusals set by rechte would otherwise carry over
        // into the next test.
        f.reset();
        BenutzerverwaltungAktiv = false;
        AngemeldeterBenutzer = {};
        OffeneFirma::TearDown();
    }
    // With dbFailOnError a failing statement raises an error instead of silently skipping rows.
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }

    StammTabellen& öffnen(int art) {
        // The new window is built before the assignment destroys the old one; references returned
        // by an earlier call dangle from then on.
        f = std::make_unique<StammTabellen>();
        f->daten(art);
        f->resize(1100, 700);
        f->show();
        // Qt gives a widget keyboard focus only in the active window, and tests check the focus.
        QApplication::setActiveWindow(f.get());
        f->Form_Activate();
        // The footer sums follow the first screen.
        QCoreApplication::processEvents();
        return *f;
    }
    // Returns tool names, not captions: during entry the tool captioned "Abbruch" is still listed
    // as "Schließen".
    QStringList werkzeuge(bool nurFreie) const {
        QStringList s;
        for (const bars::Tool& t : f->Werkzeugband->tools)
            if (t.kind != bars::ToolKind::Separator && (!nurFreie || (t.enabled && t.visible))) s << t.name;
        return s;
    }
    static QStringList einträge(const QComboBox* c) {
        QStringList s;
        for (int i = 0; i < c->count(); ++i) s << c->itemText(i);
        return s;
    }
    void wählen(int liste, int index) {
        f->Combo1[std::size_t(liste)]->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt reserves for a choice made by
        // the user.
        emit f->Combo1[std::size_t(liste)]->activated(index);
    }
    // Each call starts from all rights granted, so refusals from an earlier call are lifted. The
    // numbers are indexes and must be below AnzahlRechte.
    static void rechte(std::initializer_list<int> verboten) {
        BenutzerverwaltungAktiv = true;
        AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, true);
        for (int r : verboten) AngemeldeterBenutzer.Rechte[r] = false;
    }
};

} // namespace zarfin::test
