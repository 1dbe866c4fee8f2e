// Four workstations drawing document numbers at once: four processes of this
// program call NächsteIdentNr back to back on one company file while every commit
// of theirs takes 15-20 ms longer (a slow share), 1,000 numbers in all. Prints
// the longest and the median wait for one number and checks that no number
// was handed out twice.
#include "core/NaechsteNummern.h"
#include "database/HauptDatenbank.h"
#include "database/SchemaObjects.h"
#include "platform/jet/Constants.h"
#include "support/SlowCommits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace zarfin;

namespace {

constexpr int kProcesses = 4;
constexpr int kNumbers = 1000;

// One workstation: draws `count` numbers; prints each as "<number> <wait in ms>".
int workstation(const QString& path, int count) {
    test::slowCommits(15, 20);
    HauptDatenbank = HauptArbeitsbereich.OpenDatabase(path);
    EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
    EinstellungenSatz.setIndex("PrimaryKey");
    for (int i = 0; i < count; ++i) {
        QElapsedTimer waited;
        waited.start();
        const QString number = NächsteIdentNr("R", true);
        std::printf("%s %lld\n", qPrintable(number.isEmpty() ? "-" : number), waited.elapsed());
    }
    EinstellungenSatz.Close();
    HauptDatenbank.Close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--workstation") return workstation(args[2], args[3].toInt());

    QTemporaryDir dir;
    const QString path = dir.filePath("ZARFIN.MDB");
    {
        jet::Database db = HauptArbeitsbereich.CreateDatabase(path);
        database::appendTable(db, *database::companySchema().table("Einstellungen"));
        db.Close();
    }
    QElapsedTimer total;
    total.start();
    QList<QProcess*> stations;
    for (int i = 0; i < kProcesses; ++i) {
        auto* p = new QProcess(&app);
        p->start(app.applicationFilePath(), {"--workstation", path, QString::number(kNumbers / kProcesses)});
        stations << p;
    }
    QList<qint64> waits;
    QSet<QString> numbers;
    int failed = 0;
    for (QProcess* p : stations) {
        p->waitForFinished(-1);
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 2) continue;
            if (parts[0] == "-") ++failed;
            else numbers.insert(QString::fromLatin1(parts[0]));
            waits << parts[1].toLongLong();
        }
    }
    std::sort(waits.begin(), waits.end());
    std::printf("%d processes, %lld draws in %lld ms, commits slowed by 15-20 ms\n", kProcesses, qint64(waits.size()),
                total.elapsed());
    std::printf("wait for one number: longest %lld ms, median %lld ms\n", waits.isEmpty() ? 0 : waits.last(),
                waits.isEmpty() ? 0 : waits[waits.size() / 2]);
    std::printf("distinct numbers %lld, failed draws %d\n", qint64(numbers.size()), failed);
    return numbers.size() == kNumbers && failed == 0 ? 0 : 1;
}
