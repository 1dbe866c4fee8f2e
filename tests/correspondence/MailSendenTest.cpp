// Sending from the composer without its window: the serial address list, the
// "mailto:" link, the mail-module sequence on a recording module, and mails
// over a local SMTP server (a transaction's mail with copies and article
// files, one mail per person, one CC mail to a list, a refused send).
#include "core/Geheimnis.h"
#include "core/Ini.h"
#include "correspondence/EMailKonto.h"
#include "correspondence/MailSenden.h"
#include "correspondence/Mailtext.h"
#include "correspondence/Textvariablen.h"
#include "database/Fortschritt.h"
#include "database/KundeFinden.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/system/OwnFolder.h"
#include "support/Namenstausch.h"
#include "support/OffeneFirma.h"
#include "support/SmtpEmpfang.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace zarfin {
namespace {

struct MailSenden : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
        // Five persons; two of them without an address.
        const QList<std::pair<const char*, const char*>> personen{
            {"Anfang GmbH", ""}, {"Berger", "berger@example.com"}, {"Clausen", ""}, {"Dorn", "dorn@example.com"}, {"Ende", ""}};
        int nr = 10001;
        for (const auto& [name, adresse] : personen)
            HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES (?, ?, ?)", jet::dbFailOnError,
                                   {QString::number(nr++), QString::fromUtf8(name), QString::fromUtf8(adresse)});
    }
    jet::Recordset personen(const QString& bedingung = "TRUE") {
        return HauptDatenbank.OpenRecordset("SELECT * FROM Kunden WHERE " + bedingung + " ORDER BY OPKontoNr",
                                            jet::dbOpenDynaset);
    }
    void smtpEinrichten(int port) {
        IniSchreiben("EMail", "SMTPServer", "127.0.0.1");
        IniSchreiben("EMail", "SMTPPort", port);
        IniSchreiben("EMail", "Absender", "buero@example.com");
    }
};

TEST_F(MailSenden, SerialAddressList) {
    jet::Recordset daten = personen();
    // Rows without an address before the first add nothing, after it an empty entry.
    EXPECT_EQ(SerienAdressenEintragen(daten, {}, ","), "berger@example.com,,dorn@example.com,");
    EXPECT_TRUE(daten.Eof()) << "the list stays past its end";
    EXPECT_EQ(SerienAdressenEintragen(daten, {}, ";"), "berger@example.com;;dorn@example.com;");

    // Selective: the marked rows in the order of their bookmarks (element 0 unused).
    QList<QByteArray> marken{{}};
    daten.MoveFirst();
    daten.Move(3);
    marken << daten.Bookmark();
    daten.MoveFirst();
    marken << daten.Bookmark();
    daten.Move(1);
    marken << daten.Bookmark();
    EXPECT_EQ(SerienAdressenEintragen(daten, {true, marken}, ";"), "dorn@example.com;;berger@example.com");
    EXPECT_EQ(SerienAdressenEintragen(daten, {true, {}}, ";"), "") << "selective with nothing marked";
    EXPECT_EQ(SerienAdressenEintragen(daten, {true, {{}}}, ";"), "");
}

TEST(Mailto, LinkAndItsEncoding) {
    const QString nbsp(QChar(160));
    const struct {
        EMailNachricht mail;
        bool sonderzeichen;
        QString link;
    } fälle[] = {
        {{"a@example.com", {}, {}, {}, {}, {}}, false, "mailto:a@example.com"},
        {{{}, {}, {}, "Hallo", {}, {}}, false, "mailto:?Subject=Hallo"},
        // Parameter order CC, BCC, Subject, Body; the separators of a list stay.
        {{{}, "a@x.de,b@x.de;c@x.de", "d@x.de", "S", "T", {}}, false,
         "mailto:?CC=a@x.de,b@x.de;c@x.de&BCC=d@x.de&Subject=S&Body=T"},
        {{"a@x.de", {}, {}, "A & B", "Zeile\r\nzwei", {}}, false, "mailto:a@x.de?Subject=A %26 B&Body=Zeile%0D%0Azwei"},
        {{"a@x.de", {}, {}, "Grüße", "Grüße", {}}, false, "mailto:a@x.de?Subject=Grüße&Body=Grüße"},
        {{"a@x.de", {}, {}, "Grüße", "5 €", {}}, true, "mailto:a@x.de?Subject=Gr%FC%DFe&Body=5 %80"},
        // "#" would end the link at a fragment and "%41" would arrive as "A".
        {{"a@x.de", {}, {}, "Nr. #12", "100%41", {}}, false, "mailto:a@x.de?Subject=Nr. %2312&Body=100%2541"},
        {{"a@x.de", {}, {}, {}, "a" + nbsp + "b", {}}, true, "mailto:a@x.de?Body=a%A0b"},
        {{"a@x.de", {}, {}, {}, "a" + nbsp + "b", {}}, false, "mailto:a@x.de?Body=a" + nbsp + "b"},
        // No value adds a field of its own: the recipient is encoded as the others are.
        {{"a@x.de?attach=/home/a/private.txt", {}, {}, "S", {}, {}}, false, "mailto:a@x.de%3Fattach=/home/a/private.txt?Subject=S"},
        {{"a@x.de", "b@x.de&attach=/p", {}, "Wie geht's?", "\"x\"", {}}, false,
         "mailto:a@x.de?CC=b@x.de%26attach=/p&Subject=Wie geht's%3F&Body=%22x%22"},
    };
    for (const auto& f : fälle) EXPECT_EQ(MailtoLink(f.mail, f.sonderzeichen), f.link) << f.link.toStdString();

    EXPECT_EQ(MailtoLinkKodieren("ü ß € ~\t", true), "%FC %DF %80 ~%09");
    EXPECT_EQ(MailtoLinkKodieren("   ", true), "   ");

    int geöffnet = 0;
    QString link;
    auto shell = [&](int ergebnis) {
        return [&, ergebnis](const QString& l) {
            ++geöffnet;
            link = l;
            return ergebnis;
        };
    };
    const EMailNachricht an{"a@x.de", {}, {}, {}, {}, {}};
    EXPECT_TRUE(MailtoAufrufen(an, "mailto:a@x.de", shell(42)).istErledigt());
    EXPECT_EQ(link, "mailto:a@x.de");
    const Ergebnis keinProgramm = MailtoAufrufen(an, "mailto:a@x.de", shell(31));
    EXPECT_TRUE(keinProgramm.istFehlgeschlagen());
    EXPECT_EQ(keinProgramm.grund(), "Es gibt keine Assoziierung mit einem Email-Programm.");
    EXPECT_TRUE(MailtoAufrufen({}, "mailto:", shell(5)).grund().startsWith("Zugriff wurde verweigert."));
    EXPECT_EQ(geöffnet, 3);
}

