/*
 * Covers the update check from the download to the place of the updater's window. A body is read
 * in chunks under a size cap and a deadline, and its text is then parsed strictly as a number and
 * compared with the current release. Fakes for the reader, the client and the deadline let every
 * limit be reached without a network or real waiting. The remaining tests cover the addresses
 * built from one host and the placement that keeps the updater's links uncovered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_http.h"
#include "settings/site_addresses.h"
#include "settings/update_check.h"
#include "settings/updater_placement.h"

namespace vantrel {
namespace {

using testing::FakeBodyReader;
using testing::FakeDeadline;
using testing::FakeHttpClient;

TEST(ReleaseNumber, FollowsTheConversionRuleOfTheVersionFile) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> number;
  };
  // Leading spaces, one sign and a hex prefix ($, x or 0x) are accepted, but nothing may follow
  // the digits, not even a line break. Values beyond 32 bits signed are refused and do not wrap,
  // so 0x80000000 is no number.
  const Case cases[] = {
      {"3", 3},
      {"2", 2},
      {"10", 10},
      {" 3", 3},
      {"   +7", 7},
      {"-4", -4},
      {"007", 7},
      {"$A", 10},
      {"xff", 255},
      {"X10", 16},
      {"0x7FFFFFFF", 2147483647},
      {"0X1f", 31},
      {"-$10", -16},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"3\n", std::nullopt},
      {"3\r\n", std::nullopt},
      {"3 ", std::nullopt},
      {"\t3", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"0x80000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"+", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"3.0", std::nullopt},
      {"$G", std::nullopt},
      {"--3", std::nullopt},
      {"<html>3</html>", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReleaseNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(IsNumber(c.text), c.number.has_value()) << '"' << c.text << '"';
  }
}

TEST(NewerReleaseAnnounced, OnlyANumberAboveOursCounts) {
  struct Case {
    std::optional<std::string> body;
    bool announced;
  };
  // The current release is 2, so "2" is not news and "$A", which is 10, is. A missing or
  // unreadable body counts as no news.
  const Case cases[] = {
      {"3", true},  {"10", true},   {" 3", true},          {"2", false},
      {"1", false}, {"3\n", false}, {"3 ", false},         {"", false},
      {"$A", true}, {"-3", false},  {std::nullopt, false}, {"Not Found", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewerReleaseAnnounced(c.body, CurrentRelease), c.announced) << c.body.value_or("-");
}

// The letters repeat every 26 bytes. A chunk of 1025 bytes is no multiple of that, so a chunk lost
// or swapped changes the text.
std::string Pattern(std::size_t size) {
  std::string body;
  for (std::size_t i = 0; i < size; ++i)
    body += static_cast<char>('a' + i % 26);
  return body;
}

TEST(ReadBody, JoinsTheBodyInOrderWhateverSizesTheReadsReturn) {
  const std::string body = Pattern(3000);
  // Each list gives the sizes of successive reads. A short read must not end the body or shift
  // what follows.
  const std::vector<std::vector<std::size_t>> splits = {
      {}, {1}, {7, 1000, 3, 1025, 999}, {1024, 2}, {13}, {1025}, {2000}};
  for (const auto& sizes : splits) {
    FakeBodyReader reader(body, sizes);
    EXPECT_EQ(ReadBody(reader, FakeDeadline()), body) << sizes.size();
  }
}

TEST(ReadBody, AZeroByteCutsTheRestOfItsChunk) {
  std::string body = Pattern(3000);
  body[1030] = '\0';  // the second chunk holds bytes 1025 to 2049
  // Bytes 1030 to 2049 go and the third chunk is kept, leaving 1030 + 950 = 1980 bytes. The cut
  // follows the chunk and not the single read, so the result is the same for every split.
  const std::string expected = body.substr(0, 1030) + body.substr(2050);
  for (const auto& sizes : std::vector<std::vector<std::size_t>>{{}, {7}, {1026, 3}}) {
    FakeBodyReader reader(body, sizes);
    EXPECT_EQ(ReadBody(reader, FakeDeadline()), expected);
  }

  // The literal is in two parts because "\03" would be read as one octal escape. The length 2 is
  // needed too, as the constructor would otherwise stop at the zero.
  FakeBodyReader leading(std::string("\0"
                                     "3",
                                     2),
                         {});
  // An empty body is still a body, unlike the missing one that a failed read gives.
  EXPECT_EQ(ReadBody(leading, FakeDeadline()), "");
}

TEST(ReadBody, ABodyPastTheCapCountsAsNone) {
  // A body of exactly the cap is accepted; one byte more loses the whole body, not just the
  // excess.
  FakeBodyReader atCap(std::string(kMaxBodySize, '7'), {});
  EXPECT_EQ(ReadBody(atCap, FakeDeadline()).value_or("").size(), kMaxBodySize);

  FakeBodyReader overCap(std::string(kMaxBodySize + 1, '7'), {});
  EXPECT_EQ(ReadBody(overCap, FakeDeadline()), std::nullopt);

  // Zero bytes count too: the cap is on what arrives, not on what is kept.
  FakeBodyReader zeros(std::string(5 * kMaxBodySize, '\0'), {});
  EXPECT_EQ(ReadBody(zeros, FakeDeadline()), std::nullopt);
  EXPECT_LT(zeros.reads, 1100);
}

TEST(ReadBody, ABodyShortOfItsAnnouncedLengthCountsAsNone) {
  // 1000 bytes arrive but only "3" is kept. The announced length is compared with what arrived, so
  // 1000 is complete and 4096 is not. Without an announced length there is nothing to compare.
  const std::string held = "3" + std::string(999, '\0');
  struct Case {
    std::string body;
    std::optional<std::size_t> announced;
    std::optional<std::string> read;
  };
  const Case cases[] = {
      {"3", std::nullopt, "3"},   {"3", 1, "3"}, {"3", 2, std::nullopt}, {held, 1000, "3"},
      {held, 4096, std::nullopt},
  };
  for (const Case& c : cases) {
    FakeBodyReader reader(c.body, {});
    reader.announced = c.announced;
    EXPECT_EQ(ReadBody(reader, FakeDeadline()), c.read) << c.announced.value_or(0);
  }
}

TEST(ReadBody, StopsAtTheDeadline) {
  // This body never ends by itself. A deadline of 50 allows exactly 50 reads, and what was read
  // until then is discarded.
  FakeBodyReader trickle("3", {}, /*endless=*/true);
  EXPECT_EQ(ReadBody(trickle, FakeDeadline(50)), std::nullopt);
  EXPECT_EQ(trickle.reads, 50);

  FakeBodyReader late("3", {});
  // With the deadline already over, even a body that is ready counts as none.
  EXPECT_EQ(ReadBody(late, FakeDeadline(0)), std::nullopt);
}

