// Pictures whose paths stand in the printed data or in a shared project, as a colleague
// who may change the company file or the project could set them: printed only where
// each who may change them could read them himself.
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

// b may change the company file and names pictures in the articles' picture field: a's
// photo, readable by everybody but in a folder only a may enter, stays out of the cards
// a prints to PDF, named once though two cards name it; the team's picture is printed.
// The picture the project names itself in a's folder is printed where only a may change
// the project, and left out, named, where b may; the program's own picture is printed
// either way, though it lies in a's folder too, but not a's file through a link there.
TEST_F(BilderAusDaten, NurWoJederDerDieFirmendateiOderDasProjektÄndernDarfSieLesenDürfte) {
    std::optional<Benutzerkreis> benutzer;
    std::optional<GeteilterOrdner> geteilt;
    UnixbenutzerOderÜberspringen(benutzer, geteilt);
    if (IsSkipped()) return;
    Zuweisen(DatenbankPfad, benutzer->a.uid, benutzer->team, 0660);
    const QString privatOrdner = geteilt->datei("a-privat");
    ASSERT_TRUE(QDir().mkpath(privatOrdner + "/Grafik"));
    GrafikOrdner = privatOrdner + "/Grafik/";
    const QString foto = privatOrdner + "/foto.png", kopf = privatOrdner + "/kopf.png", logo = geteilt->datei("logo.png"),
                  marke = GrafikOrdner + "marke.png", verweis = GrafikOrdner + "verweis.png";
    BildSchreiben(foto, 11);
    BildSchreiben(kopf, 17);
    BildSchreiben(logo, 13);
    BildSchreiben(marke, 19);
    ASSERT_TRUE(QFile::link(kopf, verweis));
    Zuweisen(privatOrdner, benutzer->a.uid, benutzer->a.gruppe, 0700);
    Zuweisen(foto, benutzer->a.uid, benutzer->a.gruppe, 0644);
    Zuweisen(logo, benutzer->a.uid, benutzer->team, 0640);
    const QString artikel[][2] = {{"A1", foto}, {"A2", logo}, {"A3", foto}};
    for (const auto& [nummer, bild] : artikel)
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, GrafikDatei) VALUES (?, ?)", jet::dbFailOnError, {nummer, bild});
    const QString fotoGrund = "Der Benutzer „zarfin_b“ darf die Firmendatei ändern, den Ordner " + privatOrdner +
                              " auf dem Weg zur Datei " + foto + " aber nicht durchsuchen (er gehört dem Benutzer "
                              "„zarfin_a“ und der Gruppe „zarfin_a“ mit den Rechten rwx------).";

    const struct {
        const char* projekt;
        gid_t gruppe;
        mode_t rechte;
        bool kopfGedruckt;
        int protokolliert; // each picture left out, on each card
    } fälle[] = {
        {"EIGENEKARTE.CRD", benutzer->a.gruppe, 0644, true, 2},
        {"TEAMKARTE.CRD", benutzer->team, 0660, false, 2 + 3 + 3},
    };
    int bisher = 0;
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.projekt);
        dialoge->clear();
        QFile::remove(pdf());
        const QString projekt = ReportOrdner + fall.projekt;
        QFile datei(projekt);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(("[Description]\nText=Bildkarte\n[Projekt]\nArt=3\nSeite=210,297\n"
                     "[Objekt1]\nTyp=Text\nLage=20,15,170,10\nSchrift=DejaVu Sans,12\nZeile1=\"Artikel \" & Nummer\n"
                     "[Objekt2]\nTyp=Bild\nLage=20,30,50,50\nBild=GrafikDatei\n"
                     "[Objekt3]\nTyp=Bild\nLage=120,30,50,50\nBild=\"" + kopf + "\"\n"
                     "[Objekt4]\nTyp=Bild\nLage=20,90,50,50\nBild=\"" + marke + "\"\n"
                     "[Objekt5]\nTyp=Bild\nLage=120,90,50,50\nBild=\"" + verweis + "\"\n").toUtf8());
        datei.close();
        Zuweisen(projekt, benutzer->a.uid, fall.gruppe, fall.rechte);

        ASSERT_EQ(drucken("SELECT * FROM Artikel ORDER BY Nummer", fall.projekt, 8, 3), Ausgabeergebnis::Erledigt);
        const QList<int> projektbilder = fall.kopfGedruckt ? QList<int>{17, 17, 19} : QList<int>{19};
        QList<int> zweite = projektbilder + QList<int>{13};
        std::sort(zweite.begin(), zweite.end());
        EXPECT_EQ(BildbreitenJeSeite(pdf()), (QMap<int, QList<int>>{{1, projektbilder}, {2, zweite}, {3, projektbilder}}));
        ASSERT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('|').toStdString();
        const QString meldung = dialoge->shown()[0].text;
        EXPECT_TRUE(meldung.startsWith("Diese Bilder werden nicht gedruckt:\r\r" + fotoGrund)) << meldung.toStdString();
        for (const QString& bild : {kopf, verweis})
            EXPECT_EQ(meldung.contains("Der Benutzer „zarfin_b“ darf das Reportprojekt " + projekt +
                                       " ändern, den Ordner " + privatOrdner + " auf dem Weg zur Datei " + bild +
                                       " aber nicht durchsuchen"),
                      !fall.kopfGedruckt)
                << meldung.toStdString();
        EXPECT_FALSE(meldung.contains(marke)) << meldung.toStdString();
        bisher += fall.protokolliert;
        ASSERT_EQ(errorlog::entries().size(), bisher);
    }
    ErwarteteFehlerprotokollEinträge(bisher);
}

} // namespace
} // namespace zarfin::test
