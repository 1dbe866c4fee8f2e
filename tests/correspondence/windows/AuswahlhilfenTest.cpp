/*
 * Checks the selection helpers that return their choice through a QString reference: placeholder
 * popups, the e-mail address picker and the text block picker. Each test arranges the user's
 * answer before the call, a popup entry through klicke or a search list handler through
 * SuchlisteSetzen. Afterwards it reads the reference and the messages recorded in d. Starting
 * values such as "alt" show whether a helper empties its argument or leaves it alone.
 */
#include "ui/windows/Auswahlhilfen.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "shell/windows/MDIForm1.h"
#include "support/OffeneFirma.h"
#include "support/PopupKlick.h"

#include <gtest/gtest.h>

namespace zarfin::test {
namespace {

struct Auswahlhilfen : OffeneFirma {
    std::unique_ptr<MDIForm1> haupt;
    QStringList popupTexte;
    void klicke(const QString& text) { ImPopupWählen(text, popupTexte); }
    void SetUp() override {
        OffeneFirma::SetUp();
        haupt = std::make_unique<MDIForm1>();
    }
    // The handlers set by the tests capture their locals by reference, so the handler is cleared
    // here before anything can call it again. The window goes before the base class closes down,
    // the reverse of SetUp.
    void TearDown() override {
        SuchlisteSetzen({});
        haupt.reset();
        OffeneFirma::TearDown();
    }
};

TEST_F(Auswahlhilfen, PopupsGebenDenGewähltenPlatzhalter) {
    // The braces hold the part after "->" with its spaces removed, so "Mon/Jahr - 1" becomes
    // "{Mon/Jahr-1}". "Abbruch" and an empty choice both overwrite "alt" with an empty string.
    const struct {
        bool mitKunde, nurText, mitDatum;
        QString eintrag, ergebnis;
    } fälle[] = {
        {true, false, true, "Kunden.Suchname", "{Kunden.Suchname}"},
        {true, false, true, "Zeitvariable Vorgangsdatum -> Mon/Jahr - 1", "{Mon/Jahr-1}"},
        {false, true, true, "Zeitvariable Vorgangsdatum -> Jahr -1", "{Jahr-1}"},
        {true, false, true, "Abbruch", ""},
        {true, false, true, "", ""},
    };
    for (const auto& f : fälle) {
        QString ergebnis = "alt";
        klicke(f.eintrag);
        StammdatenVariableEinfuegen(nullptr, f.mitKunde, ergebnis, f.nurText, f.mitDatum, false);
        EXPECT_EQ(ergebnis, f.ergebnis) << f.eintrag.toStdString();
        EXPECT_TRUE(popupTexte.contains("Stammdaten-Variable einfügen"));
    }

    QString ergebnis;
    klicke("Formulartexte.ZeilenaufbauEinzelzeile");
    AllgemeineVariableEinfuegen(ergebnis);
    EXPECT_EQ(ergebnis, "{Formulartexte.ZeilenaufbauEinzelzeile}");
    EXPECT_TRUE(popupTexte.contains("Allgemeine Variable einfügen"));
}

TEST_F(Auswahlhilfen, EMailAdresseAusDerSuchliste) {
    QString adresse = "alt";
    EMailAdressenAuswaehlen(QFont(), adresse);
    EXPECT_EQ(adresse, "");
    EXPECT_TRUE(d->showed("Es wurden keine einzufügenden EMail-Adressen aus den Kundendaten ermittelt!"));

    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES ('10001', 'Erster', 'eins@firma.de')");
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES ('10002', 'Zweiter', 'zwei@firma.de')");
    d->clear();
    SuchlisteAnfrage gefragt;
    bool abbrechen = false;
    // Plays the user: a bookmark picks that row and nullopt cancels. Because abbrechen is captured
    // by reference, setting it later changes the answer without a new handler.
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        gefragt = a;
        if (abbrechen) return std::nullopt;
        jet::Recordset satz = a.RecSet;
        satz.FindFirst("OPKontoNr = '10002'");
        return satz.Bookmark();
    });
    EMailAdressenAuswaehlen(QFont(), adresse);
    EXPECT_EQ(adresse, "zwei@firma.de");
    EXPECT_TRUE(d->shown().empty());
    EXPECT_EQ(gefragt.Suchfeld, "OPKontoNr");
    EXPECT_EQ(gefragt.SQLText, "SELECT * FROM Kunden");
    EXPECT_EQ(gefragt.AufrufSuchVorgabe, "Trim('' + Btx) <> ''");
    EXPECT_EQ(gefragt.Videofeld, "Suchname");
    EXPECT_EQ(gefragt.StammArt, 2);
    // gefragt was copied while the list was open, yet it reports closed here, so the copy follows
    // the state of the picker's recordset.
    EXPECT_FALSE(gefragt.RecSet.isOpen()) << "the picker closes its recordset";

    abbrechen = true;
    EMailAdressenAuswaehlen(QFont(), adresse);
    EXPECT_EQ(adresse, "");
}

TEST_F(Auswahlhilfen, TextbausteinNurAusGewähltemBaustein) {
    QString text, betreff = "bleibt";
    int gefragt = 0;
    // This handler always cancels, so the test covers only when the list is opened and what it is
    // asked for.
    SuchlisteSetzen([&](const SuchlisteAnfrage& a) -> std::optional<QByteArray> {
        ++gefragt;
        EXPECT_EQ(a.SQLText, "SELECT * FROM Textbausteine");
        EXPECT_EQ(a.AufrufSuchVorgabe, "Textart = 'E'");
        EXPECT_EQ(a.StammArt, 4);
        return std::nullopt;
    });
    EMailTextbausteinAuswaehlen(QFont(), text, betreff);
    EXPECT_EQ(gefragt, 0) << "no text blocks: no list and no message";
    EXPECT_TRUE(d->shown().empty());

    HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('M1', 'E', 'Angebot\\\\Anbei')");
    EMailTextbausteinAuswaehlen(QFont(), text, betreff);
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(text, "");
    // Unlike the address picker, a cancelled text block leaves the subject as it was.
    EXPECT_EQ(betreff, "bleibt");
}

} // namespace
} // namespace zarfin::test