TEST_F(MailSenden, BlanksOfTheTextBecomeNoBreakSpacesAndTheAddressesMoveInSerialModes) {
    jet::Recordset daten = personen("OPKontoNr = '10002'");
    EMailEingaben e{"a@x.de;b@x.de", "Hallo {Kunden.Suchname}", "Guten Tag {Kunden.Suchname}"};
    e.Art = 600;
    e.LeerzeichenErsetzen = true;
    EMailNachricht m = MailBauen(e, daten);
    EXPECT_EQ(m.An, "a@x.de;b@x.de");
    EXPECT_EQ(m.Betreff, "Hallo Berger");
    EXPECT_EQ(m.Text, QString("Guten Tag Berger").replace(' ', QChar(160)));
    EXPECT_EQ(m.Dateianhänge, "") << "only a transaction's mail has attachments";

    e.LeerzeichenErsetzen = false;
    e.Serie = SerienArt::UnsichtbarBCC;
    m = MailBauen(e, daten);
    EXPECT_EQ(m.An, "");
    EXPECT_EQ(m.BCC, "a@x.de;b@x.de");
    // One mail to the list: its fields' placeholders reach it as written.
    EXPECT_EQ(m.Betreff, "Hallo {Kunden.Suchname}");
    EXPECT_FALSE(daten.Eof()) << "the caller's row stays";
}

// Every call of the module in order.
struct Aufnahme : mail::Mailmodul {
    QStringList aufrufe;
    long job = 7;
    Ergebnis antwort = Ergebnis::erledigt();
    long jobÖffnen() override {
        aufrufe << "öffnen";
        return job;
    }
    void optionSetzen(long j, const QString& s, const QString& w) override {
        aufrufe << QString("%1 %2=%3").arg(j).arg(s, w);
    }
    Ergebnis senden(long j, const mail::Prüfung& prüfung) override {
        aufrufe << QString("%1 senden%2").arg(j).arg(prüfung ? " mit Dialog" : "");
        return antwort;
    }
    void jobSchließen(long j) override { aufrufe << QString("%1 schließen").arg(j); }
};

TEST(Mailmodul, OptionsInTheirOrder) {
    Aufnahme modul;
    const EMailNachricht mail{"a@x.de", "c@x.de", "b@x.de", "Grüße & mehr", "Text ü", "/tmp/a.pdf\t/tmp/b.pdf"};
    EXPECT_TRUE(MailmodulSenden(modul, mail, "SMTP", [](mail::Message&) { return true; }).istErledigt());
    EXPECT_EQ(modul.aufrufe, (QStringList{"öffnen", "7 Export.Mail.To=a@x.de", "7 Export.Mail.CC=c@x.de",
                                          "7 Export.Mail.BCC=b@x.de", "7 Export.Mail.Subject=Grüße & mehr",
                                          "7 Export.Mail.Body=Text ü", "7 Export.Mail.AttachmentList=/tmp/a.pdf\t/tmp/b.pdf",
                                          "7 Export.Mail.Provider=SMTP", "7 senden mit Dialog", "7 schließen"}));

    // Empty values are set all the same, but no attachment list and no provider.
    modul.aufrufe.clear();
    modul.antwort = Ergebnis::fehlgeschlagen("weg", "550");
    const Ergebnis e = MailmodulSenden(modul, {{}, {}, {}, "Grüße", {}, {}}, {}, {});
    EXPECT_TRUE(e.istFehlgeschlagen()) << "the module's failure reaches the caller";
    EXPECT_EQ(modul.aufrufe, (QStringList{"öffnen", "7 Export.Mail.To=", "7 Export.Mail.CC=", "7 Export.Mail.BCC=",
                                          "7 Export.Mail.Subject=Grüße", "7 Export.Mail.Body=", "7 senden", "7 schließen"}));

    modul.aufrufe.clear();
    modul.job = 0;
    const Ergebnis ohneJob = MailmodulSenden(modul, mail, {}, {});
    EXPECT_EQ(ohneJob.grund(), "Fehler beim Initialisieren der EMail-Funktion!");
    EXPECT_EQ(modul.aufrufe, QStringList{"öffnen"});
}

