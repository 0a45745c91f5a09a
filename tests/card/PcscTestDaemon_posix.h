#pragma once
// The private pcscd of a test program against the real PC/SC stack: started once before its tests
// (which fail at once when it does not come up) and stopped after them.

#include <gtest/gtest.h>

#include "tests/card/PcscHarness_posix.h"

namespace pcsctest {

inline PrivateDaemon*& TestDaemon() {
    static PrivateDaemon* daemon = nullptr;
    return daemon;
}

class DaemonEnvironment : public testing::Environment {
public:
    void SetUp() override {
        TestDaemon() = new PrivateDaemon();
        ASSERT_TRUE(TestDaemon()->Start())
            << "private pcscd did not start; see " << TestDaemon()->Folder();
    }
    void TearDown() override {
        delete TestDaemon();
        TestDaemon() = nullptr;
    }
};

inline const auto* const kDaemonEnvironment =
    testing::AddGlobalTestEnvironment(new DaemonEnvironment);

}  // namespace pcsctest
