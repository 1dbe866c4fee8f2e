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
        BefehlRegistrieren("Einmal", {});
        ++läufe;
    });
    EXPECT_TRUE(BefehlAusführen("Einmal", {}));
    EXPECT_FALSE(BefehlAusführen("Einmal", {}));
    EXPECT_EQ(läufe, 1);
}
