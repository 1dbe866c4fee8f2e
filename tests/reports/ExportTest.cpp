#include "ReportFirma.h"

#include "core/DateiGeschrieben.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "database/DatenbankDienste.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/log/ErrorLog.h"
#include "platform/zip/Zip.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ERechnungAnschluss.h"
#include "reports/ExportAusgabe.h"
#include "reports/ReportAusgeben.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/GeteilteDaten.h"
#include "support/Namenstausch.h"
#include "support/SmtpEmpfang.h"
#include "support/Unixbenutzer.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <utility>

namespace zarfin::test {
namespace {

using Export = ReportFirma;

// Invoices R-1 .. R-n with two lines each; the search names carry what a
// file name must not take over.
void rechnungenAnlegen(int anzahl) {
    for (int i = 1; i <= anzahl; ++i) {
        HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, Rechnungsanschrift, "
                               "GesamtNetto, GesamtBrutto) VALUES (?, 'R', ?, '10001', 'Müller & Söhne GmbH', 20, 23.8)",
                               jet::dbFailOnError, {i, QString("R-%1").arg(i)});
        for (int z = 1; z <= 2; ++z)
            HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                                   "Liefermenge, GesamtPreisNetto, GesamtPreisBrutto, UStSchlüssel) VALUES (?, ?, 'A', ?, ?, 1, 10, 11.9, 1)",
                                   jet::dbFailOnError, {i, z, QString("A%1").arg(z), QString("Posten %1-%2").arg(i).arg(z)});
    }
}

// Prints the selected invoices with VGFORM1 to a file through the routine.
Ausgabeergebnis rechnungenExportieren(int anzahl, const QString& ordner, const QString& datei, const QString& format = "PDF") {
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang ORDER BY Nummer", jet::dbOpenDynaset);
    QList<QByteArray> auswahl{QByteArray()};
    for (int i = 0; i < anzahl && !vorgang.Eof(); ++i, vorgang.MoveNext()) auswahl << vorgang.Bookmark();
    const Ausgabeergebnis ergebnis = ReportFirma::vorgängeExportieren(vorgang, auswahl, ordner, datei, format);
    vorgang.Close();
    return ergebnis;
}

// Customers, one invoice R-1 and the workstation's SMTP account on the local server at `port`.
void mailVorbereiten(ReportFirma& firma, int port) {
    firma.kundenAnlegen();
    rechnungenAnlegen(1);
    IniSchreiben("EMail", "SMTPServer", "127.0.0.1");
    IniSchreiben("EMail", "SMTPPort", port);
    IniSchreiben("EMail", "Absender", "buchhaltung@example.com");
}

QByteArray inhalt(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ExportHilfen, DateinamenKonformitätUndProfile) {
    const struct { const char* ein; const char* aus; } namen[] = {
        {"Rechnung.pdf", "Rechnung"}, {"a.b.c", "a.b"}, {"Rechnung", "Rechnung"}, {".pdf", ".pdf"}};
    for (const auto& f : namen) EXPECT_EQ(DateinameOhneEndung(f.ein), f.aus) << f.ein;
    const struct { const char* index; const char* wert; } stufen[] = {
        {"0", "pdf10"}, {"7", "pdf17"}, {"8", "pdf20"}, {"9", "pdfa1b"}, {"14", "pdfa3b"}, {"16", "pdfa3a"},
        {"17", "pdf17"}, {"-1", "pdf17"}, {"x", "pdf10"}};
    for (const auto& f : stufen) EXPECT_EQ(PdfKonformität(f.index), f.wert) << f.index;
    const struct { const char* profil; const char* datei; const char* stufe; const char* version; } profile[] = {
        {"2.0", "ZUGFeRD-invoice.xml", "BASIC", "2.0"}, {"2.1", "factur-x.xml", "BASIC", "2.1"},
        {"2.1 EN 16931", "factur-x.xml", "EN 16931", "2.1"}, {"2.1 XRECHNUNG 3.0", "xrechnung.xml", "XRECHNUNG", "2.1"},
        {"3.0", "", "", "2.1"}};
    for (const auto& f : profile) {
        const ERechnungProfil p = ERechnungProfilVon(f.profil);
        EXPECT_EQ(p.Datei, f.datei);
        EXPECT_EQ(p.Konformität, f.stufe);
        EXPECT_EQ(p.Version, f.version);
    }
}

