// A company file per test with the tables search and selection work on, open as
// HauptDatenbank with the settings recordset, and a few articles and customers:
// search names with an apostrophe and wildcards, prices around 10 and 20.
#pragma once

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texte, std::ostream* os) { *os << texte.join(QStringLiteral(" | ")).toStdString(); }

namespace zarfin::test {

class Suchdatenbank : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The article numbers of a query, in its order.
    QStringList nummern(const QString& sql, const QString& feld = "Nummer") const;
    // Adds `anzahl` customers "K000001".. with search names and addresses.
    void kundenAnlegen(int anzahl);

    TempDir dir;
    ScriptedDialogsScope dialoge;
};

} // namespace zarfin::test
