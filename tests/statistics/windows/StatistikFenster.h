// The sales statistics window on a small company: two customers with
// invoices, a credit note and an offer in this year and the last.
#pragma once

#include "core/Ini.h"
#include "platform/bars/Band.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "statistics/windows/Umsatzstatistik.h"
#include "support/FreieWerkzeuge.h"
#include "support/OffeneFirma.h"

#include <QTest>

namespace zarfin::test {

// This year; the fixture books into it and the year before.
inline const int J = QDate::currentDate().year();

// Fixture with five bookings: K1 has 1000 last year and 1250 - 50 = 1200 this year, K2 has 400
// this year beside an offer of 999. The window itself is opened by the test, through öffnen() or
// the menu command.
struct Statistik : OffeneFirma {
    std::unique_ptr<Umsatzstatistik> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Dachdecker')");
        sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K2', 'Zimmerei')");
        buchen(1, "R", "K1", J - 1, 3, "1000");
        buchen(2, "R", "K1", J, 3, "1250");
        buchen(3, "G", "K1", J, 4, "-50");
        buchen(4, "R", "K2", J, 1, "400");
        buchen(5, "A", "K2", J, 1, "999");  // an offer is no sale
    }
    void TearDown() override {
        // The window goes before the base class takes down what it works on.
        f.reset();
        OffeneFirma::TearDown();
    }
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    static void buchen(int nr, const char* art, const char* kunde, int jahr, int monat, const char* netto) {
        // The two-argument arg fills %2 and %3 together, in both places where %2 stands: number 2
        // of kind R gets the IdentNr R-2. The date literal has the month first, and the day is the
        // 15th throughout.
        sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, Vorgangsdatum, GesamtNetto) VALUES "
                    "(%1, '%2', '%2-%1', '%3', #%4-15-%5#, %6)")
                .arg(nr).arg(art, kunde).arg(monat).arg(jahr).arg(netto));
    }
    Umsatzstatistik& öffnen() {
        f = std::make_unique<Umsatzstatistik>();
        f->resize(1200, 700);
        f->show();
        return *f;
    }
    QStringList frei() const { return test::FreieWerkzeuge(*f->WerkzeugBand); }
    QStringList spalten(bool nurSichtbare = false) const {
        QStringList s;
        for (const grid::Column& c : f->TDBGrid1->columnSet().columns)
            if (c.visible || !nurSichtbare) s << c.caption;
        return s;
    }
    // Hidden columns are included, so the positions match those of spalten() without its argument.
    QStringList füße() const {
        QStringList s;
        for (const grid::Column& c : f->TDBGrid1->columnSet().columns) s << c.footerText;
        return s;
    }
    QString zelle(int zeile, const QString& spalte) const {
        // Looks the caption up among hidden columns too, since the index must be the model's. An
        // unknown caption gives a readable text that makes the comparison fail.
        const int c = int(spalten().indexOf(spalte));
        return c < 0 ? "(keine Spalte)" : f->TDBGrid1->model()->displayText(zeile, c);
    }
    void taste(QWidget* ziel, int key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(ziel, Qt::Key(key), mod);
    }
};

} // namespace zarfin::test