TEST_F(MailSenden, TransactionMailWithCopiesAndArticleFilesOverSmtp) {
    test::SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    smtpEinrichten(server.port());
    const QString blatt = dir.write("blatt.txt", "Datenblatt");
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Variofeld2, Variofeld3) VALUES ('A1', ?, ?)", jet::dbFailOnError,
                           {blatt, dir.file("fehlt.txt")});
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum) "
                           "VALUES (5, 'R', 'R-5', '10002', #12-14-2026#)",
                           jet::dbFailOnError);
    for (int nr : {1, 2})
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr) VALUES (5, ?, 'A', 'A1')",
                               jet::dbFailOnError, {nr});
    ASSERT_TRUE(KundeFinden("10002"));
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = 5", jet::dbOpenDynaset);

    EMailEingaben e{"kunde@example.com", "Rechnung {Vorgang.IdentNr}", "Sehr geehrte {Kunden.Suchname}"};
    e.Art = 3;
    e.AnhangFeld = 2;
    EMailNachricht mail = MailBauen(e, vorgang);
    EXPECT_EQ(mail.Dateianhänge, blatt) << "two lines of one article name the file once";
    mail.CC = "chef@example.com";
    mail.BCC = "archiv@example.com";
    mail::SmtpMailmodul modul(EMailKonto);
    const Ergebnis ergebnis = MailmodulSenden(modul, mail, "SMTP", {});
    ASSERT_TRUE(ergebnis.istErledigt()) << ergebnis.meldung().toStdString();
    const auto post = server.nachrichten();
    ASSERT_EQ(post.size(), 1);
    EXPECT_EQ(post[0].empfänger, (QStringList{"kunde@example.com", "chef@example.com", "archiv@example.com"}));
    EXPECT_EQ(post[0].betreff, "Rechnung R-5");
    EXPECT_EQ(post[0].text.trimmed(), "Sehr geehrte Berger");
    ASSERT_EQ(post[0].anhänge.size(), 1);
    EXPECT_TRUE(post[0].anhänge[0].endsWith("blatt.txt"));

    // No attachment field chosen, or one naming no existing file: none.
    e.AnhangFeld = 0;
    EXPECT_EQ(MailBauen(e, vorgang).Dateianhänge, "");
    e.AnhangFeld = 3;
    EXPECT_EQ(MailBauen(e, vorgang).Dateianhänge, "");

    // A refused send is a failure with libcurl's text, never a success.
    IniSchreiben("EMail", "SMTPPort", 1);
    const Ergebnis abgelehnt = MailmodulSenden(modul, mail, "SMTP", {});
    ASSERT_TRUE(abgelehnt.istFehlgeschlagen());
    EXPECT_FALSE(abgelehnt.detail().isEmpty());
    EXPECT_EQ(server.nachrichten().size(), 1);
    // The review can stop a mail: cancelled, nothing sent.
    IniSchreiben("EMail", "SMTPPort", server.port());
    EXPECT_TRUE(MailmodulSenden(modul, mail, {}, [](mail::Message&) { return false; }).istAbgebrochen());
    EXPECT_EQ(server.nachrichten().size(), 1);
}

