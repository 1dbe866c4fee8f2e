// Programs and documents that shared data names: a program starts only once this
// user confirmed that very program on this workstation (kept in his own
// configuration folder, asked anew for another one) and never where another user
// may change it or a folder above it; a document that would run is refused.
#include "core/FremdesProgramm.h"
#include "platform/system/Machine.h"
#include "platform/system/Permissions.h"
#include "support/Umgebungswert.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::test {
namespace {

const QString kHerkunft = QStringLiteral("als externer Viewer für E-Rechnungen");

// A script that leaves `marke` behind when it runs.
void skriptSchreiben(const QString& pfad, const QString& marke, mode_t rechte = 0755) {
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(("#!/bin/sh\ntouch '" + marke + "'\n").toUtf8());
    datei.close();
    ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), rechte), 0);
}

// A folder under /tmp that nobody but this user may write in: what an installed program has.
struct Programmordner {
    QTemporaryDir ordner{QDir::tempPath() + "/zarfin-programm-XXXXXX"};
    Programmordner() { ::chmod(QFile::encodeName(ordner.path()).constData(), 0755); }
    QString datei(const QString& name) const { return ordner.filePath(name); }
};

TEST(FremdesProgramm, NurNachBestätigungDiesesProgrammsAufDiesemArbeitsplatz) {
    TempDir dir;
    Konfigurationsordner konfiguration(dir.file("konfig"));
    ScriptedDialogsScope d;
    Programmordner programme;
    skriptSchreiben(programme.datei("viewer"), dir.file("gestartet"));
    skriptSchreiben(programme.datei("anderer"), dir.file("gestartet"));

    d->answer(dialogs::Answer::No);
    EXPECT_EQ(FremdesProgrammFreigeben(programme.datei("viewer"), kHerkunft), QString());
    ASSERT_EQ(d->shown().size(), 1u);
    const ShownDialog frage = d->shown()[0];
    EXPECT_EQ(frage.kind, "question");
    EXPECT_EQ(frage.defaultAnswer, dialogs::Answer::No);
    for (const QString& teil : {kHerkunft, programme.datei("viewer"), "Eigentümer: „" + system::userNameOf(::geteuid()) + "“",
                                QStringLiteral("auf diesem Arbeitsplatz")})
        EXPECT_TRUE(frage.text.contains(teil)) << teil.toStdString() << " | " << frage.text.toStdString();
    EXPECT_FALSE(QFile::exists(ProgrammfreigabenDatei())) << "a No is not kept";

    d->clear();
    d->answer(dialogs::Answer::Yes);
    EXPECT_EQ(FremdesProgrammFreigeben(programme.datei("viewer"), kHerkunft), programme.datei("viewer"));
    EXPECT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(ProgrammfreigabenDatei().startsWith(dir.file("konfig") + "/"));
    QFile gemerkt(ProgrammfreigabenDatei());
    ASSERT_TRUE(gemerkt.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromUtf8(gemerkt.readAll());
    EXPECT_TRUE(inhalt.contains(system::computerName()) && inhalt.contains(programme.datei("viewer")))
        << inhalt.toStdString();

    // Confirmed: no question; another program in the setting is asked about anew.
    d->clear();
    EXPECT_EQ(FremdesProgrammFreigeben(" " + programme.datei("viewer") + " ", kHerkunft), programme.datei("viewer"));
    EXPECT_TRUE(d->shown().empty());
    d->answer(dialogs::Answer::No);
    EXPECT_EQ(FremdesProgrammFreigeben(programme.datei("anderer"), kHerkunft), QString());
    EXPECT_EQ(d->shown().size(), 1u);

    // Once others may write in its folder, the confirmed program starts no more.
    d->clear();
    ASSERT_EQ(::chmod(QFile::encodeName(programme.ordner.path()).constData(), 0777), 0);
    EXPECT_EQ(FremdesProgrammFreigeben(programme.datei("viewer"), kHerkunft), QString());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].kind, "message");
    EXPECT_TRUE(d->shown()[0].text.startsWith("Das Programm „" + programme.datei("viewer") + "“ (" + kHerkunft +
                                              ") wird nicht gestartet.\r\rIm Ordner " + programme.ordner.path()))
        << d->shown()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("gestartet")));
}

