// The Datanorm 4 and 5 import around the reader: the file list by kind, the
// info file, the stored choices, and runs over OEM files written here (one
// transaction and one statistics box per file, stops committed).
#include "core/Einstellungen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "exchange/Datanorm5Import.h"
#include "exchange/DatanormParser.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/system/CodePage.h"
#include "support/Einfuegesperre.h"
#include "support/OffeneFirma.h"

#include <QDir>
#include <QFile>

namespace zarfin {
namespace {

using dialogs::Answer;

// Every line, the last included, ends in CR LF and goes out in code page 850, so "ü" lands in the
// file as byte 0x81. A test file written in 1252 would store other bytes for the umlauts and
// bypass the conversion the import has to make.
QByteArray oemDatei(const QStringList& zeilen) {
    return system::fromUnicode(zeilen.join("\r\n") + "\r\n", system::CodePage::Oem850);
}

TEST(DatanormDateien, ListedByKindWithoutTheInfoFile) {
    test::TempDir dir;
    for (const char* name : {"DATANORM.001", "datanorm", "DATANORMX", "DATPREIS.002", "DATATEXT.A", "DATAINFO.TXT",
                             "Kopie-datainfo.txt.bak", "andere.txt"})
        dir.write(name, "x");
    QDir(dir.path()).mkdir("DATANORM.DIR");
    // The strict lists need the bare name or a dot after it, which is why DATANORMX is absent from
    // the first one; case is ignored. With the last flag true the kind stops filtering, so price
    // changes list all six data files. The directory DATANORM.DIR and both names containing
    // "datainfo.txt" appear in no row.
    const struct {
        Datenart art;
        bool beliebig;
        QStringList dateien;
    } fälle[] = {
        {Datenart::Artikelstammdaten, false, {"datanorm", "DATANORM.001"}},
        {Datenart::Preisänderungen, false, {"DATPREIS.002"}},
        {Datenart::Textbausteine, false, {"DATATEXT.A"}},
        {Datenart::Preisänderungen, true, {"andere.txt", "datanorm", "DATANORM.001", "DATANORMX", "DATATEXT.A", "DATPREIS.002"}},
    };
    for (const auto& f : fälle) EXPECT_EQ(DatanormDateien(dir.path(), f.art, f.beliebig), f.dateien) << int(f.art);

    EXPECT_EQ(DatainfoLesen(dir.path()), "x");
    // The info file is read as Windows-1252, where 0xFC is "ü", unlike the data files in code page
    // 850.
    dir.write("DATAINFO.TXT", "Lieferung f\xfcr M\xfcller");
    EXPECT_EQ(DatainfoLesen(dir.path()), "Lieferung für Müller");
    // "Kopie-datainfo.txt.bak" is still in the folder here. The file list leaves it out as an info
    // file, yet the path lookup does not accept it and returns an empty path.
    QFile::remove(dir.file("DATAINFO.TXT"));
    EXPECT_EQ(DatainfoPfad(dir.path()), "");
}

struct Datanorm5Lauf : test::OffeneFirma {
    DatanormParser parser;