// b may change the company file and puts the path of a's private file, of his link to
// it and of a file that everybody may read in a folder of a's that nobody else may
// enter (what a umask of 022 makes in a private home) into articles of a document:
// a's mail of it goes without them, and a learns which files and why; the files that each who may change the company file
// may read go along. The composer's own attachment that is b's link stops the mail.
TEST_F(MailSenden, ArticleFilesGoOnlyWhereTheCompanyFilesWritersMayReadThem) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> geteilt;
    test::UnixbenutzerOderÜberspringen(benutzer, geteilt);
    if (IsSkipped()) return;
    test::SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    smtpEinrichten(server.port());
    test::Zuweisen(firma, benutzer->a.uid, benutzer->team, 0660);
    const test::Opferdatei privat(benutzer->a);
    const QString team = geteilt->datei("team.txt"), alle = geteilt->datei("alle.txt"), verweis = geteilt->datei("verweis.txt");
    for (const QString& datei : {team, alle}) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("Datenblatt") == 10);
    }
    test::Zuweisen(team, benutzer->a.uid, benutzer->team, 0640);
    test::Zuweisen(alle, benutzer->a.uid, benutzer->a.gruppe, 0644);
    test::Verknüpfen(benutzer->b, verweis, privat.pfad());
    const QString eigenerOrdner = geteilt->datei("a-privat"), imOrdner = eigenerOrdner + "/notizen.txt";
    ASSERT_TRUE(QDir().mkdir(eigenerOrdner));
    {
        QFile f(imOrdner);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("Notizen") == 7);
    }
    test::Zuweisen(eigenerOrdner, benutzer->a.uid, benutzer->a.gruppe, 0700);
    test::Zuweisen(imOrdner, benutzer->a.uid, benutzer->a.gruppe, 0644);
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (5, 'R', 'R-5', '10002')",
                           jet::dbFailOnError);
    int zeile = 0;
    for (const QString& datei : {privat.pfad(), team, alle, verweis, imOrdner}) {
        const QString artikel = "A" + QString::number(++zeile);
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Variofeld2) VALUES (?, ?)", jet::dbFailOnError, {artikel, datei});
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr) VALUES (5, ?, 'A', ?)",
                               jet::dbFailOnError, {zeile, artikel});
    }
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = 5", jet::dbOpenDynaset);
    EMailEingaben e{"kunde@example.com", "Rechnung", "Anbei"};
    e.Art = 3;
    e.AnhangFeld = 2;
    const EMailNachricht mail = MailBauen(e, vorgang);
    QStringList anhänge = mail.Dateianhänge.split('\t');
    anhänge.sort();
    EXPECT_EQ(anhänge, (QStringList{alle, team}));
    ASSERT_EQ(d->shown().size(), 1u);
    const QString meldung = d->shown()[0].text;
    EXPECT_TRUE(meldung.startsWith("Diese Dateianhänge aus den Artikeldaten werden nicht mitgesendet:")) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("Der Benutzer „zarfin_b“ darf die Firmendatei ändern, die Datei " + privat.pfad() +
                                 " aber nicht lesen (sie gehört dem Benutzer „zarfin_a“ und der Gruppe „zarfin_a“ mit den "
                                 "Rechten rw-------)."))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.contains(verweis + " ist eine symbolische Verknüpfung auf „" + privat.pfad() + "“ (Eigentümer „zarfin_b“"))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("Der Benutzer „zarfin_b“ darf die Firmendatei ändern, den Ordner " + eigenerOrdner +
                                 " auf dem Weg zur Datei " + imOrdner + " aber nicht durchsuchen (er gehört dem Benutzer "
                                 "„zarfin_a“ und der Gruppe „zarfin_a“ mit den Rechten rwx------)."))
        << meldung.toStdString();

    mail::SmtpMailmodul modul(EMailKonto);
    const Ergebnis ergebnis = MailmodulSenden(modul, mail, "SMTP", {});
    ASSERT_TRUE(ergebnis.istErledigt()) << ergebnis.meldung().toStdString();
    ASSERT_EQ(server.nachrichten().size(), 1);
    EXPECT_EQ(server.nachrichten()[0].anhänge.size(), 2);

    const Ergebnis verweigert = MailmodulSenden(modul, {"kunde@example.com", {}, {}, "Test", "Text", verweis}, "SMTP", {});
    ASSERT_TRUE(verweigert.istFehlgeschlagen());
    EXPECT_TRUE(verweigert.grund().startsWith("Ein Dateianhang wird nicht gelesen: " + verweis +
                                              " ist eine symbolische Verknüpfung auf „" + privat.pfad()))
        << verweigert.grund().toStdString();
    const auto post = server.nachrichten();
    ASSERT_EQ(post.size(), 1);
    for (const QString& anhang : post[0].anhänge) {
        QFile f(anhang);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "Datenblatt");
    }
    EXPECT_TRUE(privat.unverändert());
}

