// A master-data window over the company fixture: opening it, its visible
// tools, and the mask's input of a field.
#pragma once

#include "masterdata/windows/MaskeAllgemein.h"
#include "masks/windows/Maskenbereich.h"
#include "core/windows/FensterPosition.h"
#include "masks/windows/Maskengestalter.h"
#include "shell/windows/MDIForm1.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace zarfin::test {

// The main window shown, with the commands of its menu, the master-data windows' among them.
inline void HauptfensterMitBefehlen(MDIForm1& haupt) {
    haupt.show();
    FensterGeladen(&haupt);
    ShellBefehleRegistrieren();
    StammdatenBefehleRegistrieren();
}
// The main menu's command of that name, as clicked.
inline void Menübefehl(MDIForm1& haupt, const char* name) {
    bars::Tool tool;
    tool.name = name;
    haupt.ActiveBar21_ToolClick(tool);
}

struct StammFenster : OffeneFirma {
    std::unique_ptr<MaskeAllgemein> f;

    void SetUp() override {
        OffeneFirma::SetUp();
        GlobalerOrdner = dir.path() + "/";
    }
    void TearDown() override {
        f.reset();
        OffeneFirma::TearDown();
    }
    MaskeAllgemein& öffnen(int art) {
        f = std::make_unique<MaskeAllgemein>();
        f->daten(art);
        f->resize(1000, 600);
        f->show();
        return *f;
    }
    // The window active, so that focus and shortcuts reach it.
    void aktivieren() {
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    QStringList sichtbar() const {
        QStringList s;
        for (const bars::Tool& t : f->WerkzeugBand->tools)
            if (t.visible && t.kind != bars::ToolKind::Separator) s << t.name;
        return s;
    }
    // The mask's input bound to `feld` (no designer frame).
    QLineEdit* eingabe(const QString& feld) const {
        for (QLineEdit* e : f->Maskenfläche->findChildren<QLineEdit*>())
            if (e->property("DataField").toString() == feld && !qobject_cast<Positionsrahmen*>(e)) return e;
        return nullptr;
    }
};

} // namespace zarfin::test