// Each e-invoice becomes a PDF/A-3 of its own that the common tools accept:
// identification and Factur-X schema in the XMP, every font embedded, the XML
// listed and given back byte for byte.
TEST_F(Export, ERechnungenAlsPdfA3JeRechnungEinePdf) {
    // The examples sit in the team's shared folder, not in the checkout.
    const QString beispiele = geteilteDatei("validation/einvoice/examples/valid/");
    ZARFIN_GETEILT_NOETIG(beispiele);
    const struct { const char* profil; const char* beispiel; const char* xml; const char* stufe; } fälle[] = {
        {"2.1 EN 16931", "en16931-CII_business_example_02.xml", "factur-x.xml", "EN 16931"},
        {"2.1", "factur-x-basic-zugferd_2p1_BASIC_Einfach.xml", "factur-x.xml", "BASIC"},
        {"2.1 XRECHNUNG 3.0", "xrechnung-01.10a-INVOICE_uncefact.xml", "xrechnung.xml", "XRECHNUNG"},
    };
    kundenAnlegen();
    rechnungenAnlegen(2);
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.profil);
        const QString ordner = dir.file(QString(f.profil).replace(' ', '_')) + "/";
        ASSERT_TRUE(QDir().mkpath(ordner));
        ERechnungVersion = f.profil;
        const QByteArray xml = inhalt(beispiele + f.beispiel);
        ASSERT_FALSE(xml.isEmpty());
        // Without the e-invoice area's writer the engine embeds what lies at the path.
        QFile::remove(ERechnungArbeitsordner() + f.xml);
        ASSERT_TRUE(QFile::copy(beispiele + f.beispiel, ERechnungArbeitsordner() + f.xml));
        DruckAusgabeParameter.ERechnung = true;
        rechnungenExportieren(2, ordner, "RE_{Vorgang.IdentNr}.pdf");
        EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
        EXPECT_EQ(QDir(ordner).entryList(QDir::Files), (QStringList{"RE_R-1.pdf", "RE_R-2.pdf"}));
        for (const char* name : {"RE_R-1.pdf", "RE_R-2.pdf"}) {
            const QString pdf = ordner + name;
            int rc = -1;
            Werkzeugausgabe("qpdf", {"--check", pdf}, &rc);
            EXPECT_EQ(rc, 0) << name;
            EXPECT_EQ(PdfSeiten(pdf), 1);
            EXPECT_TRUE(PdfText(pdf).contains(QString(name).mid(3, 3)));
            const QString meta = Werkzeugausgabe("pdfinfo", {"-meta", pdf});
            for (const QString& teil : {QString("<pdfaid:part>3</pdfaid:part>"), QString("<fx:DocumentType>INVOICE"),
                                        "<fx:DocumentFileName>" + QString(f.xml), "<fx:ConformanceLevel>" + QString(f.stufe),
                                        QString("<pdfaSchema:prefix>fx</pdfaSchema:prefix>")})
                EXPECT_TRUE(meta.contains(teil)) << teil.toStdString();
            const QStringList schriften = Werkzeugausgabe("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
            EXPECT_FALSE(schriften.isEmpty());
            for (const QString& s : schriften) {
                const QStringList spalten = s.split(' ', Qt::SkipEmptyParts);
                EXPECT_EQ(spalten.value(spalten.size() - 5), "yes") << s.toStdString();   // emb
            }
            EXPECT_TRUE(Werkzeugausgabe("pdfdetach", {"-list", pdf}).contains(QString("1: ") + f.xml));
            const QString zurück = dir.file("zurueck.xml");
            QFile::remove(zurück);
            Werkzeugausgabe("pdfdetach", {"-save", "1", "-o", zurück, pdf});
            EXPECT_EQ(inhalt(zurück), xml);
        }
    }
}

