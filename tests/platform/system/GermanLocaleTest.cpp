/*
 * Checks which locale the program runs under for a given system locale, and that Qt then formats
 * dates, numbers, key names and dialog texts in German. The second test changes the default locale
 * of the whole process through installGermanLocale() and reads all its results from there.
 */
#include "platform/system/GermanLocale.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zarfin::system;

// CTest runs the tests under LC_ALL=C; the test main sets up the locale as the program does.
TEST(GermanLocale, GermanUnlessTheSystemSpeaksGermanAlready) {
    // A German system locale keeps its country, so de_AT stays de_AT, while fr_FR falls back to
    // de_DE.
    const struct {
        const char* system;
        const char* program;
    } fälle[] = {{"C", "de_DE"}, {"en_US", "de_DE"}, {"fr_FR", "de_DE"},
                 {"de_DE", "de_DE"}, {"de_AT", "de_AT"}, {"de_CH", "de_CH"}};
    for (const auto& f : fälle)
        EXPECT_EQ(programLocale(QLocale(QString::fromLatin1(f.system))).name(), QString::fromLatin1(f.program)) << f.system;
}

TEST(GermanLocale, DatesNumbersAndQtTextsAreGermanUnderTheCLocale) {
    // On a German system the checks below could pass without the installation.
    ASSERT_EQ(QLocale::system().language(), QLocale::C);
    ASSERT_TRUE(installGermanLocale());
    EXPECT_EQ(QDate(2026, 12, 13).toString(shortDateFormat()), "13.12.2026");
    EXPECT_EQ(QLocale().toString(1234.56, 'f', 2), "1.234,56");
    EXPECT_EQ(QKeySequence("Ctrl+Shift+B").toString(QKeySequence::NativeText), "Strg+Umschalt+B");

    QMessageBox frage(QMessageBox::Question, "Titel", "Text", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList knöpfe;
    for (QAbstractButton* b : frage.buttons())
        knöpfe << b->text().remove('&');
    // The order of the buttons depends on the platform's layout, so only their texts are compared.
    knöpfe.sort();
    EXPECT_EQ(knöpfe, QStringList({"Abbrechen", "Ja", "Nein"}));

    QFileDialog dateien(nullptr, "Datenbank öffnen", QString(), "Zarfin-Datenbanken (*.MDB)");
    // A native dialog would have no Qt labels and buttons to search.
    dateien.setOption(QFileDialog::DontUseNativeDialog);
    QStringList texte;
    for (QLabel* l : dateien.findChildren<QLabel*>())
        texte << l->text();
    for (QPushButton* b : dateien.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        texte << b->text().remove('&');
    EXPECT_TRUE(texte.contains("Suchen in:")) << texte.join('|').toStdString();
    EXPECT_TRUE(texte.contains("Abbrechen")) << texte.join('|').toStdString();
}
