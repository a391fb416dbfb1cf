// The shops' busy flag: set by a caller before its server call, cleared a
// moment after the answer was handled, and kept by a call started meanwhile.
#include <gtest/gtest.h>

#include "shops/FurnitureView.h"
#include "tests/support/EngineFixture.h"

namespace {

class BusyFlagTest : public testsupport::EngineTest {
 protected:
  BusyFlagTest() { FurnitureView::IsInProcessing = false; }
  ~BusyFlagTest() override { FurnitureView::IsInProcessing = false; }
};

TEST_F(BusyFlagTest, OpenTouchingClearsTheFlagAMomentLater) {
  FurnitureView::StopTouching();
  EXPECT_TRUE(FurnitureView::IsInProcessing);
  FurnitureView::OpenTouching();
  EXPECT_TRUE(FurnitureView::IsInProcessing) << "not at once";
  eng().RunSeconds(FurnitureView::Duration + 0.02f);
  EXPECT_FALSE(FurnitureView::IsInProcessing);

  // Twice in a row clears it all the same; a flag written directly too.
  FurnitureView::IsInProcessing = true;
  FurnitureView::OpenTouching();
  FurnitureView::OpenTouching();
  eng().RunSeconds(FurnitureView::Duration + 0.02f);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

TEST_F(BusyFlagTest, ACallStartedBeforeTheClearingKeepsTheFlag) {
  FurnitureView::StopTouching();
  FurnitureView::OpenTouching();
  eng().RunFrames(1);
  FurnitureView::StopTouching();  // the next call goes out before the flag cleared
  eng().RunSeconds(FurnitureView::Duration + 0.05f);
  EXPECT_TRUE(FurnitureView::IsInProcessing) << "held for the call in flight";
  FurnitureView::OpenTouching();
  eng().RunSeconds(FurnitureView::Duration + 0.02f);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

}  // namespace
