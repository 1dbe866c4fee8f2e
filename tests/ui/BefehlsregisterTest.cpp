/*
 * Exercises the command register: handlers are stored under a name, registering again under that
 * name replaces them, and an empty handler removes them. Running an untyped command answers with a
 * bool whether a handler was found, while a typed call answers with an optional result. The
 * register lives on between tests, so each test leaves its names removed.
 */
#include "ui/Befehlsregister.h"

#include <QList>
#include <gtest/gtest.h>

using namespace zarfin;

TEST(Befehlsregister, RunsTheLastRegisteredHandlerUntilItIsRemoved) {
    QList<int> läufe;
    EXPECT_FALSE(BefehlAusführen("Probe", {}));
    BefehlRegistrieren("Probe", [&läufe](const Befehlsaufruf& a) { läufe << a.argument; });
    BefehlRegistrieren("Probe", [&läufe](const Befehlsaufruf& a) { läufe << a.argument * 10; });
    EXPECT_TRUE(BefehlAusführen("Probe", {"werkzeug", "Probe", 3, {}}));
    EXPECT_EQ(läufe, QList<int>{30});
    EXPECT_FALSE(BefehlAusführen("probe", {})) << "names compare exactly";

    BefehlRegistrieren("Probe", {});
    EXPECT_FALSE(BefehlAusführen("Probe", {}));
    EXPECT_EQ(läufe.size(), 1);
}

TEST(Befehlsregister, AHandlerMayRemoveItselfWhileItRuns) {
    int läufe = 0;
    BefehlRegistrieren("Einmal", [&läufe](const Befehlsaufruf&) {
        // The register drops this handler while its body is still running, and the next line still
        // uses the captured läufe. The call therefore has to keep the handler alive until it
        // returns.
        BefehlRegistrieren("Einmal", {});
        ++läufe;
    });
    EXPECT_TRUE(BefehlAusführen("Einmal", {}));
    EXPECT_FALSE(BefehlAusführen("Einmal", {}));
    EXPECT_EQ(läufe, 1);
}

// Typed commands carry their argument and result; a caller whose types do not
// match the registered handler, or finds none, gets no result and runs nothing.
TEST(Befehlsregister, TypedCommandsAnswerOnlyCallersOfTheirTypes) {
    struct Preisfrage {
        QString artikel;
    };
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((BefehlAufrufen<double, Preisfrage>("Preis", {"A1"})), std::nullopt);
    int läufe = 0;
    BefehlRegistrieren<double, Preisfrage>("Preis", [&läufe](const Preisfrage& f) {
        ++läufe;
        return f.artikel == u"A1" ? 12.5 : 0.0;
    });
    EXPECT_EQ((BefehlAufrufen<double, Preisfrage>("Preis", {"A1"})), 12.5);
    EXPECT_EQ((BefehlAufrufen<bool, Preisfrage>("Preis", {"A1"})), std::nullopt) << "another result type";
    EXPECT_EQ((BefehlAufrufen<double, int>("Preis", 1)), std::nullopt) << "another argument type";
    EXPECT_FALSE(BefehlAusführen("Preis", {})) << "menu commands are a register of their own";
    EXPECT_EQ(läufe, 1);

    BefehlRegistrieren<double, Preisfrage>("Preis", {});
    EXPECT_EQ((BefehlAufrufen<double, Preisfrage>("Preis", {"A1"})), std::nullopt);
}
