// A termination signal reaches the program's handler on the event loop.
#include "platform/system/EndRequest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace zarfin::system {
namespace {

TEST(EndRequest, ASignalReachesTheHandlerOnTheEventLoopAndAgainOnceHandled) {
    int aufrufe = 0;
    onEndRequest([&aufrufe] {
        ++aufrufe;
        endRequestHandled();
    });
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const int vorher = aufrufe;
        ASSERT_EQ(std::raise(signal), 0);
        // std::raise returns only after the signal handler has run, so an unchanged count shows
        // the call was left to the event loop.
        EXPECT_EQ(aufrufe, vorher) << "not inside the signal handler";
        // Bounds the wait at three seconds, so a lost signal fails the count below instead of
        // hanging.
        const QDeadlineTimer frist(3000);
        while (aufrufe == vorher && !frist.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(aufrufe, vorher + 1) << signal;
    }
    // The handler captures the local aufrufe by reference and must not outlive it.
    onEndRequest({});
}

} // namespace
} // namespace zarfin::system
