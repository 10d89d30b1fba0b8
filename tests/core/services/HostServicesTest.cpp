// Host calls where the host has no such class or method (here: no VM at all): the void calls do
// nothing, the string call gives "...", the boolean call false, and nothing is thrown or logged
// as an error.
#include "core/services/CHostServices.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(HostServicesTest, MissingHostMethodsGiveTheFallbacks) {
    testsupport::LogCapture log;
    EXPECT_EQ(CHostServices::runMethodGetString("getPasswordN"), "...");
    EXPECT_EQ(CHostServices::runMethodGetString("getPasswordL", {"x"}), "...");
    EXPECT_FALSE(CHostServices::runMethodGetBoolean("isNumberExists"));
    CHostServices::runMethodGetVoid("end");
    CHostServices::runInsideMethodGetVoid("GOTO", {"weather"});
    CHostServices::lockScreenAction("Vibrate");
    CHostServices::vantorOpenDialog();
    CHostServices::reflashPosistion(0.5f, 0.25f);
    CHostServices::onEngineInitialized(nullptr);
    for (const auto& line : log.lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.message;
}

}  // namespace