// Values put into an export file name stay inside the export folder; a name
// that leaves it anyway stops the output with a message.
TEST_F(Export, PlatzhalterImDateinamenBleibenImExportordner) {
    kundenAnlegen();
    rechnungenAnlegen(1);
    const struct { const char* identNr; const char* datei; } fälle[] = {
        {"4711", "RE_4711_Müller.pdf"},
        {"../../etc/x", "RE_____etc_x_Müller.pdf"},
        {"a\\..\\b", "RE_a___b_Müller.pdf"},
        {"R/1", "RE_R_1_Müller.pdf"},
    };
    for (const auto& f : fälle) {
        HauptDatenbank.Execute("UPDATE Vorgang SET IdentNr = ?", jet::dbFailOnError, {QString(f.identNr)});
        DruckAusgabeParameter.KundenSuchname = "Müller";
        rechnungenExportieren(1, dir.path() + "/", "RE_{Vorgang.IdentNr}_{Kunden.Suchname}.pdf");
        EXPECT_TRUE(QFile::exists(dir.file(QString::fromUtf8(f.datei)))) << f.identNr;
    }
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();

    rechnungenExportieren(1, dir.path() + "/", "..\\RE_{Vorgang.IdentNr}.pdf");
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Der Name der Exportdatei \"..\\RE_R_1.pdf\" führt aus dem Exportordner"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/../RE_R_1.pdf"));
}

// Mail texts take the company's form texts but the letter and dunning texts,
// and the transaction's lines after the stored line layout.
TEST_F(Export, FormtexteUndZeilenaufbauImMailtext) {
    rechnungenAnlegen(1);
    HauptDatenbank.Execute("UPDATE Formulartexte SET EMail = 'info@firma.de', MahnBetreff = 'Mahnung', BriefText1 = 'Brief', "
                           "ZeilenaufbauEinzelzeile = '{Bezeichnung|1|12|links|} {Liefermenge|14|3|rechts|}'",
                           jet::dbFailOnError);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
    const QString gesperrt = "{Formulartexte.MahnBetreff}{Formulartexte.BriefText1}{Formulartexte.Grafik}{Formulartexte.LfdNr}";
    EXPECT_EQ(TextVariablenErsetzen("{Vorgang.IdentNr} {formulartexte.EMail}\r\n{Formulartexte.ZeilenaufbauEinzelzeile}\r\n" +
                                        gesperrt, vorgang, nullptr, true, false),
              "R-1 info@firma.de\r\nPosten 1-1     1\r\nPosten 1-2     1\r\n" + gesperrt);
    EXPECT_EQ(TextVariablenErsetzen("{Formulartexte.ZeilenaufbauEinzelzeile} {Formulartexte.EMail}", vorgang, nullptr, false, false),
              "{Formulartexte.ZeilenaufbauEinzelzeile} info@firma.de");
    jet::Recordset ohneNummer = HauptDatenbank.OpenRecordset("SELECT IdentNr FROM Vorgang", jet::dbOpenSnapshot);
    EXPECT_EQ(TextVariablenErsetzen("[{Formulartexte.ZeilenaufbauEinzelzeile}]", ohneNummer, nullptr, true, false), "[]");
}

// Date placeholders come from the transaction date, only when asked, before the
// customer's fields; without the date field they go in empty.
TEST_F(Export, DatumsvariablenAusDemVorgangsdatum) {
    rechnungenAnlegen(1);
    HauptDatenbank.Execute("UPDATE Vorgang SET VorgangsDatum = #03/31/2026#", jet::dbFailOnError);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
    const QString text = "RE_{Vorgang.IdentNr}_{jahr}_{Monat-1}_{Mon/Jahr+1}_{KW}";
    EXPECT_EQ(TextVariablenErsetzen(text, vorgang, nullptr, false, true), "RE_R-1_2026_Mrz_05.2026_14");
    EXPECT_EQ(TextVariablenErsetzen(text, vorgang, nullptr, false, false), "RE_R-1_{jahr}_{Monat-1}_{Mon/Jahr+1}_{KW}");
    jet::Recordset ohneDatum = HauptDatenbank.OpenRecordset("SELECT IdentNr FROM Vorgang", jet::dbOpenSnapshot);
    EXPECT_EQ(TextVariablenErsetzen("[{Jahr}{JJJJMMTT}]", ohneDatum, nullptr, false, true), "[]");
}

