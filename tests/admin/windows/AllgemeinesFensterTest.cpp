/*
 * Drives the general settings dialog OptAllg through its own widgets, looked up by type and object
 * name, and checks what reaches the shared program state and when. A dialog built on the main
 * window picks up the current state; Commask(1), the OK button, writes changes back, while
 * Commask(0) and reject() leave without taking them. Replies to message boxes and choosers are
 * queued before the click that needs them, and what was shown is read back afterwards. Some tests
 * set global settings or register commands, so the order of steps inside a test matters.
 */
#include "admin/windows/OptAllgFixture.h"

#include "admin/windows/AdminBefehle.h"
#include "core/Benutzer.h"
#include "core/Einstellungen.h"
#include "core/Passwort.h"
#include "core/PasswortHash.h"
#include "core/windows/PasswortEingabe.h"
#include "platform/bars/Bar.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "ui/Befehlsregister.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace zarfin::test {
namespace {

using Seite = OptAllgFixture;

// Opens the dialog twice. The second one is built after the first is destroyed, so its ticked
// Check1_1 must come from the hidden band and not from a leftover widget.
TEST_F(Seite, OkHidesTheStatusBandAndLocksTheGlobalToolsAtOnce) {
    bars::Bar& bar = haupt->ActiveBar21;
    bars::Band* msb = bar.band("msb");
    ASSERT_NE(msb, nullptr);
    ASSERT_TRUE(msb->visible);
    bars::Tool* ändern = bar.band("miStammdaten")->tool("miGlobalesÄndern");
    ASSERT_NE(ändern, nullptr);
    // Band and tool must both be on beforehand; otherwise the later checks for hidden and disabled
    // could pass without the dialog doing anything.
    ASSERT_TRUE(ändern->enabled);
    {
        OptAllg f(haupt.get());
        EXPECT_FALSE(kind<QCheckBox>(f, "Check1_1")->isChecked());
        kind<QCheckBox>(f, "Check1_1")->setChecked(true);
        kind<QCheckBox>(f, "Check1_16")->setChecked(true);
        f.Commask(1)->click();
    }
    EXPECT_FALSE(msb->visible);
    EXPECT_TRUE(GlobaleFunktionenSperre);
    EXPECT_FALSE(ändern->enabled);
    EXPECT_FALSE(bar.band("miStammdaten")->tool("miGlobalesLöschen")->enabled);

    // One tool is hidden by hand, so the last tool check passes only if showing the band also
    // turns its tools back on.
    msb->tools.front().visible = false;
    {
        OptAllg f(haupt.get());
        EXPECT_TRUE(kind<QCheckBox>(f, "Check1_1")->isChecked()) << "the band is hidden";
        kind<QCheckBox>(f, "Check1_1")->setChecked(false);
        kind<QCheckBox>(f, "Check1_16")->setChecked(false);
        f.Commask(1)->click();
    }
    EXPECT_TRUE(msb->visible);
    EXPECT_TRUE(msb->tools.front().visible) << "a shown band shows all its tools";
    EXPECT_TRUE(ändern->enabled);
}

TEST_F(Seite, FontsAreChosenOnCopiesOfferedInWholePointsAndTakenOnlyByOk) {
    // Half sizes make the rounding visible, and halves go to the even number: 9.5 and 10.5 are
    // both offered as 10, while a chosen 11.5 is taken as 12. The labels still show the unrounded
    // 9,5 and 10,5.
    BildschirmSchrift = {"DejaVu Sans", 9.5, false};
    SymbolleistenSchrift = {"DejaVu Sans", 10.5, false};
    {
        OptAllg f(haupt.get());
        EXPECT_EQ(kind<QLabel>(f, "SchriftBS")->text(), "DejaVu Sans 9,5 pt");
        d->answerFont(dialogs::FontChoice{"DejaVu Serif", 11.5, false, false});
        f.Commask(2)->click();
        EXPECT_EQ(d->shown().back().text, "DejaVu Sans 10") << "9.5 offered as 10";
        EXPECT_EQ(kind<QLabel>(f, "SchriftBS")->text(), "DejaVu Serif 12 pt");
        EXPECT_EQ(kind<QLabel>(f, "SchriftBS")->font().family(), QFont("DejaVu Serif").family());
        // An empty answer stands for a cancelled chooser, so the label must keep its old text.
        d->answerFont(std::nullopt);
        QTest::mouseDClick(kind<QLabel>(f, "SchriftIcon"), Qt::LeftButton);
        EXPECT_EQ(d->shown().back().text, "DejaVu Sans 10") << "a double click presses its button; 10.5 offered as 10";
        EXPECT_EQ(kind<QLabel>(f, "SchriftIcon")->text(), "DejaVu Sans 10,5 pt") << "cancelled";
        f.Commask(0)->click();
    }
    EXPECT_EQ(BildschirmSchrift.name, "DejaVu Sans") << "Abbruch leaves the shared font";
    {
        OptAllg f(haupt.get());
        d->answerFont(dialogs::FontChoice{"DejaVu Serif", 11.5, false, false});
        f.Commask(3)->click();
        f.Commask(1)->click();
    }
    EXPECT_EQ(SymbolleistenSchrift.name, "DejaVu Serif");
    EXPECT_EQ(SymbolleistenSchrift.punkte, 12);
    EXPECT_EQ(haupt->ActiveBar21.fontFamily, "DejaVu Serif") << "the main toolbar takes it at once";
    // The second dialog was closed with OK too, yet this font keeps 9.5: a font that was not
    // chosen is not rounded on the way through.
    EXPECT_EQ(BildschirmSchrift.punkte, 9.5);
}

TEST_F(Seite, UsersButtonFollowsTheBoxAndTheAdministrator) {
    {
        OptAllg f(haupt.get());
        QCheckBox* verwaltung = kind<QCheckBox>(f, "Check1_0");
        EXPECT_TRUE(verwaltung->isEnabled());
        EXPECT_FALSE(f.Commask(8)->isEnabled());
        verwaltung->click();
        EXPECT_TRUE(f.Commask(8)->isEnabled());
        verwaltung->click();
        EXPECT_FALSE(f.Commask(8)->isEnabled());
        f.reject();
    }
    // Both globals are set before the dialog is built, because box and button take their state
    // from them. With user management on and no administrator logged in, the box is ticked but
    // locked, and the button stays off despite the tick.
    BenutzerverwaltungAktiv = true;
    AdministratorAngemeldet = false;
    OptAllg f(haupt.get());
    EXPECT_TRUE(kind<QCheckBox>(f, "Check1_0")->isChecked());
    EXPECT_FALSE(kind<QCheckBox>(f, "Check1_0")->isEnabled());
    EXPECT_FALSE(f.Commask(8)->isEnabled());
    f.reject();
}

TEST_F(Seite, SwitchingUserManagementOnIsFollowedByTheLogin) {
    Benutzerdaten admin = BenutzerdatenLesen(BenutzerAdministrator);
    admin.Passwort = PasswortHashBilden("Chef");
    BenutzerdatenSpeichern(BenutzerAdministrator, admin);
    AdminBefehleRegistrieren();
    // Answers the modal windows as they come: the settings first, then the login.
    bool anmeldung = false;
    // The command below blocks until its modal windows are closed, so the test acts from this
    // timer, which keeps firing inside their event loops. The flag it sets is declared earlier and
    // therefore outlives it.
    QTimer antworten;
    QObject::connect(&antworten, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* f = qobject_cast<OptAllg*>(modal); f && f->isVisible()) {
            kind<QCheckBox>(*f, "Check1_0")->setChecked(true);
            f->Commask(1)->click();
        } else if (auto* login = qobject_cast<passwort*>(modal)) {
            anmeldung = true;
            // The login is turned down here, and the checks below expect user management to stay
            // on all the same.
            login->done(QDialog::Rejected);
        }
    });
    antworten.start(10);
    ASSERT_TRUE(BefehlAusführen("AllgemeineEinstellungen", {}));
    EXPECT_TRUE(anmeldung);
    EXPECT_TRUE(BenutzerverwaltungAktiv);
    EXPECT_EQ(EinstellungLesen("FormZustand"), "1");
    // An empty function takes the handler out again, so that the command does not carry over into
    // later tests.
    BefehlRegistrieren("AllgemeineEinstellungen", {});
}