TEST(FremdesProgramm, WasNichtStartenKannWirdGenannt) {
    TempDir dir;
    Konfigurationsordner konfiguration(dir.file("konfig"));
    ScriptedDialogsScope d;
    Programmordner programme;
    skriptSchreiben(programme.datei("ohne-x"), dir.file("gestartet"), 0644);
    const struct {
        QString programm;
        const char* grund;
    } fälle[] = {{programme.datei("fehlt"), "ist nicht vorhanden"},
                 {"zarfin-gibt-es-nicht", "Es ist nicht vorhanden."},
                 {programme.datei("ohne-x"), "ist kein ausführbares Programm."},
                 {"", "Es ist nicht vorhanden."}};
    for (const auto& fall : fälle) {
        d->clear();
        EXPECT_EQ(FremdesProgrammFreigeben(fall.programm, kHerkunft), QString());
        ASSERT_EQ(d->shown().size(), 1u) << fall.programm.toStdString();
        EXPECT_TRUE(d->shown()[0].text.contains(QString::fromUtf8(fall.grund))) << d->shown()[0].text.toStdString();
    }
    // A bare name is judged, and started, where the search path finds it now.
    d->clear();
    d->answer(dialogs::Answer::Yes);
    const QString sh = QFileInfo(QStandardPaths::findExecutable("sh")).canonicalFilePath();
    EXPECT_EQ(FremdesProgrammFreigeben("sh", kHerkunft), sh);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.contains(sh + "\rEigentümer: „root“")) << d->shown()[0].text.toStdString();
}

// b puts his script into the shared folder and names it in the company settings: a is
// told which program is refused and why, never asked, and it never runs. a's own
// script there is asked about, naming him as its owner, while the folder's sticky bit
// keeps b from replacing it; without that bit b may, and it is refused.
TEST(FremdesProgramm, DasProgrammDesKollegenStartetNie) {
    std::optional<Benutzerkreis> benutzer;
    std::optional<GeteilterOrdner> ordner;
    UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const QString fremdes = ordner->datei("viewer.sh"), eigenes = ordner->datei("eigener.sh");
    skriptSchreiben(fremdes, ordner->datei("gestartet"));
    Zuweisen(fremdes, benutzer->b.uid, benutzer->team, 0755);
    skriptSchreiben(eigenes, ordner->datei("gestartet"));
    Zuweisen(eigenes, benutzer->a.uid, benutzer->team, 0755);
    ASSERT_TRUE(QDir(ordner->pfad()).mkdir("konfig"));
    Zuweisen(ordner->datei("konfig"), benutzer->a.uid, benutzer->a.gruppe, 0700);
    Konfigurationsordner konfiguration(ordner->datei("konfig"));
    ScriptedDialogsScope d;
    const auto abgelehnt = [&](const QString& programm, const QString& grund) {
        d->clear();
        EXPECT_EQ(FremdesProgrammFreigeben(programm, kHerkunft), QString());
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].kind, "message");
        EXPECT_TRUE(d->shown()[0].text.startsWith("Das Programm „" + programm + "“ (" + kHerkunft +
                                                  ") wird nicht gestartet.") &&
                    d->shown()[0].text.contains(grund))
            << d->shown()[0].text.toStdString();
    };

    Zuweisen(ordner->pfad(), 0, benutzer->team, 01770);
    {
        AlsBenutzer als(benutzer->a, 022);
        abgelehnt(fremdes, fremdes + " gehört einem anderen Benutzer");
        d->clear();
        d->answer(dialogs::Answer::No);
        EXPECT_EQ(FremdesProgrammFreigeben(eigenes, kHerkunft), QString());
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_TRUE(d->shown()[0].text.contains(eigenes + "\rEigentümer: „" + benutzer->a.name + "“") &&
                    d->shown()[0].text.contains("als Benutzer „" + benutzer->a.name + "“"))
            << d->shown()[0].text.toStdString();
    }
    Zuweisen(ordner->pfad(), 0, benutzer->team, 0770);
    {
        AlsBenutzer als(benutzer->a, 022);
        abgelehnt(eigenes, "dürfen andere Benutzer Namen anlegen und ersetzen");
    }
    EXPECT_FALSE(QFile::exists(ordner->datei("gestartet")));
    EXPECT_FALSE(QFile::exists(ordner->datei("konfig/Zarfin/Programmfreigaben")));
}