// The other formats carry the document's text; ZIP packs the export and
// leaves no loose file.
TEST_F(Export, FormateUndZipArchiv) {
    kundenAnlegen();
    rechnungenAnlegen(1);
    for (const char* format : {"RTF", "XLS", "XML"}) {
        const QString datei = QString("aus.") + QString(format).toLower();
        rechnungenExportieren(1, dir.path() + "/", datei, format);
        // The workbook's texts stand in its sheet.
        if (QString(format) == "XLS") {
            ASSERT_TRUE(zip::extractEntry(dir.file(datei), "xl/worksheets/sheet1.xml", dir.path()).ok());
        }
        const QByteArray text = inhalt(dir.file(QString(format) == "XLS" ? "xl/worksheets/sheet1.xml" : datei));
        EXPECT_TRUE(text.contains("Posten 1-2") && text.contains("R-1")) << format;
    }
    EXPECT_TRUE(inhalt(dir.file("aus.rtf")).startsWith("{\\rtf1"));

    DruckAusgabeParameter.ZipArchiv = true;
    rechnungenExportieren(1, dir.path() + "/", "Rechnung.pdf");
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("Rechnung.pdf")));
    QList<zip::ZipEntry> einträge;
    ASSERT_TRUE(zip::listEntries(dir.file("Rechnung.Zip"), einträge).ok());
    ASSERT_EQ(einträge.size(), 1);
    EXPECT_EQ(einträge[0].name, "Rechnung.pdf");
}

// A print to a file that is already there asks first: "Nein" writes nothing
// and keeps the other document's file, "Ja" replaces it.
TEST_F(Export, VorhandeneDateiWirdNurNachFrageErsetzt) {
    kundenAnlegen();
    rechnungenAnlegen(2);
    ASSERT_EQ(rechnungenExportieren(1, dir.path() + "/", "Rechnung1.pdf"), Ausgabeergebnis::Erledigt);
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
    const QByteArray erste = inhalt(dir.file("Rechnung1.pdf"));
    auto zweiteDrucken = [&] {
        jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = 2", jet::dbOpenDynaset);
        const Ausgabeergebnis ergebnis =
            vorgängeExportieren(vorgang, {QByteArray(), vorgang.Bookmark()}, dir.path() + "/", "Rechnung1.pdf", "PDF");
        vorgang.Close();
        return ergebnis;
    };
    const QString frage = "Die Datei " + dir.path() + "/Rechnung1.pdf existiert bereits. Ersetzen?";
    dialoge->answer(dialogs::Answer::No);
    EXPECT_EQ(zweiteDrucken(), Ausgabeergebnis::Abgebrochen);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, frage);
    EXPECT_EQ(inhalt(dir.file("Rechnung1.pdf")), erste);

    dialoge->clear();
    dialoge->answer(dialogs::Answer::Yes);
    EXPECT_EQ(zweiteDrucken(), Ausgabeergebnis::Erledigt);
    EXPECT_EQ(dialoge->texts().filter("existiert bereits").size(), 1);
    EXPECT_TRUE(PdfText(dir.file("Rechnung1.pdf")).contains("R-2"));
}

// A name that still holds braces when the question is due is asked about as it
// will be written: a list print writes it as it stands, a document print after
// its placeholders (an unknown one stays). "Nein" keeps the file, "Ja" replaces
// it and the status names it.
TEST_F(Export, NamenMitKlammernWerdenVorDemErsetzenErfragt) {
    kundenAnlegen();
    rechnungenAnlegen(1);
    artikelAnlegen(2);
    const auto liste = [&] {
        pdfAusgabeEinstellen("ArtikelListe1.LST", 2);
        TDruckAusgabeParameter& p = DruckAusgabeParameter;
        p.ExportDateiname = "Liste_{Jahr}.pdf";
        jet::Recordset artikel = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
        AusgabeVariablen variablen{AusgabeVariable{}};
        const Ausgabeergebnis ergebnis = ReportAusgeben(artikel, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei,
                                                        p.AusgabeZiel, variablen, p.KopienAnzahl, ReportAufrufer{}, nullptr, {});
        artikel.Close();
        return ergebnis;
    };
    const struct {
        const char* fall;
        std::function<Ausgabeergebnis()> drucken;
        QString datei, status;
    } fälle[] = {
        {"Liste", liste, "Liste_{Jahr}.pdf", DateiGeschriebenText(dir.file("Liste_{Jahr}.pdf"))},
        {"Beleg", [&] { return rechnungenExportieren(1, dir.path() + "/", "RE_{Vorgang.IdentNr}_{Kopie}.pdf"); },
         "RE_R-1_{Kopie}.pdf", DateienGeschriebenText(dir.path() + "/")},
    };
    for (const auto& f : fälle) {
        const QString pfad = dir.file(f.datei);
        QFile alt(pfad);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alt");
        alt.close();
        dialoge->clear();
        dialoge->answer(dialogs::Answer::No);
        EXPECT_EQ(f.drucken(), Ausgabeergebnis::Abgebrochen) << f.fall;
        ASSERT_EQ(dialoge->shown().size(), 1u) << f.fall;
        EXPECT_EQ(dialoge->shown()[0].text, "Die Datei " + pfad + " existiert bereits. Ersetzen?") << f.fall;
        EXPECT_EQ(inhalt(pfad), "alt") << f.fall;

        dialoge->clear();
        dialoge->answer(dialogs::Answer::Yes);
        QStringList status;
        const auto vorher = std::exchange(Dienste().hilfeHalten, [&](const QString& text) { status << text; });
        EXPECT_EQ(f.drucken(), Ausgabeergebnis::Erledigt) << f.fall;
        Dienste().hilfeHalten = vorher;
        EXPECT_EQ(dialoge->shown().size(), 1u) << f.fall;
        EXPECT_TRUE(inhalt(pfad).startsWith("%PDF")) << f.fall;
        EXPECT_EQ(status, QStringList{f.status}) << f.fall;
    }
}

