// Fixture of the e-invoice tests: a fresh company database, on request the
// sample company (complete settings, customers and one document per case),
// each a copy of a file made once per test process (making a company from
// the template takes seconds); reading the XML back by element path.
#pragma once

#include "einvoice/ERechnung.h"
#include "einvoice/muster/Musterrechnungen.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace zarfin::test {

struct EinvoiceFirma : ::testing::Test {
    TempDir dir;
    ScriptedDialogsScope d;
    QList<Musterrechnung> muster;

    void SetUp() override;
    void TearDown() override;
    // The open company becomes the sample company.
    void musterAnlegen();
    const Musterrechnung& fall(const QString& name) const;
    // The document of a case in a profile, with the case's settings applied.
    QByteArray xml(const QString& name, const QString& version) const;
    QByteArray xml(qint32 nummer, const QString& version) const;
    // In the fresh company: customer "K1" with a German address and no e-mail,
    // invoice 1 ("R-1") with one line of 100.00 at the 19 % key; its number.
    qint32 neueRechnung();
    // What every profile requires, entered for the fresh company and "K1":
    // seller, contact, account, the reference mapped to Variofeld1, the e-mail.
    void pflichtangabenEintragen();
};

// The official judge of the shared folder (validate.sh) over one file with
// one of its profiles; skipped (nullopt, and written down for the end of the
// run) on a machine without the folder.
struct AmtlichesUrteil {
    bool bestanden = false;
    QString ausgabe;
};
std::optional<AmtlichesUrteil> AmtlichUrteilen(const QString& Datei, const QString& Prüfprofil);

// The texts of the elements whose path ends with `pfad` ("ram:A/ram:B"), in
// document order; an attribute as "ram:A/@unitCode".
QStringList XmlWerte(const QByteArray& xml, const QString& pfad);
QString XmlWert(const QByteArray& xml, const QString& pfad);

} // namespace zarfin::test
