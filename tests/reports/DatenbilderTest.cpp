// Pictures whose paths stand in the printed data, as a colleague who may change the
// company file could set them: printed only where each who may change the file could
// read them himself.
#include "ReportFirma.h"

#include "core/Ordner.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <algorithm>
#include <optional>

namespace zarfin::test {
namespace {

using BilderAusDaten = ReportFirma;

// The widths of the pictures on each page of the PDF, as pdfimages lists them.
QMap<int, QList<int>> BildbreitenJeSeite(const QString& pdf) {
    QMap<int, QList<int>> seiten;
    const QStringList zeilen = Werkzeugausgabe("pdfimages", {"-list", pdf}).trimmed().split('\n');
    // Two heading lines, then one line per image: page, number, type, width, ...
    for (const QString& zeile : zeilen.mid(2)) {
        const QStringList spalten = zeile.simplified().split(' ');
        if (spalten.size() > 3) seiten[spalten[0].toInt()] << spalten[3].toInt();
    }
    for (QList<int>& breiten : seiten) std::sort(breiten.begin(), breiten.end());
    return seiten;
}

void BildSchreiben(const QString& pfad, int breite) {
    QImage bild(breite, 5, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    ASSERT_TRUE(bild.save(pfad, "PNG")) << pfad.toStdString();
}

// b may change the company file and names pictures in the articles' picture field:
// a's photo, readable by everybody but in a folder only a may enter, stays out of the
// cards a prints to PDF, named once though two cards name it; the team's picture is
// printed, and so is the picture the project names itself, though it lies in a's folder.
TEST_F(BilderAusDaten, NurWoJederDerDieFirmendateiÄndernDarfSieLesenDürfte) {
    std::optional<Benutzerkreis> benutzer;
    std::optional<GeteilterOrdner> geteilt;
    UnixbenutzerOderÜberspringen(benutzer, geteilt);
    if (IsSkipped()) return;
    Zuweisen(DatenbankPfad, benutzer->a.uid, benutzer->team, 0660);
    const QString privatOrdner = geteilt->datei("a-privat");
    ASSERT_TRUE(QDir().mkdir(privatOrdner));
    const QString foto = privatOrdner + "/foto.png", kopf = privatOrdner + "/kopf.png", logo = geteilt->datei("logo.png");
    BildSchreiben(foto, 11);
    BildSchreiben(kopf, 17);
    BildSchreiben(logo, 13);
    Zuweisen(privatOrdner, benutzer->a.uid, benutzer->a.gruppe, 0700);
    Zuweisen(foto, benutzer->a.uid, benutzer->a.gruppe, 0644);
    Zuweisen(logo, benutzer->a.uid, benutzer->team, 0640);
    QFile projekt(ReportOrdner + "BILDKARTE.CRD");
    ASSERT_TRUE(projekt.open(QIODevice::WriteOnly));
    projekt.write(("[Description]\nText=Bildkarte\n[Projekt]\nArt=3\nSeite=210,297\n"
                   "[Objekt1]\nTyp=Text\nLage=20,15,170,10\nSchrift=DejaVu Sans,12\nZeile1=\"Artikel \" & Nummer\n"
                   "[Objekt2]\nTyp=Bild\nLage=20,30,50,50\nBild=GrafikDatei\n"
                   "[Objekt3]\nTyp=Bild\nLage=120,30,50,50\nBild=\"" + kopf + "\"\n").toUtf8());
    projekt.close();
    const QString artikel[][2] = {{"A1", foto}, {"A2", logo}, {"A3", foto}};
    for (const auto& [nummer, bild] : artikel)
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, GrafikDatei) VALUES (?, ?)", jet::dbFailOnError, {nummer, bild});

    ASSERT_EQ(drucken("SELECT * FROM Artikel ORDER BY Nummer", "BILDKARTE.CRD", 8, 3), Ausgabeergebnis::Erledigt);
    EXPECT_EQ(BildbreitenJeSeite(pdf()), (QMap<int, QList<int>>{{1, {17}}, {2, {13, 17}}, {3, {17}}}));
    ASSERT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('|').toStdString();
    const QString meldung = dialoge->shown()[0].text;
    EXPECT_TRUE(meldung.startsWith("Diese Bilder aus den Daten werden nicht gedruckt:\r\rDer Benutzer „zarfin_b“ darf die "
                                   "Firmendatei ändern, den Ordner " + privatOrdner + " auf dem Weg zur Datei " + foto +
                                   " aber nicht durchsuchen (er gehört dem Benutzer „zarfin_a“ und der Gruppe „zarfin_a“ "
                                   "mit den Rechten rwx------).\r\rEin Bild"))
        << meldung.toStdString();
    ASSERT_EQ(errorlog::entries().size(), 2);
    EXPECT_TRUE(errorlog::entries().last().text.contains(foto));
    ErwarteteFehlerprotokollEinträge(2);
}

} // namespace
} // namespace zarfin::test
