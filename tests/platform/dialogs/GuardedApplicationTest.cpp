// A failure an event handler lets out reaches the guard where events are
// dispatched: logged, told once, and the program goes on with the next event.
#include "platform/dialogs/windows/GuardedApplication.h"
#include "platform/jet/JetError.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ScriptedDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <gtest/gtest.h>

namespace zarfin::dialogs {
namespace {

class Werfer : public QObject {
public:
    int ereignisse = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (++ereignisse <= 2) throw jet::JetError(6, QStringLiteral("Überlauf."));
        return true;
    }
};

TEST(GuardedApplication, EinFehlerImEreignisWirdProtokolliertGemeldetUndDasProgrammLäuftWeiter) {
    ASSERT_TRUE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance())) << "the test main runs as the program does";
    test::ScriptedDialogsScope dialoge;
    test::ErwarteteFehlerprotokollEinträge(2);
    Werfer werfer;
    werfer.setObjectName(QStringLiteral("Zahlung"));
    // Two failures in a row show one box, not box after box.
    for (int i = 0; i < 3; ++i) QCoreApplication::postEvent(&werfer, new QEvent(QEvent::User));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(werfer.ereignisse, 3) << "the event after the failures is delivered";
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, "Der Schritt konnte nicht ausgeführt werden; das Programm arbeitet weiter.\r"
                                        "Nr: 6\rBeschreibung: Überlauf.");
    const QList<errorlog::Entry> log = errorlog::entries();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].number, 6);
    EXPECT_TRUE(log[0].step.contains("Werfer") || log[0].step.contains("QObject")) << log[0].step.toStdString();
    EXPECT_TRUE(log[0].step.contains("Zahlung")) << log[0].step.toStdString();
}

// A close whose handler throws before its question, or after a step it began, is
// refused: the window stays open, told once, and a later close asks again.
class Fenster : public QWidget {
public:
    int versuche = 0;
    void closeEvent(QCloseEvent* e) override {
        if (++versuche == 1) throw jet::JetError(3021, QStringLiteral("Kein aktueller Datensatz."));
        e->accept();
    }
};

TEST(GuardedApplication, EinSchließenDessenHandlerWirftSchließtDasFensterNicht) {
    test::ScriptedDialogsScope dialoge;
    test::ErwarteteFehlerprotokollEinträge(1);
    Fenster fenster;
    fenster.show();
    EXPECT_FALSE(fenster.close());
    EXPECT_TRUE(fenster.isVisible());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.contains("Kein aktueller Datensatz.")) << dialoge->shown()[0].text.toStdString();
    EXPECT_TRUE(fenster.close());
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_EQ(dialoge->shown().size(), 1u);
}

} // namespace
} // namespace zarfin::dialogs
