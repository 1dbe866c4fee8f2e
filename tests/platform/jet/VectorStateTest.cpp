#include "platform/jet/Sqlite.h"

#include <QHash>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

namespace zarfin::jet::detail {
namespace {

// Whether the processor tells which register states are in use (XGETBV with ECX = 1).
bool inUseReadable() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid_count(0x0D, 1, &a, &b, &c, &d) && (a & 4);
}

// Whether the upper halves of the AVX registers are in use.
bool upperInUse() {
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return low & 4;
}

void upperInUseFunction(sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_int(context, upperInUse()); }

// A hash lookup as the pool of statements does one: seeded.
int lookup() {
    static QHash<QByteArray, int> hash{{"SELECT 1", 1}};
    return hash.value("SELECT 2");
}

// After Qt's hash has left the upper halves in use, a statement still runs with them clear,
// also on the rows it steps to after a lookup between two steps.
TEST(VectorState, AStatementRunsWithTheUpperHalvesClear) {
    if (!inUseReadable()) GTEST_SKIP() << "the processor does not tell the registers in use";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> schließen(db, sqlite3_close);
    sqlite3_create_function_v2(db, "upper_in_use", 0, SQLITE_UTF8, nullptr, upperInUseFunction, nullptr, nullptr, nullptr);
    lookup();
    if (!upperInUse()) GTEST_SKIP() << "the hash leaves the registers clear on this processor";
    Statement s(db, "SELECT upper_in_use() FROM (SELECT 1 UNION ALL SELECT 2)");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.int64(0), 0);
    lookup();
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.int64(0), 0);
}

} // namespace
} // namespace zarfin::jet::detail

#endif