// The export goes out through the workstation's SMTP server with subject,
// text (its blanks as typed, whatever the mail program's blank option says)
// and the PDF; the password is stored encrypted only.
TEST_F(Export, MailMitPdfAnhangÜberSmtp) {
    qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
    SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    mailVorbereiten(*this, server.port());
    ASSERT_TRUE(EMailPasswortSpeichern("geheim123"));
    EXPECT_FALSE(inhalt(IniDatei()).contains("geheim123"));
    EXPECT_EQ(EMailKonto().password, "geheim123");

    // The article of a line names a file to attach; the other article's file is missing.
    const QString datenblatt = dir.write("datenblatt.txt", "Datenblatt A1");
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Variofeld2) VALUES ('A1', ?)", jet::dbFailOnError, {datenblatt});
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Variofeld2) VALUES ('A2', ?)", jet::dbFailOnError,
                           {dir.file("fehlt.txt")});
    IniSchreiben("EMail", "EMailDateianhangArtikeldaten", 2);
    // The percent form of "Sonderzeichen umwandeln" belongs to a "mailto:" link: SMTP carries umlauts as they are.
    IniSchreiben("EMail", "EMailmitSonderzeichenUmwandeln", 1);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.MailVersand = true;
    p.MailAn = "kunde@example.com";
    p.MailBetreff = "Ihre Rechnung {Vorgang.IdentNr}";
    p.MailText = "Sehr geehrte Damen und Herren, anbei die Rechnung {Vorgang.IdentNr}. Grüße aus Köln";
    rechnungenExportieren(1, dir.path() + "/", "Rechnung für Müller.pdf");
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
    const auto nachrichten = server.nachrichten();
    ASSERT_EQ(nachrichten.size(), 1);
    EXPECT_EQ(nachrichten[0].empfänger, QStringList{"kunde@example.com"});
    EXPECT_EQ(nachrichten[0].betreff, "Ihre Rechnung R-1");
    EXPECT_EQ(nachrichten[0].text.trimmed(), "Sehr geehrte Damen und Herren, anbei die Rechnung R-1. Grüße aus Köln");
    ASSERT_EQ(nachrichten[0].anhänge.size(), 2);
    EXPECT_TRUE(nachrichten[0].anhänge[0].endsWith("/Rechnung für Müller.pdf")) << nachrichten[0].anhänge[0].toStdString();
    EXPECT_EQ(inhalt(nachrichten[0].anhänge[0]), inhalt(dir.file("Rechnung für Müller.pdf")));
    EXPECT_EQ(inhalt(nachrichten[0].anhänge[1]), "Datenblatt A1");

    // Serial mail from the customer list: every printed address as a blind
    // copy, none in the header.
    HauptDatenbank.Execute("UPDATE Kunden SET BTX = 'a@example.com' WHERE OPKontoNr = '10001'", jet::dbFailOnError);
    HauptDatenbank.Execute("UPDATE Kunden SET BTX = 'b@example.com' WHERE OPKontoNr = '10003'", jet::dbFailOnError);
    p.MailVersand = p.SerienMail = true;
    p.MailBetreff = "Rundschreiben";
    drucken("SELECT * FROM Kunden ORDER BY OPKontoNr", "KundenListe1.LST", 8);
    ASSERT_EQ(server.nachrichten().size(), 2);
    EXPECT_EQ(server.nachrichten()[1].empfänger, (QStringList{"a@example.com", "b@example.com"}));
    EXPECT_EQ(server.nachrichten()[1].betreff, "Rundschreiben");

    // A server that does not answer: the output failed (not cancelled), a German
    // message with libcurl's text below it and where the file is, and the file is kept.
    IniSchreiben("EMail", "SMTPPort", 1);
    p.MailVersand = true;
    p.SerienMail = false;
    p.MailAn = "kunde@example.com";
    EXPECT_EQ(rechnungenExportieren(1, dir.path() + "/", "Zweite.pdf"), Ausgabeergebnis::Fehlgeschlagen);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    const QString meldung = dialoge->shown()[0].text;
    EXPECT_TRUE(meldung.startsWith("Die E-Mail konnte nicht gesendet werden. Zum SMTP-Server 127.0.0.1 kam keine Verbindung "
                                   "zustande. Bitte prüfen Sie Server und Port.\n\nDie exportierte Datei liegt unter:\n"))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("Zweite.pdf\n\n")) << meldung.toStdString();
    EXPECT_TRUE(QFile::exists(dir.file("Zweite.pdf")));
    ASSERT_EQ(errorlog::entries().size(), 1);
    ErwarteteFehlerprotokollEinträge(1);
}

