// The export dialog offscreen: the remembered file name per calling context,
// and "OK" writing the rows into the database's folder.
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "exchange/windows/Datenexport.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace zarfin {
namespace {

struct Exportdialog : test::OffeneFirma {};

TEST_F(Exportdialog, WritesIntoTheDatabaseFolderAndRemembersTheNamePerContext) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Meier')", jet::dbFailOnError);
    EinstellungSchreiben("ExportUmsatzstatistik", "stat.txt");
    jet::Recordset kunden = HauptDatenbank.OpenRecordset("SELECT OPKontoNr, Suchname FROM Kunden", jet::dbOpenSnapshot);
    {
        Datenexport dialog;
        dialog.SpeicherKontext("Umsatzstatistik");
        dialog.rsdaten("SELECT OPKontoNr, Suchname FROM Kunden", kunden.Clone());
        dialog.show();
        QApplication::processEvents();
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Text1->text(), "stat.txt");
        EXPECT_FALSE(dialog.VideoSoftIndexTab1->isTabEnabled(1));
        dialog.Text1->clear();
        EXPECT_FALSE(dialog.Commask[1]->isEnabled());
        dialog.Text1->setText("kunden.txt");
        dialog.Check1[1]->setChecked(true);
        dialog.Commask[1]->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(DateiLesen(dir.file("kunden.txt")), "OPKontoNr;Suchname\r\n\"K1\";\"Meier\"\r\n");
    EXPECT_EQ(EinstellungLesen("ExportUmsatzstatistik"), "kunden.txt");
    EXPECT_TRUE(d->shown().empty());

    Datenexport anderer;
    anderer.SpeicherKontext("Umsatzvergleich");
    anderer.show();
    EXPECT_EQ(anderer.Text1->text(), "Export.txt");
    anderer.Commask[0]->click();
    EXPECT_FALSE(QFile::exists(dir.file("Export.txt")));
}

} // namespace
} // namespace zarfin