TEST(DownloadText, ReportsAFailureToOpenWithItsAddress) {
  const std::wstring address = L"http://127.0.0.1:1/version/vantrel.ver";
  struct Case {
    HttpFailure failure;
    std::wstring error;
  };
  // Only the second text carries the address; a failure to initialize has nothing to do with it.
  const Case cases[] = {
      {HttpFailure::kInitialize, L"Unable to initialize Wininet"},
      {HttpFailure::kOpenAddress, L"Cannot open URL http://127.0.0.1:1/version/vantrel.ver"},
  };
  for (const Case& c : cases) {
    FakeHttpClient http;
    http.openFailure = c.failure;
    const DownloadResult result = DownloadText(http, address, FakeDeadline());
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.body, std::nullopt);
  }
}

TEST(DownloadText, ReturnsTheBodyOfTheAddress) {
  FakeHttpClient http;
  http.body = "3";
  const DownloadResult result = DownloadText(http, L"http://h/v", FakeDeadline());
  // An empty error marks success, and the address is opened once, with no second try.
  EXPECT_EQ(result.error, L"");
  EXPECT_EQ(result.body, "3");
  EXPECT_EQ(http.opened, std::vector<std::wstring>{L"http://h/v"});
}

TEST(SiteAddresses, AllShareTheBuildsHost) {
  const SiteAddresses& site = Site();
  const std::wstring root = site.homepage;
  ASSERT_TRUE(root.starts_with(L"http://"));
  ASSERT_GT(root.size(), 7u);
  EXPECT_EQ(root.find(L'/', 7), std::wstring::npos);
  EXPECT_EQ(site.versionFile, root + L"/version/vantrel.ver");
  EXPECT_EQ(site.newsPage, root + L"/version/vantrel.news");
  EXPECT_EQ(site.installer, root + L"/files/vtrl_installer.exe");
  EXPECT_EQ(site.onlineHelp, root + L"/usercases.php");
}

TEST(SiteAddresses, AReservedExampleHostStandsForNoWebSite) {
  struct Case {
    const wchar_t* host;
    bool placeholder;
  };
  const Case cases[] = {
      {L"www.oskaro.example", true},
      {L"example", true},
      {L"WWW.Oskaro.EXAMPLE", true},
      {L"site.example:8080", true},
      {L"site.example.", true},
      {L"", true},
      {L":80", true},
      {L"127.0.0.1:18080", false},
      {L"www.example.com", false},
      {L"example.org", false},
      {L"www.oskaro.de", false},
      {L"examples", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlaceholderHost(c.host), c.placeholder) << c.host;
    const SiteAddresses site = MakeSiteAddresses(c.host);
    // A placeholder still gets its addresses built; the flag is what tells callers that there is
    // no site.
    EXPECT_EQ(site.set, !c.placeholder) << c.host;
    EXPECT_EQ(site.homepage, L"http://" + std::wstring(c.host));
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(PlaceClearOf, CentresUnlessTheObstacleCoversTheLinks) {
  const Rect screen{0, 0, 1280, 1024};
  const Rect workArea{0, 0, 1280, 1004};
  const Size window{530, 311};
  struct Case {
    const char* what;
    Rect obstacle;
    Point expected;
  };
  // Centring gives (1280 - 530) / 2 = 375 and (1024 - 311) / 2 = 356, from the screen and not the
  // work area. The links start 314 right of the window's edge, so clearing an obstacle that ends
  // at 792 takes x = 478. They end 293 below its top, so clearing one that starts at 600 takes y =
  // 307. With no free place the window stays centred.
  const Case cases[] = {
      // Centred, the links lie at (689, 636)-(856, 649).
      {"nothing in the way", {0, 0, 300, 300}, {375, 356}},
      {"covering only the news", {400, 360, 700, 500}, {375, 356}},
      // The main window at its default place: the links go just right of it, the shortest way.
      {"default main window", {488, 247, 792, 777}, {478, 356}},
      {"to the left of a tall window", {700, 0, 1000, 1004}, {219, 356}},
      {"above a window low down", {600, 600, 900, 1004}, {375, 307}},
      {"no room anywhere", {0, 0, 1280, 1004}, {375, 356}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceClearOf(screen, workArea, window, kUpdaterLinks, c.obstacle), c.expected)
        << c.what;
}

}  // namespace
}  // namespace vantrel