    // Gives the number of stored rows, so 0 means the article was not stored, and two counts can
    // be added to check both articles at once.
    static qint64 artikel(const QString& nummer) {
        return HauptDatenbank.OpenRecordset("SELECT Nummer FROM Artikel WHERE Nummer = '" + nummer + "'", jet::dbOpenSnapshot)
            .RecordCount();
    }
};

TEST_F(Datanorm5Lauf, SettingIsReadByItsParts) {
    EXPECT_FALSE(Datanorm5EinstellungLesen());
    EinstellungSchreiben(kImportDatanorm5, "/srv/dn");
    // A folder without a kind does not count as a stored choice. The kind is the second part,
    // after the semicolon.
    EXPECT_FALSE(Datanorm5EinstellungLesen());
    // Kind 7 is outside the known range and falls back to article data. The three options after it
    // are missing from the text and stay empty optionals instead of turning into false.
    EinstellungSchreiben(kImportDatanorm5, "/srv/dn;7");
    std::optional<Datanorm5Einstellung> e = Datanorm5EinstellungLesen();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Art, Datenart::Artikelstammdaten);
    EXPECT_FALSE(e->Kurztext1Zuweisen);
    Datanorm5EinstellungSchreiben("/srv/dn", Datenart::Textbausteine, true, true, true);
    EXPECT_EQ(EinstellungLesen(kImportDatanorm5), "/srv/dn;2;1;1;1");
    e = Datanorm5EinstellungLesen();
    EXPECT_EQ(e->Ordner, "/srv/dn");
    EXPECT_EQ(e->Art, Datenart::Textbausteine);
    EXPECT_TRUE(*e->Kurztext1Zuweisen && *e->DimTextSpeichern && *e->BeliebigeDateinamenZulassen);
}

TEST_F(Datanorm5Lauf, EachFileIsCommittedAndEndsWithItsStatistics) {
    const QString kopf = "V;050;A;20240131;EUR;Sortiment";
    // File 1: two articles with an umlaut in OEM bytes. File 2: refused at the header.
    // File 3: one article, then a wrong customer number stops before the second.
    const QString a = dir.write("DATANORM.001", oemDatei({kopf, "A;N;1;Rührer;;Stk;1;1;0001000", "A;N;2;Topf"}));
    const QString b = dir.write("DATANORM.002", oemDatei({kopf, "A;N;3;Nein"}));
    const QString c = dir.write("DATANORM.003", oemDatei({kopf, "A;N;4;Vor", "K;0815", "A;N;5;Nach"}));
    // The replies are used up in file order: Yes starts file 1, No refuses file 2 at its header,
    // Yes starts file 3, and "nein" then fails against customer number 0815. A further question
    // anywhere in the run would shift all later replies.
    d->answer(Answer::Yes);
    d->answer(Answer::No);
    d->answer(Answer::Yes);
    d->answerText("nein");
    DatanormDateienImportieren({a, b, c}, parser, OhneFortschritt());

    EXPECT_EQ(artikel("1") + artikel("2"), 2);
    EXPECT_EQ(artikel("3"), 0);
    // Article 4 was read before the K line stopped file 3, and it stays, because a stop commits
    // what came before it.
    EXPECT_EQ(artikel("4"), 1);
    EXPECT_EQ(artikel("5"), 0);
    jet::Recordset r = HauptDatenbank.OpenRecordset("SELECT Bezeichnung FROM Artikel WHERE Nummer = '1'", jet::dbOpenSnapshot);
    EXPECT_EQ(r.value(0), "Rührer");
    // Level 0 after the run means that the stopped files closed their transactions too.
    EXPECT_EQ(jet::DBEngine::Workspaces(0).TransactionLevel(), 0);

    QStringList statistiken;
    // The list of shown dialogs also holds the header questions and the customer number prompt, so
    // the statistics boxes are picked out by their opening words.
    for (const auto& s : d->shown())
        if (s.text.startsWith("Statusanzeige ")) statistiken << s.text;
    ASSERT_EQ(statistiken.size(), 3);
    EXPECT_EQ(statistiken[0], "Statusanzeige Import Datanorm 4.0/5.0\r\rDateiname: DATANORM.001\r\rNeue Artikel: 2\r"
                              "Geänderte Artikel: 0\rGelöschte Artikel: 0\rGeänderte Artikelpreise: 0\r"
                              "Neue Textbausteine: 0\rGeänderte Textbausteine: 0\rGelöschte Textbausteine: 0\r\r"
                              "2 Datensätze übernommen, 0 abgewiesen.");
    EXPECT_TRUE(statistiken[1].contains("Dateiname: DATANORM.002\r\rNeue Artikel: 0\r"));
    EXPECT_TRUE(statistiken[2].contains("Dateiname: DATANORM.003\r\rNeue Artikel: 1\r"));
    // A stopped file says so, and after which line.
    EXPECT_TRUE(statistiken[1].endsWith("\r\rDer Import wurde nach Zeile 1 abgebrochen, die Zeilen danach wurden "
                                        "nicht gelesen.\r\r0 Datensätze übernommen, 0 abgewiesen."))
        << statistiken[1].toStdString();
    EXPECT_TRUE(statistiken[2].contains("\r\rDer Import wurde nach Zeile 3 abgebrochen"));
}

// A record whose article the table refuses is named by its line in the file's box.
TEST_F(Datanorm5Lauf, RefusedRecordsAreNamedInTheStatistics) {
    // The table itself refuses article 2, so the failure comes from the database and not from the
    // record's content.
    test::einfügenScheitertBei(firma, "Artikel", "NEW.Nummer = '2'");
    const QString a = dir.write("DATANORM.001", oemDatei({"V;050;A;20240131;EUR;Sortiment", "A;N;1;Rührer", "A;N;2;Topf"}));
    d->answer(Answer::Yes);
    DatanormDateienImportieren({a}, parser, OhneFortschritt());
    EXPECT_EQ(parser.Bilanz().Übernommen(), 1);
    ASSERT_EQ(parser.Bilanz().Gründe().size(), 1);
    EXPECT_EQ(parser.Bilanz().Gründe()[0].first, 3);
    EXPECT_TRUE(d->showed("\r\r1 Datensatz übernommen, 1 abgewiesen.\r\rZeile 3: Satzart A: "));
}

} // namespace
} // namespace zarfin
