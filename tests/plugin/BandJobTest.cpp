// The band job on one thread, each visit in a chosen order, so that every
// path is taken for certain: seats' own bands, bands taken from other
// seats, and visits that come too late or to a seat the call does not have.

#include <gtest/gtest.h>

#include <vector>

#include "kivo/plugin/BandJob.h"

namespace KivoPlugin {

namespace {

struct Visits {
  std::vector<int> bands;  // in the order they ran
};

void Record(void *context, int band) { static_cast<Visits *>(context)->bands.push_back(band); }

}  // namespace

TEST(BandJob, EachSeatRunsItsOwnRowsFirstThenTakesTheRest) {
  BandJob job;
  Visits visits;
  job.Publish({Record, &visits, 8}, 3);  // four seats of two bands each
  job.Help(2);                           // seat 2 first: its own 4, 5, then 6, 7, 0, 1, 2, 3
  EXPECT_EQ(visits.bands, (std::vector<int>{4, 5, 6, 7, 0, 1, 2, 3}));
  EXPECT_TRUE(job.Finished());
  EXPECT_EQ(job.RunClaimedBands(), 0);
}

TEST(BandJob, CallerTakesTheBandsOfHelpersThatNeverCame) {
  BandJob job;
  Visits visits;
  job.Publish({Record, &visits, 7}, 2);  // seats of bands 0-1, 2-3, 4-6
  EXPECT_FALSE(job.Finished());
  EXPECT_EQ(job.RunClaimedBands(), 7);
  EXPECT_EQ(visits.bands, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(job.Finished());
  job.Help(1);  // too late: nothing is left
  job.Help(2);
  EXPECT_EQ(visits.bands.size(), 7u);
}

TEST(BandJob, LateOrUninvitedVisitsRunNothing) {
  BandJob job;
  Visits first, second;
  job.Publish({Record, &first, 4}, 1);
  EXPECT_EQ(job.RunClaimedBands(), 4);

  job.Publish({Record, &second, 4}, 1);
  job.Help(2);  // no seat 2 in this call
  job.Help(9);
  EXPECT_TRUE(second.bands.empty());
  EXPECT_EQ(first.bands.size(), 4u);
  job.Help();  // the first free seat is seat 1: bands 2, 3, then 0, 1
  EXPECT_EQ(second.bands, (std::vector<int>{2, 3, 0, 1}));
  job.Help();  // no seat left
  EXPECT_EQ(second.bands.size(), 4u);
  EXPECT_TRUE(job.Finished());
}

TEST(BandJob, FewerBandsThanSeatsLeavesSomeSeatsEmpty) {
  BandJob job;
  Visits visits;
  job.Publish({Record, &visits, 2}, 5);
  for (int seat = 5; seat >= 1; --seat) job.Help(seat);
  EXPECT_EQ(job.RunClaimedBands(), 0);
  ASSERT_EQ(visits.bands.size(), 2u);
  EXPECT_NE(visits.bands[0], visits.bands[1]);
  EXPECT_TRUE(job.Finished());
}

}  // namespace KivoPlugin