// A customer's address is a colleague's word: an entry that is not one mail address
// ("--attach" and a's private file after a ";", or a quote or "=" that would end or
// extend the "to='…'" value a mail program's command line carries it in) stops the mail
// on every way, named, before anything reaches a server, xdg-email or the link; and what
// does go to xdg-email goes as the values of its options, never where it looks for one.
TEST_F(MailSenden, ARecipientThatIsNotOneAddressStopsTheMailOnEveryWay) {
    const struct {
        const char* adresse;
        bool eine;
    } adressen[] = {
        {"kunde@example.org", true},
        {"Müller GmbH <info@müller.example>", true},
        {"\"Müller, Hans\" <h.mueller+rechnung@example.org>", true},
        {"--attach", false},
        {"-x@example.org", false},
        {"/home/a/private.txt", false},
        {"kunde@example.org?attach=/home/a/private.txt", false},
        {"kunde@example.org --attach /x", false},
        {"mailto:kunde@example.org", false},
        {"kunde@@example.org", false},
        {"x'@a.b", false},
        {"attachment='/home/a/private.txt'@x.y", false},
        {"x=y@a.b", false},
        {"x`id`@a.b", false},
        {"\"x\"@a.b", false},
        {"O'Brien <ob@a.b>", false},
        {"\"Hans \\\" x\" <h@a.b>", false},
        {"Name = x <h@a.b>", false},
        {"Name <x@a.b> <h@a.b>", false},
    };
    for (const auto& a : adressen) EXPECT_EQ(mail::isOneAddress(QString::fromUtf8(a.adresse)), a.eine) << a.adresse;

    const QString programm = dir.write("bin/xdg-email", "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\" >> \"$AUFZEICHNUNG\"; done\n");
    ASSERT_TRUE(QFile::setPermissions(programm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray pfad = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.file("bin")) + ":" + pfad);
    qputenv("AUFZEICHNUNG", QFile::encodeName(dir.file("aufzeichnung.txt")));
    test::SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    smtpEinrichten(server.port());
    const QString privat = dir.write("private.txt", "geheim");
    const struct {
        QString an, genannt;
    } böse[] = {
        {"kunde@example.org;--attach;" + privat, "„--attach“, „" + privat + "“ sind keine E-Mail-Adressen."},
        {"x'@a.b", "„x'@a.b“ ist keine E-Mail-Adresse."},
        {"kunde@example.org, attachment='" + privat + "'@x.y",
         "„attachment='" + privat + "'@x.y“ ist keine E-Mail-Adresse."},
        {"x=y@a.b", "„x=y@a.b“ ist keine E-Mail-Adresse."},
        {"Max `id` <max@a.b>", "„Max `id` <max@a.b>“ ist keine E-Mail-Adresse."},
    };
    mail::SmtpMailmodul modul(EMailKonto);
    for (const auto& [an, genannt] : böse) {
        const EMailNachricht mail{an, {}, {}, "Rechnung", "Anbei", {}};
        for (const char* provider : {"SMTP", "MSMAPI"}) {
            const Ergebnis e = MailmodulSenden(modul, mail, provider, {});
            ASSERT_TRUE(e.istFehlgeschlagen()) << provider;
            EXPECT_TRUE(e.grund().startsWith(genannt)) << e.grund().toStdString();
        }
        int geöffnet = 0;
        const Ergebnis link = MailtoAufrufen(mail, MailtoLink(mail, false), [&](const QString&) { return ++geöffnet, 42; });
        EXPECT_TRUE(link.grund().startsWith(genannt)) << link.grund().toStdString();
        EXPECT_EQ(geöffnet, 0);
        // The same entry as the sender the account names.
        IniSchreiben("EMail", "Absender", an);
        const Ergebnis absender = MailmodulSenden(modul, {"kunde@example.org", {}, {}, "Test", "Text", {}}, "SMTP", {});
        EXPECT_TRUE(absender.grund().startsWith("Die Absenderadresse „" + an + "“ ist keine E-Mail-Adresse."))
            << absender.grund().toStdString();
        IniSchreiben("EMail", "Absender", "buero@example.com");
    }
    EXPECT_FALSE(QFile::exists(dir.file("aufzeichnung.txt"))) << "xdg-email was started";
    EXPECT_TRUE(server.nachrichten().isEmpty());

    // Texts that look like its options reach xdg-email as values.
    const Ergebnis gut =
        MailmodulSenden(modul, {"kunde@example.org", "--attach", {}, "--attach", "--bcc", {}}, "MSMAPI", {});
    EXPECT_TRUE(gut.grund().startsWith("„--attach“ ist keine E-Mail-Adresse.")) << "a copy's recipient counts as well";
    ASSERT_TRUE(MailmodulSenden(modul, {"kunde@example.org", {}, {}, "--attach", "--bcc", {}}, "MSMAPI", {}).istErledigt());
    ASSERT_TRUE(
        MailmodulSenden(modul, {"\"Müller, Hans\" <h.mueller@example.org>", {}, {}, {}, {}, {}}, "MSMAPI", {}).istErledigt());
    qputenv("PATH", pfad);
    EXPECT_EQ(QString::fromLocal8Bit(dir.read("aufzeichnung.txt")).split('\n', Qt::SkipEmptyParts),
              (QStringList{"--utf8", "--subject", "--attach", "--body", "--bcc", "--to", "kunde@example.org", "--utf8",
                           "--to", "\"Müller, Hans\" <h.mueller@example.org>"}));
}

