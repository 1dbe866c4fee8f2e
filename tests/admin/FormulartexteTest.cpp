/*
 * Checks loading, saving and importing the form texts, which live in a single row of the table
 * Formulartexte. The admin functions do the work, while the helpers read the table with queries of
 * their own, so a fault in the load cannot hide one in the save. An empty message means success.
 * Tests that provoke an error finish by declaring how many entries they expect in the error log.
 */
#include "admin/Formulartexte.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

#include <QFile>

namespace zarfin {
namespace {

using Formulartexte = test::OffeneFirma;

qint64 zeilen() {
    jet::Recordset r = HauptDatenbank.OpenRecordset("SELECT Count(*) AS n FROM Formulartexte", jet::dbOpenSnapshot);
    return r.value("n").toLongLong();
}

// Reads the first row of the table. The marker for a missing row keeps it apart from an empty
// field, since Null and "" both come out as an empty string.
QString text(const QString& feld) {
    jet::Recordset r = HauptDatenbank.OpenRecordset("SELECT * FROM Formulartexte", jet::dbOpenSnapshot);
    return r.Eof() ? QStringLiteral("<keine Zeile>") : r.value(feld).toString();
}

// The pointer leads into the list of w, so it holds only as long as w lives and its list is not
// changed. A field that is not listed gives nullptr.
const Formulartext* finden(const FormulartexteWerte& w, const QString& feld) {
    for (const Formulartext& t : w.texte)
        if (t.feld == feld) return &t;
    return nullptr;
}

TEST_F(Formulartexte, OneRowIsKeptAndOnlyTheFormFieldsAreListed) {
    // With the row gone, the load has to create one itself before it can return any texts.
    HauptDatenbank.Execute("DELETE * FROM Formulartexte");
    std::optional<FormulartexteWerte> w = FormulartexteLaden();
    ASSERT_TRUE(w);
    EXPECT_EQ(zeilen(), 1) << "an empty table gets one row";
    for (const char* versteckt : {"Grafik", "LfdNr", "BriefBetreff", "MahnText1"})
        EXPECT_EQ(finden(*w, versteckt), nullptr) << versteckt;
    for (const Formulartext& t : w->texte) EXPECT_TRUE(FormulartextFeldSichtbar(t.feld)) << t.feld.toStdString();
    // Stops the test when the field is missing, as the following lines dereference the pointer.
    ASSERT_NE(finden(*w, "TextUSt0"), nullptr);
    EXPECT_EQ(finden(*w, "TextUSt0")->größe, 50);
    EXPECT_EQ(finden(*w, "ZeilenaufbauEinzelzeile")->größe, 0) << "a memo";
    EXPECT_EQ(finden(*w, "TextUSt0")->text, "") << "Null shows empty";

    // Upper and lower case make no difference, and the telling part may stand inside the name:
    // "ABMAHNUNG" is hidden like "Mahnung".
    const std::pair<const char*, bool> namen[] = {
        {"Steuerbrief", false}, {"ABMAHNUNG", false}, {"grafik", false}, {"Bank1", true}, {"Mahnung", false}};
    for (const auto& [name, sichtbar] : namen) EXPECT_EQ(FormulartextFeldSichtbar(name), sichtbar) << name;

    HauptDatenbank.Execute("INSERT INTO Formulartexte (LfdNr, SteuerNr) VALUES (2, 'zwei')");
    HauptDatenbank.Execute("INSERT INTO Formulartexte (LfdNr, SteuerNr) VALUES (3, 'drei')");
    // Loading also tidies up: rows 2 and 3 go, and the row created above stays with its empty tax
    // number.
    ASSERT_TRUE(FormulartexteLaden());
    EXPECT_EQ(zeilen(), 1);
    EXPECT_EQ(text("SteuerNr"), "") << "the first row stays";
}

TEST_F(Formulartexte, SavingKeepsMemosWholeCutsNothingTypedAndReportsAMissingField) {
    FormulartexteWerte w = *FormulartexteLaden();
    // Longer than the 50 characters of TextUSt0, so the save has to shorten it. The memo takes its
    // 3000 whole.
    const QString lang(80, u'x');
    for (Formulartext& t : w.texte) {
        if (t.feld == "TextUSt0") t.text = lang;
        if (t.feld == "ZeilenaufbauEinzelzeile") t.text = QString(3000, u'z');
    }
    w.logo = QByteArray("\x89PNG", 4);
    EXPECT_EQ(FormulartexteSpeichern(w), "");
    EXPECT_EQ(text("TextUSt0"), lang.left(50));
    EXPECT_EQ(text("ZeilenaufbauEinzelzeile").size(), 3000);
    EXPECT_EQ(text("LfdNr"), "1");
    EXPECT_EQ(FormulartexteLaden()->logo, w.logo);

    // Appended last and unknown to the table, so its failure must not undo the text changed at the
    // front of the list. The save reports it and stores the rest.
    w.texte << Formulartext{"GibtEsNicht", "a", 10};
    w.texte.front().text = "neu";
    const QString meldung = FormulartexteSpeichern(w);
    EXPECT_TRUE(meldung.startsWith("Fehler bei den Formulartexten!\rNr: ")) << meldung.toStdString();
    EXPECT_EQ(text(w.texte.front().feld), "neu") << "the other fields are still stored";
    test::ErwarteteFehlerprotokollEinträge(1);
}

TEST_F(Formulartexte, ImportReplacesAllTextsOrLeavesThemWithAMessage) {
    FormulartexteWerte w = *FormulartexteLaden();
    for (Formulartext& t : w.texte)
        if (t.feld == "SteuerNr") t.text = "alt";
    FormulartexteSpeichern(w);

    const QString andere = neu("O'BRIEN.MDB");
    {
        // Changed and closed in its own block, so that the import finds a finished file that is no
        // longer in use here.
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(andere);
        db.Execute("DELETE * FROM Formulartexte");
        db.Execute("INSERT INTO Formulartexte (LfdNr, SteuerNr) VALUES (1, '12/345/67890')");
        db.Close();
    }
    EXPECT_EQ(FormulartexteImportieren(andere), "") << "a path with an apostrophe is quoted";
    EXPECT_EQ(text("SteuerNr"), "12/345/67890");

    // The file exists but holds no database, so the import fails on its content and not on a
    // missing path.
    QFile kaputt(dir.file("KAPUTT.MDB"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("keine Datenbank");
    kaputt.close();
    const QString meldung = FormulartexteImportieren(dir.file("KAPUTT.MDB"));
    EXPECT_TRUE(meldung.contains("die bisherigen bleiben erhalten")) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("Beschreibung: "));
    // The number from the first import is still there, so the failed one has removed nothing.
    EXPECT_EQ(text("SteuerNr"), "12/345/67890") << "rolled back";
    test::ErwarteteFehlerprotokollEinträge(1);
}

} // namespace
} // namespace zarfin
