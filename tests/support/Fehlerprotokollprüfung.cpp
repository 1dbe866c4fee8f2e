#include "support/Fehlerprotokollprüfung.h"

#include "platform/log/ErrorLog.h"

#include <gtest/gtest.h>

namespace zarfin::test {

namespace {

int erwartet = 0;

class Prüfung : public ::testing::EmptyTestEventListener {
    // The log itself is emptied with the rest of the shared state.
    void OnTestStart(const ::testing::TestInfo&) override { erwartet = 0; }

    // Listeners hear the end of a test in reverse order, so this failure
    // still counts before the printer reports the test.
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Notes are errors ignored by design: they may come and go unannounced.
        QList<errorlog::Entry> einträge = errorlog::entries();
        einträge.removeIf([](const errorlog::Entry& e) { return e.level == errorlog::Level::Note; });
        if (einträge.size() == erwartet) return;
        QString liste;
        for (const errorlog::Entry& e : einträge)
            liste += "\n  " + errorlog::line(e);
        ADD_FAILURE() << "Fehlerprotokoll: " << einträge.size() << " Einträge, erwartet " << erwartet
                      << liste.toStdString();
    }
};

} // namespace

void ErwarteteFehlerprotokollEinträge(int anzahl) {
    erwartet = anzahl;
}

void FehlerprotokollPrüfungEinrichten() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Prüfung);
}

} // namespace zarfin::test