// The desktop mail program reads its attachments by name whenever it likes: it gets
// copies, in a folder that no other user may change, of what stood there when the
// mail was handed over.
TEST_F(MailSenden, TheMailProgramGetsCopiesOfTheAttachments) {
    const QString programm = dir.write("bin/xdg-email", "#!/bin/sh\n"
                                                        "while [ $# -gt 0 ]; do\n"
                                                        "  [ \"$1\" = --attach ] && printf '%s\\n' \"$2\" >> \"$AUFZEICHNUNG\"\n"
                                                        "  shift\n"
                                                        "done\n");
    ASSERT_TRUE(QFile::setPermissions(programm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray pfad = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.file("bin")) + ":" + pfad);
    qputenv("AUFZEICHNUNG", QFile::encodeName(dir.file("aufzeichnung.txt")));
    const QString blatt = dir.write("blatt.txt", "Datenblatt");
    // Copies handed over days ago are removed at the next hand-over, recent ones stay.
    QString warum;
    const QString eigen = system::ownFolder(&warum) + "/";
    const QString alt = eigen + "Anhaenge-testalt", jung = eigen + "Anhaenge-testjung";
    for (const QString& ordner : {alt, jung}) {
        ASSERT_TRUE(QDir().mkpath(ordner + "/1"));
        QFile f(ordner + "/1/blatt.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const timespec vorZweiTagen[2]{{::time(nullptr) - 2 * 86400, 0}, {::time(nullptr) - 2 * 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(alt).constData(), vorZweiTagen, 0), 0);
    mail::SmtpMailmodul modul(EMailKonto);
    const Ergebnis übergeben = MailmodulSenden(modul, {"kunde@example.com", {}, {}, "Test", "Text", blatt}, "MSMAPI", {});
    qputenv("PATH", pfad);
    ASSERT_TRUE(übergeben.istErledigt()) << übergeben.meldung().toStdString();
    const QStringList kopien = QString::fromLocal8Bit(dir.read("aufzeichnung.txt")).split('\n', Qt::SkipEmptyParts);
    EXPECT_FALSE(QFileInfo::exists(alt));
    EXPECT_TRUE(QFileInfo::exists(jung + "/1/blatt.txt"));
    QDir(jung).removeRecursively();
    ASSERT_EQ(kopien.size(), 1);
    ASSERT_TRUE(kopien[0].startsWith(eigen + "Anhaenge-")) << kopien[0].toStdString() << warum.toStdString();
    EXPECT_EQ(QFileInfo(kopien[0]).fileName(), "blatt.txt");
    EXPECT_EQ(system::changeableByOthers(kopien[0]), "");
    dir.write("blatt.txt", "geändert");
    QFile kopie(kopien[0]);
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopie.readAll(), "Datenblatt");
    // The copies' folder of this test, and nothing else.
    QDir(eigen + kopien[0].mid(eigen.size()).section(u'/', 0, 0)).removeRecursively();
}

// What a mail carries over SMTP as written: umlauts as they are, a long
// subject as encoded words of at most 75 characters on lines of at most 78, a
// file name outside ASCII in RFC 2231's form (in sections where it is long),
// the text's line ends as CR LF
// (not an encoded bare LF); a refused recipient is named and nobody gets the mail.
TEST_F(MailSenden, TheMailGoesAsWrittenOverSmtp) {
    test::SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    smtpEinrichten(server.port());
    const QString betreff = QString::fromUtf8("Rechnung R-2026-0815 für Müller & Söhne GmbH, Größenänderung "
                                              "der Lieferung vom 14.12.2026 – bitte prüfen Sie die Übersicht");
    const QString text = QString::fromUtf8("Sehr geehrte Frau Müller,\n\nanbei die Übersicht über Größe und Maße.\r\nGrüße");
    const QString kurz = dir.write(QString::fromUtf8("Maße.txt"), "Maße");
    const QString lang = dir.write(QString::fromUtf8("Datenblatt für die Größenänderung der Lieferung "
                                                     "vom 14.12.2026 – Übersicht aller Maße.txt"), "Übersicht");
    const QString schlicht = dir.write("blatt.txt", "Blatt");
    mail::SmtpMailmodul modul(EMailKonto);
    const EMailNachricht mail{"kunde@example.com", {}, {}, betreff, text, kurz + '\t' + lang + '\t' + schlicht};
    const Ergebnis ergebnis = MailmodulSenden(modul, mail, "SMTP", {});
    ASSERT_TRUE(ergebnis.istErledigt()) << ergebnis.meldung().toStdString();
    const auto post = server.nachrichten();
    ASSERT_EQ(post.size(), 1);
    EXPECT_EQ(post[0].betreff, betreff);
    EXPECT_EQ(post[0].text.trimmed(), QString(text).replace("\r\n", "\n").replace("\n", "\r\n"));
    QStringList namen;
    for (const QString& a : post[0].anhänge) namen << QFileInfo(a).fileName();
    EXPECT_EQ(namen, (QStringList{QFileInfo(lang).fileName(), QFileInfo(kurz).fileName(), "blatt.txt"}));

    const QByteArray roh = post[0].roh;
    const qsizetype kopfEnde = roh.indexOf("\r\n\r\n");
    ASSERT_GT(kopfEnde, 0);
    for (const QByteArray& zeile : roh.split('\n'))
        if (zeile.contains("=?") || zeile.contains("filename")) {
            EXPECT_LE(zeile.size(), 79) << zeile.toStdString(); // 78 and CR
        }
    const QRegularExpression wort(QStringLiteral("=\\?[^?]+\\?[BbQq]\\?[^?]*\\?="));
    int wörter = 0;
    for (auto treffer = wort.globalMatch(QString::fromLatin1(roh.left(kopfEnde))); treffer.hasNext(); ++wörter)
        EXPECT_LE(treffer.next().capturedLength(), 75);
    EXPECT_GT(wörter, 2) << "the subject goes as several encoded words";
    EXPECT_FALSE(QRegularExpression(QStringLiteral("[^\\r]\\n")).match(QString::fromLatin1(roh)).hasMatch())
        << "every line of the message ends in CR LF";
    EXPECT_FALSE(roh.contains("=0A")) << "no line end of the text is encoded";
    EXPECT_TRUE(roh.contains("filename*=UTF-8''Ma%C3%9Fe.txt")) << roh.toStdString();
    EXPECT_FALSE(roh.contains("Ma\xC3\x9F" "e")) << "no raw UTF-8 in a header";

    // A refused recipient is named; the mail goes to nobody, also not to the others.
    const Ergebnis abgelehnt =
        MailmodulSenden(modul, {"kunde@example.com; abgelehnt@example.com", {}, {}, "Test", "Text", {}}, "SMTP", {});
    ASSERT_TRUE(abgelehnt.istFehlgeschlagen());
    EXPECT_EQ(abgelehnt.grund(), "Der SMTP-Server 127.0.0.1 hat den Empfänger abgelehnt@example.com abgelehnt. "
                                 "Bitte prüfen Sie die Adresse; die E-Mail wurde an niemanden gesendet.");
    EXPECT_EQ(abgelehnt.detail(), "550 5.1.1 Postfach unbekannt");
    EXPECT_EQ(server.nachrichten().size(), 1);
}

// The program encodes attachments itself, a large piece at a time: every size arrives
// byte for byte, in base64 lines of 76 characters, where a piece or a line ends too.
TEST_F(MailSenden, AttachmentsArriveWholeWhateverTheirSize) {
    test::SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    smtpEinrichten(server.port());
    const int größen[] = {0, 1, 56, 57, 58, 57 * 1024 - 1, 57 * 1024, 57 * 1024 + 1, 300001};
    QStringList pfade;
    QList<QByteArray> inhalte;
    for (const int größe : größen) {
        QByteArray inhalt(größe, Qt::Uninitialized);
        for (int i = 0; i < größe; ++i) inhalt[i] = char((i * 7919 + größe) % 251);
        inhalte << inhalt;
        pfade << dir.write("anhang" + QString::number(größe) + ".bin", inhalt);
    }
    mail::SmtpMailmodul modul(EMailKonto);
    const Ergebnis ergebnis =
        MailmodulSenden(modul, {"kunde@example.com", {}, {}, "Anlagen", "Text", pfade.join('\t')}, "SMTP", {});
    ASSERT_TRUE(ergebnis.istErledigt()) << ergebnis.meldung().toStdString();
    const auto post = server.nachrichten();
    ASSERT_EQ(post.size(), 1);
    QHash<QString, QByteArray> angekommen;
    for (const QString& a : post[0].anhänge) {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a.toStdString();
        angekommen.insert(QFileInfo(a).fileName(), f.readAll());
    }
    for (qsizetype i = 0; i < pfade.size(); ++i)
        EXPECT_EQ(angekommen.value(QFileInfo(pfade[i]).fileName()), inhalte[i]) << größen[i];
    const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/=]+\r$"));
    for (const QByteArray& zeile : post[0].roh.split('\n'))
        if (base64.match(QString::fromLatin1(zeile)).hasMatch()) {
            EXPECT_LE(zeile.size(), 77) << zeile.toStdString();
        }
}

