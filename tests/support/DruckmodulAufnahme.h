// A print module for tests: job 7 of version 27, recording every option set on it.
#pragma once

#include "shell/Druckjob.h"

#include <QList>
#include <gtest/gtest.h>
#include <utility>

namespace zarfin::test {

class DruckmodulAufnahme final : public Druckmodul {
public:
    explicit DruckmodulAufnahme(QList<std::pair<int, long>>& optionen) : optionen_(optionen) {}
    long jobÖffnen() override { return 7; }
    void optionSetzen(long job, int option, long wert) override {
        EXPECT_EQ(job, 7);
        optionen_.append({option, wert});
    }
    void druckerVorgabenOrdner(long, const QString&) override {}
    int version() override { return 27; }
    QString herstellerZeile() override { return "Aufnahme-Druckmodul"; }
    void jobSchließen(long job) override { EXPECT_EQ(job, 7); }

private:
    QList<std::pair<int, long>>& optionen_;
};

} // namespace zarfin::test