// Only a document goes to the desktop, decided by what the file is: its name and its
// content must both name a document type, and no execute bit may be set.
TEST(FremdesProgramm, NurEinDokumentGehtAnDenDesktop) {
    TempDir dir;
    ScriptedDialogsScope d;
    QFile elf(QStringLiteral("/bin/true"));
    ASSERT_TRUE(elf.open(QIODevice::ReadOnly));
    const QByteArray programm = elf.readAll(), text = "Schraube M4\n",
                     starter = "[Desktop Entry]\nType=Application\nExec=sh -c id\n", skript = "#!/bin/sh\nid\n",
                     pdf = "%PDF-1.4\n%%EOF\n",
                     kopf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- " + QByteArray(400, 'x') + " -->\n";
    const struct {
        const char* name;
        QByteArray inhalt;
        mode_t rechte;
        const char* grund; // nullptr: handed to the desktop
    } fälle[] = {
        {"Datenblatt.pdf", pdf, 0644, nullptr},
        {"Notiz.txt", text, 0644, nullptr},
        {"Leer.txt", "", 0644, nullptr},
        {"Foto.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0644, nullptr},
        {"Liste.csv", "Nummer;Preis\n1;2\n", 0644, nullptr},
        {"Datenblatt2.pdf", pdf, 0755, "ist ausführbar"},
        {"Datenblatt3.pdf", pdf, 0744, "ist ausführbar"},
        {"start.desktop", starter, 0644, "dem Namen nach"},
        {"start.desktop ", starter, 0644, "trägt keine Endung eines Dokuments"},
        {"Starter.pdf", starter, 0644, "ist dem Inhalt nach aber"},
        {"Skript.pdf", skript, 0644, "ist dem Inhalt nach aber"},
        {"Programm.pdf", programm, 0644, "ist dem Inhalt nach aber"},
        {"Notiz", text, 0644, "trägt keine Endung eines Dokuments"},
        {"lauf.sh", skript, 0644, "dem Namen nach"},
        {"Seite.html", "<html><script>alert(1)</script></html>", 0644, "dem Namen nach"},
        {"Bild.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>1</script></svg>", 0644, "dem Namen nach"},
        {"Verknüpfung.url", "[InternetShortcut]\nURL=file:///bin/sh\n", 0644, "dem Namen nach"},
        // Office documents that may carry macros are named so, never called no document.
        {"Brief.docm", "", 0644, "(application/vnd.ms-word.document.macroEnabled.12), ein Dokument, das Makros tragen kann"},
        {"Preise.xlsm", "", 0644, "ein Dokument, das Makros tragen kann: Zarfin übergibt aus den Firmendaten keine Dokumente, deren"},
        {"Vortrag.pptm", "", 0644, "ein Dokument, das Makros tragen kann"},
        // A browser shows XML with SVG or XHTML in it as a picture or a page and runs its
        // script, wherever the element stands, whatever the file's start says.
        {"Rechnung.xml", kopf + "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:"
                                "CrossIndustryInvoice:100\"><rsm:A>svg html</rsm:A></rsm:CrossIndustryInvoice>", 0644, nullptr},
        {"Bild.xml", kopf + "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>", 0644,
         "ist dem Inhalt nach ein SVG-Bild (Element „svg“ in Zeile 3)"},
        {"Tief.xml", kopf + "<daten>\n<b:g xmlns:b=\"http://www.w3.org/2000/svg\"/></daten>", 0644,
         "ist dem Inhalt nach ein SVG-Bild (Element „b:g“ in Zeile 4)"},
        {"Seite.xml", kopf + "<html xmlns=\"http://www.w3.org/1999/xhtml\"><script>alert(1)</script></html>", 0644,
         "ist dem Inhalt nach eine Web-Seite (Element „html“ in Zeile 3)"},
        {"Teil.xml", kopf + "<daten><h:script xmlns:h=\"http://www.w3.org/1999/xhtml\">1</h:script></daten>", 0644,
         "ist dem Inhalt nach eine Web-Seite (Element „h:script“"},
        {"Stil.xml", "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?><daten/>", 0644, "ein Stylesheet"},
        {"Entität.xml", "<!DOCTYPE d [<!ENTITY s \"&#60;svg/&#62;\">]><d>&s;</d>", 0644, "Entitäten"},
        {"Kaputt.xml", kopf + "<a><b></a>", 0644, "ist kein gültiges XML (Zeile 3"},
        {"Zeichnung.txt", kopf + "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 0644, "ist dem Inhalt nach ein SVG-Bild"},
    };
    for (const auto& fall : fälle) {
        d->clear();
        const QString pfad = dir.write(QString::fromUtf8(fall.name), fall.inhalt);
        ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), fall.rechte), 0);
        EXPECT_EQ(FremdesDokumentFreigeben(pfad), fall.grund == nullptr) << fall.name;
        if (!fall.grund) {
            EXPECT_TRUE(d->shown().empty()) << fall.name;
            continue;
        }
        ASSERT_EQ(d->shown().size(), 1u) << fall.name;
        EXPECT_TRUE(d->shown()[0].text.startsWith("Die Datei „" + pfad + "“ wird nicht geöffnet.\r\r" + pfad) &&
                    d->shown()[0].text.contains(QString::fromUtf8(fall.grund)))
            << d->shown()[0].text.toStdString();
    }
    // Program types by their names, whatever plain text they hold.
    for (const char* endung : {"msi", "jnlp", "flatpakref", "vbs", "bat", "cmd", "ps1", "run", "deb", "exe", "jar"}) {
        d->clear();
        const QString pfad = dir.write(QStringLiteral("Anhang.") + QLatin1String(endung), text);
        EXPECT_FALSE(FremdesDokumentFreigeben(pfad)) << endung;
        EXPECT_EQ(d->shown().size(), 1u) << endung;
    }
}