// A recipient written with a display name reaches the server by the address
// alone ("RCPT TO:<info@example.org>"), to, copy, blind copy and sender alike;
// the header keeps the names, outside ASCII as encoded words, a comma of a
// quoted name within it. A refused one is named by its whole address.
TEST_F(MailSenden, DisplayNamesStayInTheHeaderTheEnvelopeTakesTheAddress) {
    test::SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    smtpEinrichten(server.port());
    IniSchreiben("EMail", "Absender", QString::fromUtf8("Büro Schmidt <buero@example.com>"));
    mail::SmtpMailmodul modul(EMailKonto);
    const EMailNachricht mail{QString::fromUtf8("Müller GmbH <info@example.org>; Becker & Co. KG <becker@example.org>"),
                              "\"Meier, Hans\" <hans@example.org>", "Archiv <archiv@example.org>", "Rechnung", "Text",
                              {}};
    const Ergebnis ergebnis = MailmodulSenden(modul, mail, "SMTP", {});
    ASSERT_TRUE(ergebnis.istErledigt()) << ergebnis.meldung().toStdString();
    const auto post = server.nachrichten();
    ASSERT_EQ(post.size(), 1);
    EXPECT_EQ(post[0].empfänger, (QStringList{"info@example.org", "becker@example.org", "hans@example.org",
                                              "archiv@example.org"}));
    EXPECT_EQ(post[0].umschlagAbsender, "buero@example.com");
    EXPECT_EQ(post[0].an, QString::fromUtf8("Müller GmbH <info@example.org>, \"Becker & Co. KG\" <becker@example.org>"));
    EXPECT_EQ(post[0].kopie, "\"Meier, Hans\" <hans@example.org>");
    EXPECT_EQ(post[0].von, QString::fromUtf8("Büro Schmidt <buero@example.com>"));
    const QByteArray kopf = post[0].roh.left(post[0].roh.indexOf("\r\n\r\n"));
    EXPECT_FALSE(kopf.contains("archiv")) << "a blind copy stays out of the header";
    EXPECT_FALSE(kopf.contains("M\xC3\xBC")) << "no raw UTF-8 in a header";

    const Ergebnis abgelehnt = MailmodulSenden(
        modul, {QString::fromUtf8("Müller GmbH <abgelehnt@example.org>"), {}, {}, "Test", "Text", {}}, "SMTP", {});
    ASSERT_TRUE(abgelehnt.istFehlgeschlagen());
    EXPECT_EQ(abgelehnt.grund(), "Der SMTP-Server 127.0.0.1 hat den Empfänger abgelehnt@example.org abgelehnt. "
                                 "Bitte prüfen Sie die Adresse; die E-Mail wurde an niemanden gesendet.");
    EXPECT_EQ(server.nachrichten().size(), 1);
}

