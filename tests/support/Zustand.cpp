/*
 * Hooks a listener into GoogleTest that resets locale and shared state before each test.
 */
#include "support/Zustand.h"

#include "platform/system/SharedState.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace zarfin::test {

namespace {
class Zurücksetzen final : public ::testing::EmptyTestEventListener {
    // Runs before the fixture is constructed, so what SetUp() prepares survives.
    void OnTestStart(const ::testing::TestInfo&) override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        system::resetAllState();
    }
};
} // namespace

// GoogleTest owns and deletes the appended listener.
void ZustandVorJedemTestZurücksetzen() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Zurücksetzen);
}

} // namespace zarfin::test
