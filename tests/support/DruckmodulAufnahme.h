// A print module for tests: job 7 of version 27, recording every option set on
// it and, when asked, every printer-settings folder handed to it.
#pragma once

#include "shell/Druckjob.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

namespace zarfin::test {

class DruckmodulAufnahme final : public Druckmodul {
public:
    explicit DruckmodulAufnahme(QList<std::pair<int, long>>& optionen, QStringList* ordner = nullptr)
        : optionen_(optionen), ordner_(ordner) {}
    long jobÖffnen() override { return 7; }
    void optionSetzen(long job, int option, long wert) override {
        EXPECT_EQ(job, 7);
        optionen_.append({option, wert});
    }
    void druckerVorgabenOrdner(long job, const QString& ordner) override {
        EXPECT_EQ(job, 7);
        if (ordner_) ordner_->append(ordner);
    }
    int version() override { return 27; }
    QString herstellerZeile() override { return "Aufnahme-Druckmodul"; }
    void jobSchließen(long job) override { EXPECT_EQ(job, 7); }

private:
    QList<std::pair<int, long>>& optionen_;
    QStringList* ordner_;
};

} // namespace zarfin::test