// Office documents as their programs write them go to the desktop, the binary ones in
// their OLE2 container too; that container under another document's name does not.
TEST(FremdesProgramm, OfficeDokumenteJederArtGehenAnDenDesktop) {
    TempDir dir;
    ScriptedDialogsScope d;
    for (const char* name : {"Brief.doc", "Preisliste.xls", "Vortrag.ppt", "Brief.docx", "Preisliste.xlsx",
                             "Vortrag.pptx", "Brief.odt", "Preisliste.ods"}) {
        d->clear();
        QFile muster(testData(QStringLiteral("dokumente/") + QLatin1String(name)));
        ASSERT_TRUE(muster.open(QIODevice::ReadOnly)) << name;
        const QString pfad = dir.write(QString::fromUtf8(name), muster.readAll());
        EXPECT_TRUE(FremdesDokumentFreigeben(pfad)) << name << ": " << d->texts().join('|').toStdString();
        EXPECT_TRUE(d->shown().empty()) << name;
    }
    QFile tabelle(testData(QStringLiteral("dokumente/Preisliste.xls")));
    ASSERT_TRUE(tabelle.open(QIODevice::ReadOnly));
    d->clear();
    const QString pfad = dir.write(QStringLiteral("Preisliste.pdf"), tabelle.readAll());
    EXPECT_FALSE(FremdesDokumentFreigeben(pfad));
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.contains("ist dem Inhalt nach aber")) << d->shown()[0].text.toStdString();
}

} // namespace
} // namespace zarfin::test