TEST_F(MailSenden, OneMailPerPersonAndOneCcMailToTheList) {
    test::SmtpEmpfang server(dir.file("smtp"));
    ASSERT_GT(server.port(), 0);
    smtpEinrichten(server.port());
    mail::SmtpMailmodul modul(EMailKonto);
    jet::Recordset daten = personen("OPKontoNr <= '10003'");
    EMailEingaben e{{}, "Hallo {Kunden.Suchname}", "Liebe {Kunden.Suchname}, am {Allgemeines.AusgabeReportDatum}"};
    e.Art = 600;
    ReportDatum = QDate(2026, 12, 14);

    e.Serie = SerienArt::Einzeln;
    QList<Ergebnis> ergebnisse;
    EinzelnSenden(
        daten, {}, OhneFortschritt(),
        [&](const QString& an) {
            e.An = an;
            return MailmodulSenden(modul, MailBauen(e, daten), {}, {});
        },
        [&](const Ergebnis& r) { ergebnisse << r; });
    // Three persons: the two without an address fail each on their own, Berger's goes out.
    ASSERT_EQ(ergebnisse.size(), 3);
    EXPECT_TRUE(ergebnisse[0].istFehlgeschlagen());
    EXPECT_TRUE(ergebnisse[1].istErledigt());
    EXPECT_TRUE(ergebnisse[2].istFehlgeschlagen());
    ASSERT_EQ(server.nachrichten().size(), 1);
    EXPECT_EQ(server.nachrichten()[0].empfänger, QStringList{"berger@example.com"});
    EXPECT_EQ(server.nachrichten()[0].betreff, "Hallo Berger");
    EXPECT_EQ(server.nachrichten()[0].text.trimmed(), "Liebe Berger, am 14.12.2026");

    // One mail per person with two addresses: each gets its own name.
    jet::Recordset zwei = personen("BTX <> ''");
    ergebnisse.clear();
    EinzelnSenden(
        zwei, {}, OhneFortschritt(),
        [&](const QString& an) {
            e.An = an;
            return MailmodulSenden(modul, MailBauen(e, zwei), {}, {});
        },
        [&](const Ergebnis& r) { ergebnisse << r; });
    ASSERT_EQ(server.nachrichten().size(), 3);
    EXPECT_EQ(server.nachrichten()[2].empfänger, QStringList{"dorn@example.com"});
    EXPECT_EQ(server.nachrichten()[2].betreff, "Hallo Dorn");

    // CC: one mail with the list; the list's placeholders as written, the report date filled.
    e.Serie = SerienArt::SichtbarCC;
    zwei.MoveFirst();
    e.An = SerienAdressenEintragen(zwei, {}, ",");
    zwei.MoveFirst();
    const Ergebnis cc = MailmodulSenden(modul, MailBauen(e, zwei), {}, {});
    ASSERT_TRUE(cc.istErledigt()) << cc.meldung().toStdString();
    ASSERT_EQ(server.nachrichten().size(), 4);
    EXPECT_EQ(server.nachrichten()[3].empfänger, (QStringList{"berger@example.com", "dorn@example.com"}));
    EXPECT_EQ(server.nachrichten()[3].betreff, "Hallo {Kunden.Suchname}");
    EXPECT_EQ(server.nachrichten()[3].text.trimmed(), "Liebe {Kunden.Suchname}, am 14.12.2026");

    // Selective with nothing marked sends nothing.
    ergebnisse.clear();
    EinzelnSenden(zwei, {true, {}}, OhneFortschritt(), [&](const QString&) { return Ergebnis::erledigt(); },
                  [&](const Ergebnis& r) { ergebnisse << r; });
    EXPECT_TRUE(ergebnisse.isEmpty());
}

} // namespace
} // namespace zarfin
