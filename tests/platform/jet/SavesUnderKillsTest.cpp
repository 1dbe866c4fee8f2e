// Confirmed saves outlive workstations killed inside their commits: three
// processes save small transactions on one company file (an invoice posted into
// the attached bookkeeping file too, a row of their own) and log each save once
// its commit has returned; they read lists and now and then close the company and
// open it again. One after the other is killed with SIGKILL and
// started again; after every kill each logged save must be in the file, whole.
// As root, the workstations are two Unix users in a folder with the setgid and
// sticky bits (root:team 3770, the file a's, 0660), as a small office shares it.
// ZARFIN_KILLS and ZARFIN_KILL_INTERVAL (the mean time between kills, in
// milliseconds) set the run's length.
#include "JetFixture.h"
#include "platform/jet/Sqlite.h"
#include "support/Helferprozess.h"
#include "support/Unixbenutzer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace zarfin::jet::test {
namespace {

constexpr auto kKillFile = "ZARFIN_KILL_FILE";
constexpr auto kKillLog = "ZARFIN_KILL_LOG";
constexpr auto kKillStop = "ZARFIN_KILL_STOP";
constexpr auto kKillPrefix = "ZARFIN_KILL_PREFIX";
constexpr int kWorkstations = 3;

int setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// One workstation's saves until the stop file appears. Each line of its log is
// a save whose commit returned: "K <key>" a customer of its own, "A <customer>
// <amount>" an invoice posted onto its customer's turnover and into the attached
// bookkeeping file, in one commit across both files.
void workstation() {
    const QString file = qEnvironmentVariable(kKillFile), stop = qEnvironmentVariable(kKillStop);
    const QString prefix = qEnvironmentVariable(kKillPrefix);
    const int log = ::open(QFile::encodeName(qEnvironmentVariable(kKillLog)).constData(),
                           O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(log, 0);
    const auto logged = [&](const QString& line) {
        const QByteArray bytes = (line + '\n').toUtf8();
        ASSERT_EQ(::write(log, bytes.constData(), size_t(bytes.size())), bytes.size());
    };
    auto* random = QRandomGenerator::global();
    Workspace& ws = DBEngine::Workspaces(0);
    const QString customer = prefix + "-k";
    bool customerSaved = false;
    int seq = 0;
    while (!QFile::exists(stop)) {
        std::optional<Database> db;
        try {
            db = ws.OpenDatabase(file);
        } catch (const JetError&) {  // another workstation's crash is being rolled back: try again
            QThread::msleep(20);
            continue;
        }
        // A list read part of the way and left open over the saves, as a window
        // shows it: its read lasts as long.
        std::optional<Recordset> list;
        for (int round = 0; round < 60 && !QFile::exists(stop); ++round) {
            try {
                if (!list && random->bounded(10) == 0) {
                    list = db->OpenRecordset("SELECT KdNr, Umsatz FROM Kunden", dbOpenForwardOnly);
                    list->MoveNext();
                } else if (list && random->bounded(20) == 0) {
                    list.reset();
                }
                if (!customerSaved) {
                    db->Execute("INSERT INTO Kunden (KdNr, Name, Umsatz) VALUES (?, 'Platz', 0)", dbFailOnError,
                                {customer});
                    customerSaved = true;
                    logged("K " + customer);
                } else if (random->bounded(2) == 0) {
                    const QString key = prefix + QString::number(++seq, 36);
                    db->Execute("INSERT INTO Kunden (KdNr, Name, Umsatz) VALUES (?, 'Zeile', 0)", dbFailOnError,
                                {key});
                    logged("K " + key);
                } else {
                    const int amount = prefix.toInt(nullptr, 36) * 1000000 + ++seq;
                    ws.BeginTrans(true);
                    try {
                        Recordset auftrag = db->OpenRecordset("Auftrag", dbOpenDynaset);
                        auftrag.AddNew();
                        auftrag.setValue("KdNr", customer);
                        auftrag.setValue("Betrag", amount);
                        auftrag.Update();
                        db->Execute("UPDATE Kunden SET Umsatz = Umsatz + ? WHERE KdNr = ?", dbFailOnError,
                                    {amount, customer});
                        db->Execute("INSERT INTO Konten (OPKontoNr) VALUES (?)", dbFailOnError, {amount});
                        ws.CommitTrans();
                    } catch (...) {
                        ws.Rollback();
                        throw;
                    }
                    logged(QStringLiteral("A %1 %2").arg(customer).arg(amount));
                }
            } catch (const JetError&) {  // refused while others write: not saved, not logged
                QThread::msleep(random->bounded(5));
            }
        }
        list.reset();
        db->Close();
    }
    ::close(log);
}

TEST(SavesUnderKillsHelper, DISABLED_Workstation) { workstation(); }

class SavesUnderKillsTest : public JetTest {
protected:
    void SetUp() override {
        QString why;
        if (::geteuid() == 0) users = zarfin::test::UnixbenutzerEinrichten(&why);
        if (users) {
            folder.emplace(*users);
            zarfin::test::Zuweisen(folder->pfad(), 0, users->team, 03770);
        } else {
            std::cout << "one user for all workstations: " << why.toStdString() << std::endl;
        }
        path = file("FIRMA.MDB");
        const QString buch = file("BUCH.MDB");
        Database other = ws().CreateDatabase(buch);
        TableDef konten = other.CreateTableDef("Personenkonten");
        konten.Fields().Append(konten.CreateField("OPKontoNr", dbLong));
        other.TableDefs().Append(konten);
        other.Close();
        Database db = ws().CreateDatabase(path);
        addKundenSchema(db);
        db.TableDefs().Append(db.CreateTableDef("Konten", dbAttachedTable, "Personenkonten", ";DATABASE=" + buch));
        db.Close();
        if (users)
            for (const QString& made : {path, buch}) zarfin::test::Zuweisen(made, users->a.uid, users->team, 0660);
    }
    QString file(const QString& name) const { return folder ? folder->datei(name) : dir.file(name); }

    void start(int slot) {
        auto& p = processes[slot];
        p = std::make_unique<QProcess>();
        QProcessEnvironment env = zarfin::test::HelferUmgebung();
        const QString prefix = QString::number(++generation, 36);
        env.insert(kKillFile, path);
        env.insert(kKillLog, file("log-" + prefix));
        env.insert(kKillStop, file("stop"));
        env.insert(kKillPrefix, prefix);
        logs << file("log-" + prefix);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (users) {
            // a, b, a; the users may not pass the folders above the test program.
            const zarfin::test::Unixbenutzer user = slot == 1 ? users->b : users->a;
            const mode_t mask = slot == 2 ? 002 : 022;
            p->setChildProcessModifier([user, mask] { zarfin::test::BenutzerWerden(user, mask); });
        }
        p->start(users ? QStringLiteral("/proc/self/exe") : QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=SavesUnderKillsHelper.DISABLED_Workstation", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(p->waitForStarted());
    }

    struct Check {
        int confirmed = 0, invoices = 0, lost = 0, halfWritten = 0;
        QString integrity;
    };

    // Every save logged so far against the file; read while the others go on saving.
    Check check() {
        QSet<QString> customers;
        QMultiHash<QString, int> invoices;
        Check c;
        for (const QString& name : std::as_const(logs)) {
            QFile log(name);
            if (!log.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& line : log.readAll().split('\n')) {
                const QList<QByteArray> words = line.split(' ');
                if (words.value(0) == "K") customers << QString::fromUtf8(words.value(1));
                if (words.value(0) == "A") invoices.insert(QString::fromUtf8(words.value(1)), words.value(2).toInt());
            }
        }
        c.confirmed = int(customers.size() + invoices.size());
        c.invoices = int(invoices.size());
        QElapsedTimer waited;
        waited.start();
        while (true) {
            try {
                Database db = ws().OpenDatabase(path);
                ws().BeginTrans();
                QHash<QString, qint64> turnover, posted;
                QSet<QString> stored;
                for (Recordset rs = db.OpenRecordset("SELECT KdNr, Umsatz FROM Kunden", dbOpenSnapshot); !rs.Eof();
                     rs.MoveNext()) {
                    stored << rs.value(0).toString();
                    turnover[rs.value(0).toString()] = rs.value(1).toLongLong();
                }
                QSet<std::pair<QString, int>> amounts;
                QSet<int> invoiced, booked;
                for (Recordset rs = db.OpenRecordset("SELECT KdNr, Betrag FROM Auftrag", dbOpenSnapshot); !rs.Eof();
                     rs.MoveNext()) {
                    amounts.insert({rs.value(0).toString(), rs.value(1).toInt()});
                    invoiced.insert(rs.value(1).toInt());
                    posted[rs.value(0).toString()] += rs.value(1).toLongLong();
                }
                for (Recordset rs = db.OpenRecordset("SELECT OPKontoNr FROM Konten", dbOpenSnapshot); !rs.Eof();
                     rs.MoveNext())
                    booked.insert(rs.value(0).toInt());
                ws().CommitTrans();
                c.lost = 0;
                for (const QString& key : std::as_const(customers)) c.lost += !stored.contains(key);
                for (auto it = invoices.cbegin(); it != invoices.cend(); ++it)
                    c.lost += !amounts.contains({it.key(), it.value()});
                c.halfWritten = 0;
                for (auto it = turnover.cbegin(); it != turnover.cend(); ++it)
                    c.halfWritten += posted.value(it.key()) != it.value();
                // An invoice and its entry in the bookkeeping file: both or neither.
                c.halfWritten += int((invoiced - booked).size() + (booked - invoiced).size());
                db.Close();
                break;
            } catch (const JetError& e) {
                if (ws().TransactionLevel() > 0) ws().Rollback();
                if (waited.elapsed() > 120000) {
                    ADD_FAILURE() << "the file stays locked: " << e.number() << ' ' << e.description().toStdString();
                    return c;
                }
                QThread::msleep(50);
            }
        }
        c.integrity = integrity();
        return c;
    }

    QString integrity() {
        detail::Connection raw(path, SQLITE_OPEN_READONLY);
        sqlite3_busy_timeout(raw.db(), 60000);
        detail::Statement check(raw.db(), "PRAGMA integrity_check");
        return check.step() ? check.text(0) : QStringLiteral("keine Antwort");
    }

    std::optional<zarfin::test::Benutzerkreis> users;
    std::optional<zarfin::test::GeteilterOrdner> folder;
    QString path;
    std::unique_ptr<QProcess> processes[kWorkstations];
    QStringList logs;
    int generation = 0;
};

TEST_F(SavesUnderKillsTest, EveryConfirmedSaveOutlivesTheKills) {
    const int kills = setting("ZARFIN_KILLS", 6), interval = setting("ZARFIN_KILL_INTERVAL", 700);
    for (int slot = 0; slot < kWorkstations; ++slot) start(slot);
    Check last;
    for (int kill = 1; kill <= kills && !HasFailure(); ++kill) {
        QThread::msleep(interval / 2 + QRandomGenerator::global()->bounded(interval));
        const int victim = kill % kWorkstations;
        processes[victim]->kill();
        processes[victim]->waitForFinished();
        last = check();
        EXPECT_EQ(last.lost, 0) << "after kill " << kill << " of " << last.confirmed << " confirmed saves";
        EXPECT_EQ(last.halfWritten, 0) << "after kill " << kill;
        EXPECT_EQ(last.integrity, "ok") << "after kill " << kill;
        start(victim);
    }
    QFile stop(file("stop"));
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    for (auto& p : processes) {
        EXPECT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    last = check();
    EXPECT_EQ(last.lost, 0) << "at the end, of " << last.confirmed << " confirmed saves";
    EXPECT_EQ(last.halfWritten, 0);
    EXPECT_EQ(last.integrity, "ok");
    EXPECT_GT(last.confirmed, kills) << "the workstations saved next to nothing";
    EXPECT_GT(last.invoices, 0) << "no invoice was posted";
    std::cout << kills << " kills, " << last.confirmed << " confirmed saves (" << last.invoices << " invoices), "
              << last.lost << " lost, " << last.halfWritten << " half-written" << std::endl;
}

} // namespace
} // namespace zarfin::jet::test