// b, who may write the export folder, puts his link to a's private file under the
// invoice's name the moment the export has put it there (or, on a loaded machine, under
// the new file's name while the export still writes it): the mail carries what the export
// wrote, or nothing goes and the user is told which file; a's file never goes out and
// stays as it was.
TEST_F(Export, ALinkSwappedInUnderTheExportNeverSendsAnotherUsersFile) {
    std::optional<Benutzerkreis> benutzer;
    std::optional<GeteilterOrdner> geteilt;
    UnixbenutzerOderÜberspringen(benutzer, geteilt);
    if (IsSkipped()) return;
    qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
    SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    mailVorbereiten(*this, server.port());
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.MailVersand = true;
    p.MailAn = "kunde@example.com";
    p.MailBetreff = "Ihre Rechnung";
    p.MailText = "Anbei die Rechnung.";
    const Opferdatei privat(benutzer->a);
    const QString rechnung = geteilt->datei("Rechnung_4711.pdf");
    Ausgabeergebnis ergebnis = Ausgabeergebnis::Abgebrochen;
    {
        const Namensräuber räuber(benutzer->b, geteilt->pfad(), privat.pfad(), Raubzeit::Eingesetzt);
        ergebnis = rechnungenExportieren(1, geteilt->pfad() + "/", "Rechnung_4711.pdf");
    }
    EXPECT_TRUE(privat.unverändert());
    const auto nachrichten = server.nachrichten();
    for (const auto& n : nachrichten)
        for (const QString& anhang : n.anhänge) EXPECT_FALSE(inhalt(anhang).contains("geheim")) << "a's file went out";
    if (ergebnis == Ausgabeergebnis::Erledigt) {
        // The export won the race: its PDF went.
        ASSERT_EQ(nachrichten.size(), 1);
        ASSERT_EQ(nachrichten[0].anhänge.size(), 1);
        EXPECT_TRUE(inhalt(nachrichten[0].anhänge[0]).startsWith("%PDF"));
        EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
        return;
    }
    // b's swap was caught (at writing the new file, at reading the attachment, or with
    // the name empty between his two steps): nothing went, and the message names the file.
    EXPECT_EQ(ergebnis, Ausgabeergebnis::Fehlgeschlagen);
    EXPECT_TRUE(nachrichten.isEmpty());
    ASSERT_EQ(dialoge->shown().size(), 1u);
    const QString meldung = dialoge->shown()[0].text;
    EXPECT_TRUE(meldung.contains(rechnung) && !meldung.contains("geheim")) << meldung.toStdString();
    ErwarteteFehlerprotokollEinträge(int(errorlog::entries().size()));
}

} // namespace
} // namespace zarfin::test
