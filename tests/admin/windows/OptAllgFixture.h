// The general settings dialog over a fresh company, with the main window whose
// status band shows the status help.
#pragma once

#include "admin/Hinweistabelle.h"
#include "admin/windows/OptAllg.h"
#include "platform/jet/Constants.h"
#include "shell/windows/MDIForm1.h"
#include "support/OffeneFirma.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace zarfin::test {

struct OptAllgFixture : OffeneFirma {
    std::unique_ptr<MDIForm1> haupt;

    void SetUp() override {
        OffeneFirma::SetUp();
        haupt = std::make_unique<MDIForm1>();
    }
    void TearDown() override {
        haupt.reset();
        OffeneFirma::TearDown();
    }
    // Shown and active, as the modal call shows it.
    static void zeigen(OptAllg& f) {
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    template <class T>
    static T* kind(const QWidget& f, const char* name) {
        T* w = f.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace zarfin::test
