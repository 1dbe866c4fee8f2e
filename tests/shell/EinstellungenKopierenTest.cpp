/*
 * Checks two commands that rewrite tables of the open company: one copies settings and form texts
 * from another database file, the other empties the settings. The tests queue the answers to the
 * dialogs, run the command on the open target and then read the files back through connections of
 * their own. Both commands take a guard that can refuse before anything changes, though at
 * different points: the copy asks it before its first dialog, the reset after the user's Yes.
 */
#include "shell/EinstellungenKopieren.h"

#include "core/KernDienste.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "support/Einstellungsdatei.h"
#include "support/OffeneFirma.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zarfin;
using dialogs::Answer;

namespace {

struct EinstellungenKopieren : test::Firmenordner {
    QString ziel, quelle;
    int wächterAufrufe = 0;
    bool wächterErlaubt = true;
    std::function<bool(long)> wächter = [this](long) {
        ++wächterAufrufe;
        return wächterErlaubt;
    };

    void SetUp() override {
        Firmenordner::SetUp();
        ziel = neu("ZIEL.MDB");
        // The apostrophe would end a quoted path early in SQL that did not double it, so a copy
        // from this file also tests the quoting.
        quelle = neu("QUELLE'S.MDB");
        test::EinstellungInDatei(ziel, "Firma", "Ziel GmbH");
        // A key the source lacks: it tells a replaced table, where it is gone, from a merged one,
        // where it would stay.
        test::EinstellungInDatei(ziel, "NurImZiel", "1");
        test::EinstellungInDatei(quelle, "Firma", "Quelle KG");
        formulartext(ziel, "Ziel-Fuß");
        formulartext(quelle, "Quelle-Fuß");
        KernDiensteEinrichten();
        DatenbankPfad = ziel;
        DatenbankÖffnen(false);
        ASSERT_TRUE(HauptDatenbank.isOpen());
    }
    static QString formulartextFeld(jet::Database& db) { return db.TableDefs()["Formulartexte"].Fields()[1].Name(); }
    static void formulartext(const QString& pfad, const QString& text) {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        // Without a WHERE this sets the text in each row there is; an empty table would stay
        // empty, and formulartextIn would then return a null string.
        db.Execute("UPDATE Formulartexte SET [" + formulartextFeld(db) + "] = ?", jet::dbFailOnError, {text});
        db.Close();
    }
    static QString formulartextIn(const QString& pfad) {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        jet::Recordset rs = db.OpenRecordset("SELECT [" + formulartextFeld(db) + "] FROM Formulartexte", jet::dbOpenSnapshot);
        const QString wert = rs.Eof() ? QString() : rs.value(formulartextFeld(db)).toString();
        rs.Close();
        db.Close();
        return wert;
    }
    // Queues the replies in the order the command asks: source file, confirmation, settings, form
    // texts. After a No the last two questions do not come, so nothing is queued for them; a reply
    // left over would fail the pendingReplies check.
    void bisZurFrage(Answer kopieren, Answer einstellungen, Answer formulartexte) {
        d->answerText(quelle);
        d->answer(kopieren);
        if (kopieren == Answer::Yes) {
            d->answer(einstellungen);
            d->answer(formulartexte);
        }
    }
};

TEST_F(EinstellungenKopieren, CopiesTheChosenTablesWholeAndReopens) {
    struct Fall { Answer einstellungen, formulartexte; QString firma, nurImZiel, fuß; };
    const Fall fälle[] = {
        {Answer::Yes, Answer::No, "Quelle KG", "", "Ziel-Fuß"},
        {Answer::No, Answer::Yes, "Ziel GmbH", "1", "Quelle-Fuß"},
        {Answer::No, Answer::No, "Ziel GmbH", "1", "Ziel-Fuß"},
    };
    for (const Fall& f : fälle) {
        // The address comparison is false only for the first case, which uses the files of the
        // fixture's own SetUp. Later cases can remove theirs because the pass before closed the
        // company.
        if (&f != fälle) { // each case on fresh files
            for (const QString& datei : {ziel, quelle}) QFile::remove(datei);
            SetUp();
        }
        bisZurFrage(Answer::Yes, f.einstellungen, f.formulartexte);
        EinstellungenAusDatenbankKopieren(wächter);
        DatenbankSchließen();
        EXPECT_EQ(test::EinstellungImDatei(ziel, "Firma"), f.firma);
        EXPECT_EQ(test::EinstellungImDatei(ziel, "NurImZiel"), f.nurImZiel);
        EXPECT_EQ(formulartextIn(ziel), f.fuß);
        EXPECT_EQ(wächterAufrufe, 1);
        EXPECT_EQ(d->pendingReplies(), 0u);
        EXPECT_TRUE(d->shown()[1].text.startsWith("Möchten Sie für die aktuelle Datenbank:\n\n" + ziel));
        wächterAufrufe = 0;
        d->clear();
    }
}

TEST_F(EinstellungenKopieren, AFailedInsertKeepsTheOldRowsAndSaysWhy) {
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(quelle);
    // The source gets a column the target lacks, so its rows do not fit. The old rows found at the
    // end show that the failed copy left the target's table whole.
    jet::Field extra = db.TableDefs()["Einstellungen"].CreateField("Fremd", jet::dbText, 10);
    db.TableDefs()["Einstellungen"].Fields().Append(extra);
    db.Close();
    d->answerText(quelle);
    d->answer(Answer::Yes);
    d->answer(Answer::Yes); // the error ends the command before the form texts are asked
    EinstellungenAusDatenbankKopieren(wächter);
    // Source file, confirmation, settings question and the error: four dialogs.
    ASSERT_EQ(d->shown().size(), 4u);
    EXPECT_TRUE(d->shown()[3].text.startsWith("Beim Kopieren der Einstellungen ist ein Fehler aufgetreten!\nNr: "));
    EXPECT_TRUE(HauptDatenbank.isOpen()) << "no reopening after an error";
    DatenbankSchließen();
    EXPECT_EQ(test::EinstellungImDatei(ziel, "Firma"), "Ziel GmbH");
    EXPECT_EQ(test::EinstellungImDatei(ziel, "NurImZiel"), "1");
}

TEST_F(EinstellungenKopieren, NothingChangesBeforeTheFirstYes) {
    wächterErlaubt = false;
    EinstellungenAusDatenbankKopieren(wächter);
    EXPECT_TRUE(d->shown().empty()) << "the guard refused";
    wächterErlaubt = true;
    bisZurFrage(Answer::No, Answer::No, Answer::No);
    EinstellungenAusDatenbankKopieren(wächter);
    EXPECT_EQ(d->pendingReplies(), 0u);
    DatenbankSchließen();
    EXPECT_EQ(test::EinstellungImDatei(ziel, "Firma"), "Ziel GmbH");
}

TEST_F(EinstellungenKopieren, ResetEmptiesTheSettingsOnlyAfterTheGuard) {
    bool passwortRichtig = false;
    auto passwort = [&] { return passwortRichtig; };

    BenutzerverwaltungAktiv = true;
    GrundeinstellungVornehmen(passwort, wächter);
    EXPECT_TRUE(d->showed("Bei eingeschalteter Benutzerverwaltung ist diese Funktion gesperrt."));
    BenutzerverwaltungAktiv = false;

    GrundeinstellungVornehmen(passwort, wächter); // wrong options password: nothing asked
    passwortRichtig = true;
    d->answer(Answer::No);
    GrundeinstellungVornehmen(passwort, wächter);
    // Zero after three calls: the user administration lock, the wrong password and the No each end
    // the command before the guard is reached.
    EXPECT_EQ(wächterAufrufe, 0);
    wächterErlaubt = false;
    d->answer(Answer::Yes);
    GrundeinstellungVornehmen(passwort, wächter);
    EXPECT_EQ(wächterAufrufe, 1);
    EXPECT_EQ(test::EinstellungImDatei(ziel, "Firma"), "Ziel GmbH") << "the guard refused";

    wächterErlaubt = true;
    d->answer(Answer::Yes);
    GrundeinstellungVornehmen(passwort, wächter);
    EXPECT_TRUE(HauptDatenbank.isOpen());
    DatenbankSchließen();
    EXPECT_EQ(test::EinstellungImDatei(ziel, "NurImZiel"), "");
    EXPECT_EQ(formulartextIn(ziel), "Ziel-Fuß") << "form texts stay";
}

} // namespace
