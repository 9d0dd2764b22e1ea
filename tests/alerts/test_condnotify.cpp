// Reporting condition hits: the action status, repeats refused until superseded, the log line's
// number forms, and the sound gate.
#include <gtest/gtest.h>

#include <cstring>

#include "app/util/tradstr.h"
#include "formula/alerts/condnotify.h"

namespace {

// A hit of security 4 at 10.50 against a previous close of 10, so the texts built from it show a
// rise of 5.00%.
CondHitInput Report(int kind) {
  CondHitInput in;
  in.security = 4;
  in.kind = kind;
  in.market = 1;
  in.code = "600000";
  in.name = "PF";
  in.last = 10.5;
  in.prevClose = 10;
  in.tradeVol = 300;
  in.date = 20240315;
  // Seconds since midnight, here 36309 for 10:05:09; the expected texts show only 10:05.
  in.seconds = 10 * 3600 + 5 * 60 + 9;
  return in;
}

TEST(CondNotifyTest, StatusAndRepeats) {
  WarnRecords w;
  SetWarnDefaults(w, false);
  WarnCondItem item;
  std::memset(&item, 0, sizeof item);
  // Code and market equal those in Report, which ties this item's actions to the hits reported
  // below.
  std::strcpy(item.Code, "600000");
  item.nMarket = 1;
  item.nUpAction = 2;   // sell
  item.nDownAction = 1;
  InsertWarnCondItem(w, item);
  EXPECT_EQ(RecordCondHit(w, Report(13)), 3);
  EXPECT_EQ(RecordCondHit(w, Report(13)), -1);   // one hit for two reports
  MarkWarnHitsOfGP(w, 4);
  EXPECT_EQ(RecordCondHit(w, Report(13)), 3);
  EXPECT_EQ(RecordCondHit(w, Report(14)), 4);
  EXPECT_EQ(RecordCondHit(w, Report(32)), 1);    // alert lines take no action status
  EXPECT_EQ(RecordCondHit(w, Report(0)), -1);
  // The four are both accepted reports of kind 13, then 14 and 32; the two calls that returned -1
  // added nothing.
  EXPECT_EQ(w.condHits.size(), 4u);
}

TEST(CondNotifyTest, LogLineForms) {
  CondHitInput in = Report(13);
  EXPECT_EQ(FormatWarnLogLine(in, "K"),
            "600000\tPF\t2024-03-15 10:05\t10.50\t 5.00%\t  300\tK\t\r\n");
  in.decimals = 3;
  // Without a previous close there is no base for a percentage, so its column holds blanks while
  // the tabs around it stay.
  in.prevClose = 0;
  EXPECT_EQ(FormatWarnLogLine(in, "K"),
            "600000\tPF\t2024-03-15 10:05\t10.500\t     \t  300\tK\t\r\n");
}

TEST(CondNotifyTest, MailSubjectBodyAndNoticeTexts) {
  CondHitInput in = Report(13);
  const std::string notice = ToTradStr("预警通知"), rise = ToTradStr("涨幅:");
  HitMail m = FormatHitMail(in, "K", "", "");
  EXPECT_EQ(m.subject, "2024-03-15,10:05 [QelW]" + notice + " [PF(600000) " + rise + "5.00%]");
  EXPECT_EQ(m.body, "PF(600000) 10.50,K");
  in.decimals = 4;
  in.last = 9.5;
  m = FormatHitMail(in, "K", "", "second");
  EXPECT_EQ(m.body, "PF(600000) 9.5000,K\r\n\r\n\r\nsecond");
  EXPECT_NE(m.subject.find(rise + "-5.00%]"), std::string::npos);
}

TEST(CondNotifyTest, ThreeHitsWithinOneSecondSoundOnce) {
  WarnSoundGate gate;
  int sounds = 0;
  // Refused calls must not restart the second: 5300, 5999 and 6000 are all measured from 5000. If
  // 5999 counted as a sound, 6001 would stay silent.
  for (uint64_t t : {5000u, 5300u, 5999u, 6000u, 6001u}) sounds += gate.Pass(t);
  EXPECT_EQ(sounds, 2);   // 5000, then 6001 (more than 1000 ms later)
}

}  // namespace
