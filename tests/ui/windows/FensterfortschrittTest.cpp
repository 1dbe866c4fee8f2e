/*
 * Drives Fensterfortschritt against a real Qt window with an input field, a command and a stop
 * button. Keys and clicks are posted to the event queue, where they wait until melden makes a
 * pause, the run ends or the test processes events itself. The tests then look at what got
 * through: texts and queued work should, input should not, apart from a permitted request to stop.
 * Input must therefore be posted before the report that is meant to meet it.
 */
#include "ui/windows/Fensterfortschritt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace zarfin;

namespace {

struct Fenster {
    // Comes first because the widgets below take it as parent in their initialisers; as parent it
    // also deletes them.
    QWidget fenster;
    QLineEdit* eingabe = new QLineEdit(&fenster);
    QPushButton* befehl = new QPushButton("Los", &fenster);
    QPushButton* stopp = new QPushButton("Abbrechen", &fenster);
    QStringList angezeigt;
    int befehle = 0;

    Fenster() {
        auto* layout = new QVBoxLayout(&fenster);
        layout->addWidget(eingabe);
        layout->addWidget(befehl);
        layout->addWidget(stopp);
        QObject::connect(befehl, &QPushButton::clicked, [this] { ++befehle; });
        fenster.show();
        eingabe->setFocus();
        QApplication::setActiveWindow(&fenster);
    }
    Fensterfortschritt::Anzeige anzeige() {
        // The callback holds a pointer to this object, so a Fenster has to outlive the
        // Fensterfortschritt using it. The tests declare it first.
        return [this](const QString& text) { angezeigt << text; };
    }
    void tippen(int taste, const QString& text = {}) {
        // Posted, not sent, so nothing is delivered yet. The queue takes ownership of the event
        // and deletes it.
        QCoreApplication::postEvent(eingabe, new QKeyEvent(QEvent::KeyPress, taste, Qt::NoModifier, text));
        QCoreApplication::postEvent(eingabe, new QKeyEvent(QEvent::KeyRelease, taste, Qt::NoModifier, text));
    }
    static void klicken(QWidget* w) {
        const QPointF mitte = QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(mitte);
        // A button emits clicked only after both press and release inside it.
        QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, mitte, global, Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, mitte, global, Qt::LeftButton,
                                                       Qt::NoButton, Qt::NoModifier));
    }
};

} // namespace

TEST(Fensterfortschritt, ShowsTheTextRunsPendingWorkAndDropsInputDuringAndAfterTheRun) {
    Fenster f;
    bool gemalt = false;
    {
        Fensterfortschritt fortschritt(Fensterfortschritt::Abbruch::Keiner, f.anzeige());
        f.tippen(Qt::Key_A, "a");
        Fenster::klicken(f.befehl);
        // Stands for work such as repainting that has to go on during the run, queued behind the
        // input that must be dropped.
        QMetaObject::invokeMethod(&f.fenster, [&] { gemalt = true; }, Qt::QueuedConnection);
        fortschritt.melden("Artikel 1 von 3");
        EXPECT_TRUE(gemalt);
        EXPECT_EQ(f.angezeigt, QStringList{"Artikel 1 von 3"});

        // Escape is a key like any other where the run cannot be stopped.
        f.tippen(Qt::Key_Escape);
        f.tippen(Qt::Key_B, "b");
        fortschritt.melden();
        EXPECT_FALSE(fortschritt.abbruchGewünscht());
        // Typed after the last report: the end of the run drops it as well.
        f.tippen(Qt::Key_C, "c");
    }
    // Delivers whatever outlived the run; a key or click left in the queue would show up in the
    // checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.eingabe->text(), "");
    EXPECT_EQ(f.befehle, 0);
}

TEST(Fensterfortschritt, ReportsPerRecordPauseOnlyNowAndThen) {
    Fenster f;
    Fensterfortschritt fortschritt(Fensterfortschritt::Abbruch::Keiner, f.anzeige());
    fortschritt.melden("Satz 1");
    int läufe = 0;
    QMetaObject::invokeMethod(&f.fenster, [&] { ++läufe; }, Qt::QueuedConnection);
    for (int i = 2; i <= 1000; ++i) fortschritt.melden("Satz " + QString::number(i));
    // The first report counts too, so at most two of the 999 that follow may reach the display.
    // This relies on the loop taking far less time than that many pauses would need.
    EXPECT_LE(f.angezeigt.size(), 3);
    EXPECT_LE(läufe, 1);
}

TEST(Fensterfortschritt, EscapeOrTheStopButtonAsksToStopWhereCancellingIsOffered) {
    {
        Fenster f;
        Fensterfortschritt fortschritt(Fensterfortschritt::Abbruch::Escape, f.anzeige());
        fortschritt.melden("Import läuft");
        EXPECT_FALSE(fortschritt.abbruchGewünscht());
        // Escape is noticed only in a pause, and the first report has just used one up, hence the
        // wait before the second.
        f.tippen(Qt::Key_Escape);
        std::this_thread::sleep_for(std::chrono::milliseconds(60)); // the next pause is due
        fortschritt.melden();
        EXPECT_TRUE(fortschritt.abbruchGewünscht());
    }
    {
        Fenster f;
        Fensterfortschritt fortschritt(Fensterfortschritt::Abbruch::Keiner, f.anzeige());
        // Only clicks on this button count as a request to stop; the one on the command button
        // posted before it is dropped as usual.
        fortschritt.abbruchKnopf(f.stopp);
        Fenster::klicken(f.befehl);
        Fenster::klicken(f.stopp);
        fortschritt.melden("Suche läuft");
        EXPECT_TRUE(fortschritt.abbruchGewünscht());
        EXPECT_EQ(f.befehle, 0);
    }
}
