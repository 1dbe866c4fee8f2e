// A failure an event handler lets out reaches the guard where events are
// dispatched: logged, told once, and the program goes on with the next event.
#include "platform/dialogs/windows/GuardedApplication.h"
#include "platform/jet/JetError.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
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

} // namespace
} // namespace zarfin::dialogs