TEST_F(Seite, PasswordsAreMaskedNeverShownAndRemovedOnlyAfterAsking) {
    // Password number 1 belongs to the widgets ending in _3, so the two numberings must not be
    // mixed up.
    ASSERT_TRUE(PasswortSpeichern(1, "Alt"));
    OptAllg f(haupt.get());
    zeigen(f);
    QLineEdit* feld = kind<QLineEdit>(f, "MskText_3");
    QLineEdit* wiederholung = kind<QLineEdit>(f, "Wiederholung_3");
    EXPECT_EQ(feld->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(feld->text().isEmpty());
    EXPECT_TRUE(kind<QPushButton>(f, "Entfernen_3")->isEnabled());
    EXPECT_FALSE(kind<QPushButton>(f, "Entfernen_4")->isEnabled()) << "no options password stored";

    QTest::keyClicks(feld, "Neu");
    // Swapped letters make the two entries differ. OK must then save nothing: the old password
    // still matches, and the focus goes back to the first field.
    QTest::keyClicks(wiederholung, "Nue");
    f.Commask(1)->click();
    EXPECT_TRUE(f.isVisible()) << "a typing error keeps the dialog open";
    EXPECT_TRUE(d->showed("stimmen nicht überein"));
    EXPECT_TRUE(PasswortPrüfen(1, "Alt"));
    EXPECT_EQ(QApplication::focusWidget(), feld);

    // No keeps the password; Yes deletes it without waiting for OK, and the button is disabled
    // because nothing is left to remove.
    d->answer(dialogs::Answer::No);
    kind<QPushButton>(f, "Entfernen_3")->click();
    EXPECT_TRUE(PasswortVorhanden(1));
    d->answer(dialogs::Answer::Yes);
    kind<QPushButton>(f, "Entfernen_3")->click();
    EXPECT_FALSE(PasswortVorhanden(1)) << "removed at once";
    EXPECT_FALSE(kind<QPushButton>(f, "Entfernen_3")->isEnabled());

    // Only the repeat is typed anew. This passes only if "Neu" is still in the password field and
    // the wrong "Nue" no longer counts.
    QTest::keyClicks(wiederholung, "Neu");
    f.Commask(1)->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(PasswortPrüfen(1, "Neu"));
    EXPECT_FALSE(PasswortVorhanden(2));
}

TEST_F(Seite, TheZebraBoxSwitchesTheDialogsGridsAtOnce) {
    OhneZebramuster = true;
    OptAllg f(haupt.get());
    auto* info = kind<grid::TDBGrid>(f, "TDBGrid1_1");
    EXPECT_TRUE(info->columnSet().alternatingRows) << "the dialog's grids open as designed";
    QCheckBox* zebra = kind<QCheckBox>(f, "Check1_23");
    ASSERT_TRUE(zebra->isChecked());
    // The box means "without stripes": the first click unticks it and the stripes stay on, the
    // second ticks it and they disappear.
    zebra->click();
    EXPECT_TRUE(info->columnSet().alternatingRows);
    zebra->click();
    EXPECT_FALSE(info->columnSet().alternatingRows);
    f.reject();
    EXPECT_TRUE(OhneZebramuster);
}

TEST_F(Seite, EInvoiceSettingsAreCalledWithKindZero) {
    QList<Befehlsaufruf> aufrufe;
    // The handler writes into a local list, so it has to be taken out before that list is
    // destroyed. The empty registration below does this and also sets up the case of a command
    // without a handler.
    BefehlRegistrieren("ERg", [&aufrufe](const Befehlsaufruf& a) { aufrufe << a; });
    OptAllg f(haupt.get());
    f.Commask(16)->click();
    ASSERT_EQ(aufrufe.size(), 1);
    EXPECT_EQ(aufrufe[0].argument, 0);
    BefehlRegistrieren("ERg", {});
    f.Commask(16)->click();
    EXPECT_TRUE(d->showed("Einstellungen E-Rechnung")) << "not available until the e-invoice dialog is there";
    f.reject();
}

TEST_F(Seite, TheCalendarFollowsTheReportGroup) {
    OptAllg f(haupt.get());
    zeigen(f);
    auto* gruppe = kind<QGroupBox>(f, "VSElastic1_15");
    // A font larger than the group's present one shows that the calendar follows later changes and
    // not just the state at opening.
    QFont größer = gruppe->font();
    größer.setPointSize(größer.pointSize() + 3);
    gruppe->setFont(größer);
    f.resize(f.width() + 100, f.height());
    QCoreApplication::processEvents();
    auto* datum = kind<input::TDBDate>(f, "Reportdatum");
    EXPECT_EQ(datum->calendarFont().pointSize(), größer.pointSize());
    // Adding 0.5 before the cut to int rounds to the nearest pixel: a field 103 wide gives 123.6
    // and so 124.
    EXPECT_EQ(datum->calendarSize(), QSize(int(datum->width() * 1.2 + 0.5), datum->height() * 6));
    f.reject();
}

// Enter from the page tabs goes through the page's controls before it reaches
// OK, which it would press: the buttons come last in the tab order.
TEST_F(Seite, EnterReachesThePageControlsBeforeTheButtons) {
    OptAllg f(haupt.get());
    zeigen(f);
    QCoreApplication::processEvents();
    QStringList besucht;
    // Six steps are the limit, so a focus that never reaches a check box cannot loop forever. The
    // loop also ends if Enter closes the dialog.
    for (int i = 0; i < 6 && f.isVisible(); ++i) {
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr);
        besucht << fokus->objectName();
        // Leaving before the key is sent keeps the focus on the check box for the final check.
        if (qobject_cast<QCheckBox*>(fokus)) break;
        QTest::keyClick(fokus, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(f.isVisible()) << besucht.join(", ").toStdString();
    EXPECT_FALSE(besucht.contains("Commask_1")) << besucht.join(", ").toStdString();
    EXPECT_TRUE(qobject_cast<QCheckBox*>(QApplication::focusWidget())) << besucht.join(", ").toStdString();
    f.reject();
}

// The storage folder's choice names the area in its title and says in its
// description which folder was set before; the frame then shows old and new.
TEST_F(Seite, TheStorageFolderChoiceSaysWhichFolderWasSetBefore) {
    OptAllg f(haupt.get());
    QLabel* ort = kind<QLabel>(f, "Speicherort_0");
    ASSERT_NE(ort, nullptr);
    // Copied first, because the choice rewrites the label and the checks below need the earlier
    // folder.
    const QString alt = ort->text();
    d->answerText(QStringLiteral("/neu/ordner"));
    kind<QPushButton>(f, "Command1_4")->click();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].kind, "folder");
    EXPECT_FALSE(d->shown()[0].title.contains("Alte Einstellung")) << d->shown()[0].title.toStdString();
    EXPECT_TRUE(d->shown()[0].title.startsWith("Speicherort ")) << d->shown()[0].title.toStdString();
    EXPECT_EQ(d->shown()[0].description, "Alte Einstellung: " + alt);
    EXPECT_EQ(ort->text(), "Alt: " + alt + "\nNeu: /neu/ordner/");
    f.reject();
}

} // namespace
} // namespace zarfin::test
